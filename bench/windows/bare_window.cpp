// The floor for start-up: a window of the same size, on the same common controls,
// with one label of Chinese text in the system's message font.
// Usage: bare_window WIDTH HEIGHT TEXT
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <string>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without the quit message the loop in wWinMain would go on waiting after the window is gone.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The count includes the program's own name, so three arguments make four.
    if (arguments == nullptr || count != 4) {
        return 2;
    }
    const int width = _wtoi(arguments[1]);
    const int height = _wtoi(arguments[2]);
    // The text is copied because the argument strings live in the block that LocalFree releases on
    // the next line.
    const std::wstring text = arguments[3];
    LocalFree(arguments);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Starts as the client area at the origin and grows by the frame and caption. Left and top
    // become negative, so the outer width is right minus left, not right alone.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window =
        CreateWindowExW(0, L"BareWindow", L"Bare", style, 50, 50, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // The system reads the structure's size to tell its version, so it must be set before the
    // call.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The label is created visible but appears only with its parent, which is still hidden here.
    HWND label = CreateWindowExW(0, WC_STATICW, text.c_str(), WS_CHILD | WS_VISIBLE, 10, 10, 400,
                                 24, window, nullptr, instance, nullptr);
    // No redraw is asked for, as nothing is on screen until ShowWindow.
    SendMessageW(label, WM_SETFONT,
                 reinterpret_cast<WPARAM>(CreateFontIndirectW(&metrics.lfMessageFont)), FALSE);
    ShowWindow(window, show);
    MSG message{};
    // GetMessageW returns 0 for the quit message and -1 on an error; comparing with 0 ends the
    // loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
