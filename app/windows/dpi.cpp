/*
 * Answers questions of size at a given DPI, by user32's per-monitor functions where the running
 * system exports them and by the older system-wide calls where it does not. The pointers are
 * looked up together on first use and shared from then on, and each function tests the one it
 * needs before it picks its path. On the older path, values that come at the system's DPI are
 * scaled from that to the DPI asked for.
 */
#include "dpi.h"

namespace brevanta::windows {
namespace {

// The per-monitor DPI functions came with Windows 10; on Windows 7 and 8 the
// whole desktop has one DPI, the system's.
template <typename Pointer> Pointer lookUp(const char *name)
{
    // A name that user32.dll does not export gives null, which is how callers learn to take the
    // older path.
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowPointer = UINT(WINAPI *)(HWND);
using AdjustWindowRectExForDpiPointer = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiPointer = BOOL(WINAPI *)(UINT, UINT, void *, UINT, UINT);
using GetSystemMetricsForDpiPointer = int(WINAPI *)(int, UINT);

struct DpiFunctions
{
    GetDpiForWindowPointer getDpiForWindow = lookUp<GetDpiForWindowPointer>("GetDpiForWindow");
    AdjustWindowRectExForDpiPointer adjustWindowRectExForDpi =
        lookUp<AdjustWindowRectExForDpiPointer>("AdjustWindowRectExForDpi");
    SystemParametersInfoForDpiPointer systemParametersInfoForDpi =
        lookUp<SystemParametersInfoForDpiPointer>("SystemParametersInfoForDpi");
    GetSystemMetricsForDpiPointer getSystemMetricsForDpi =
        lookUp<GetSystemMetricsForDpiPointer>("GetSystemMetricsForDpi");
};

const DpiFunctions &dpiFunctions()
{
    static const DpiFunctions functions;
    return functions;
}

} // namespace

UINT systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

UINT dpiOf(HWND window)
{
    const GetDpiForWindowPointer getDpiForWindow = dpiFunctions().getDpiForWindow;
    return window != nullptr && getDpiForWindow != nullptr ? getDpiForWindow(window) : systemDpi();
}

int systemMetric(int index, UINT dpi)
{
    const GetSystemMetricsForDpiPointer getSystemMetricsForDpi =
        dpiFunctions().getSystemMetricsForDpi;
    if (getSystemMetricsForDpi != nullptr) {
        return getSystemMetricsForDpi(index, dpi);
    }
    // MulDiv rounds to the nearest whole number: a metric of 17 at a system DPI of 96, asked for
    // at 144, is 25.5 and becomes 26.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

int scaled(int pixels, UINT dpi)
{
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

SIZE outerSize(SIZE client, DWORD style, UINT dpi)
{
    RECT rect{0, 0, client.cx, client.cy};
    const AdjustWindowRectExForDpiPointer adjust = dpiFunctions().adjustWindowRectExForDpi;
    if (adjust != nullptr) {
        adjust(&rect, style, FALSE, 0, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    }
    // The adjusted rectangle's left and top go below zero, so the size is the difference and not
    // the right and bottom alone.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

LOGFONTW messageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const SystemParametersInfoForDpiPointer forDpi = dpiFunctions().systemParametersInfoForDpi;
    if (forDpi != nullptr) {
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    } else {
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // The sign survives the scaling: a height of -12 at 96 DPI becomes -18 at 144.
        metrics.lfMessageFont.lfHeight = MulDiv(
            metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    }
    return metrics.lfMessageFont;
}

} // namespace brevanta::windows
