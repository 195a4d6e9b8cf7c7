#include "fontfitting.h"

#include "behaviour.h"
#include "form.h"
#include "text.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <windowsx.h>

namespace form = brevanta::form;

namespace brevanta::windows {
namespace {

// The per-monitor DPI functions came with Windows 10; on Windows 7 and 8 the
// whole desktop has one DPI, the system's.
template <typename Pointer> Pointer lookUp(const char *name)
{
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

bool sameFont(const LOGFONTW &a, const LOGFONTW &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

struct TextSize
{
    SIZE extent;
    TEXTMETRICW metrics;
};

TextSize measure(HDC dc, HFONT font, std::wstring_view text)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TextSize size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size.extent);
    GetTextMetricsW(dc, &size.metrics);
    SelectObject(dc, old);
    return size;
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
        metrics.lfMessageFont.lfHeight = MulDiv(
            metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    }
    return metrics.lfMessageFont;
}

FontCache::~FontCache()
{
    keepOnly({});
}

HFONT FontCache::font(const LOGFONTW &description)
{
    for (const auto &[made, font] : m_fonts) {
        if (sameFont(made, description)) {
            return font;
        }
    }
    HFONT created = CreateFontIndirectW(&description);
    m_fonts.emplace_back(description, created);
    return created;
}

void FontCache::keepOnly(std::span<const HFONT> used)
{
    std::erase_if(m_fonts, [used](const std::pair<LOGFONTW, HFONT> &entry) {
        if (std::find(used.begin(), used.end(), entry.second) != used.end()) {
            return false;
        }
        DeleteObject(entry.second);
        return true;
    });
}

void fitFonts(std::span<const HWND> controls, UINT dpi, FontCache &fonts)
{
    const LOGFONTW message = messageFont(dpi);
    const int messageHeight = std::abs(message.lfHeight);
    const int smallest = scaled(form::smallestTextPixels, dpi);
    const auto sized = [&](int height) {
        LOGFONTW description = message;
        description.lfHeight = -height;
        return fonts.font(description);
    };
    HDC dc = GetDC(nullptr);
    std::vector<HFONT> used;

    const auto fit = [&](HWND control, const auto &fits) {
        int height = messageHeight;
        while (height > smallest && !fits(sized(height))) {
            --height;
        }
        used.push_back(sized(height));
        SetWindowFont(control, used.back(), TRUE);
    };
    const int edge = systemMetric(SM_CXEDGE, dpi);

    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Control &control = *form::controls[i];
        const std::wstring text = utf16(control.text);
        const SIZE box{scaled(control.geometry.width, dpi), scaled(control.geometry.height, dpi)};
        switch (control.kind) {
        case form::Kind::Label:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                return needed.extent.cx <= box.cx && needed.metrics.tmHeight <= box.cy;
            });
            break;
        case form::Kind::PushButton:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                return needed.extent.cx + 2 * (edge + scaled(3, dpi)) <= box.cx &&
                       needed.metrics.tmHeight + 2 * edge <= box.cy;
            });
            break;
        case form::Kind::TextBox:
            // Typed names scroll sideways, so only the height of a line has to fit.
            fit(controls[i], [&](HFONT candidate) {
                return measure(dc, candidate, L"").metrics.tmHeight + 2 * edge + 2 <= box.cy;
            });
            break;
        case form::Kind::DropDownList:
            fit(controls[i], [&](HFONT candidate) {
                const int room =
                    box.cx - systemMetric(SM_CXVSCROLL, dpi) - 2 * edge - scaled(4, dpi);
                return std::all_of(form::listItems.begin(), form::listItems.end(),
                                   [&](std::string_view item) {
                                       const TextSize needed = measure(dc, candidate, utf16(item));
                                       return needed.extent.cx <= room &&
                                              needed.metrics.tmHeight + 2 * edge <= box.cy;
                                   });
            });
            break;
        case form::Kind::Notes:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize em = measure(dc, candidate, L"");
                if (!form::notesFitHeight(em.metrics.tmHeight - em.metrics.tmInternalLeading,
                                          box.cy, control.lines.size())) {
                    return false;
                }
                return std::all_of(
                    control.lines.begin(), control.lines.end(), [&](std::string_view line) {
                        return measure(dc, candidate, utf16(line)).extent.cx <= box.cx;
                    });
            });
            break;
        case form::Kind::Output:
            // It scrolls, so it never needs a smaller font.
            used.push_back(sized(messageHeight));
            SetWindowFont(controls[i], used.back(), TRUE);
            break;
        }
    }
    ReleaseDC(nullptr, dc);
    fonts.keepOnly(used);
}

} // namespace brevanta::windows
