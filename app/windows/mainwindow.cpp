#include "mainwindow.h"

#include "form.h"
#include "generator.h"

#include <algorithm>
#include <commctrl.h>
#include <memory>
#include <utility>
#include <windowsx.h>

namespace form = brevanta::form;

namespace brevanta::windows {
namespace {

constexpr wchar_t className[] = L"BrevantaMainWindow";
constexpr int firstControlId = 100;
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT defaultDpi = USER_DEFAULT_SCREEN_DPI;

std::wstring utf16(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

std::string utf8(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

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

// The outer size of a window whose client area is `client` at `dpi`.
SIZE outerSize(SIZE client, UINT dpi)
{
    RECT rect{0, 0, client.cx, client.cy};
    const AdjustWindowRectExForDpiPointer adjust = dpiFunctions().adjustWindowRectExForDpi;
    if (adjust != nullptr) {
        adjust(&rect, windowStyle, FALSE, 0, dpi);
    } else {
        AdjustWindowRectEx(&rect, windowStyle, FALSE, 0);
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

// The lines of a text, without their line ends; a final line end starts no line.
std::vector<std::wstring_view> lines(std::wstring_view text)
{
    std::vector<std::wstring_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find(L"\r\n");
        result.push_back(text.substr(0, end));
        text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 2);
    }
    return result;
}

std::size_t indexOf(const form::Control &control)
{
    return form::creationIndex(&control);
}

} // namespace

std::unique_ptr<MainWindow> MainWindow::create(HINSTANCE instance)
{
    static const bool registered = [instance] {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        windowClass.hIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }

    std::unique_ptr<MainWindow> window(new MainWindow(systemDpi()));
    const std::wstring caption = utf16(form::caption);
    const SIZE outer =
        outerSize({window->scaled(form::clientSize.width), window->scaled(form::clientSize.height)},
                  window->m_dpi);
    if (CreateWindowExW(0, className, caption.c_str(), windowStyle,
                        window->scaled(form::position.x), window->scaled(form::position.y),
                        outer.cx, outer.cy, nullptr, nullptr, instance, window.get()) == nullptr) {
        return nullptr;
    }
    return window;
}

MainWindow::MainWindow(UINT dpi) : m_dpi(dpi) {}

MainWindow::~MainWindow()
{
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
    for (const auto &[height, font] : m_fonts) {
        DeleteObject(font);
    }
    if (m_outputBrush != nullptr) {
        DeleteObject(m_outputBrush);
    }
}

HWND MainWindow::control(std::string_view name) const
{
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        if (form::controls[i]->name == name) {
            return m_controls[i];
        }
    }
    return nullptr;
}

int MainWindow::scaled(int pixels) const
{
    return MulDiv(pixels, static_cast<int>(m_dpi), static_cast<int>(defaultDpi));
}

HFONT MainWindow::font(int pixelHeight)
{
    for (const auto &[height, font] : m_fonts) {
        if (height == pixelHeight) {
            return font;
        }
    }
    LOGFONTW description = m_messageFont;
    description.lfHeight = -pixelHeight;
    HFONT created = CreateFontIndirectW(&description);
    m_fonts.emplace_back(pixelHeight, created);
    return created;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self =
            static_cast<MainWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<MainWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(window, message, wParam, lParam);
}

LRESULT MainWindow::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createControls();
        return 0;
        HANDLE_MSG(hwnd, WM_COMMAND, onCommand);
        HANDLE_MSG(hwnd, WM_ACTIVATE, onActivate);
        HANDLE_MSG(hwnd, WM_DRAWITEM, onDrawItem);
        HANDLE_MSG(hwnd, WM_CTLCOLORSTATIC, onCtlColorStatic);
        HANDLE_MSG(hwnd, WM_DESTROY, onDestroy);
    case WM_SETTINGCHANGE:
        onSettingChange(hwnd, static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));
        break;
    case WM_DPICHANGED:
        return onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void MainWindow::createControls()
{
    m_dpi = dpiOf(m_window);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Control &control = *form::controls[i];
        const bool tabStop = std::find(form::tabOrder.begin(), form::tabOrder.end(), &control) !=
                             form::tabOrder.end();
        const wchar_t *windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE | (tabStop ? WS_TABSTOP : 0);
        DWORD extendedStyle = 0;
        switch (control.kind) {
        case form::Kind::Label:
            style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
            break;
        case form::Kind::Notes:
            // Drawn here, its lines spread over its height; the text is for screen readers.
            style |= SS_OWNERDRAW | SS_NOPREFIX;
            break;
        case form::Kind::TextBox:
            windowClass = WC_EDITW;
            style |= ES_AUTOHSCROLL;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        case form::Kind::DropDownList:
            windowClass = WC_COMBOBOXW;
            style |= CBS_DROPDOWNLIST | WS_VSCROLL;
            break;
        case form::Kind::PushButton:
            windowClass = WC_BUTTONW;
            style |= BS_PUSHBUTTON;
            break;
        case form::Kind::Output:
            windowClass = WC_EDITW;
            style |= ES_MULTILINE | ES_READONLY | ES_CENTER | ES_AUTOVSCROLL | WS_VSCROLL;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        }
        const std::wstring text = utf16(control.text);
        if (control.kind == form::Kind::Output) {
            // Screen readers name a field by the label just before it, shown or
            // not; the output box's is not shown.
            CreateWindowExW(0, WC_STATICW, utf16(form::outputName).c_str(), WS_CHILD | SS_NOPREFIX,
                            0, 0, 0, 0, m_window, nullptr, instance, nullptr);
        }
        m_controls[i] = CreateWindowExW(
            extendedStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + static_cast<int>(i))),
            instance, nullptr);
        if (control.kind == form::Kind::TextBox || control.kind == form::Kind::Output) {
            // No limit: names and code of any length go through whole.
            SendMessageW(m_controls[i], EM_SETLIMITTEXT, 0, 0);
        }
    }

    HWND list = m_controls[indexOf(form::actionList)];
    for (const std::string_view action : form::actions) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf16(action).c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, 0, 0);

    HWND output = m_controls[indexOf(form::output)];
    SetWindowSubclass(output, outputProc, 0, reinterpret_cast<DWORD_PTR>(this));

    m_lastFocus = m_controls[indexOf(*form::tabOrder.front())];
    fitFonts();
    layOut();
}

void MainWindow::layOut()
{
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Rect &box = form::controls[i]->geometry;
        int height = scaled(box.height);
        if (form::controls[i]->kind == form::Kind::DropDownList) {
            // A drop-down list's height includes its open list: room for every item.
            height += scaled(box.height) * static_cast<int>(form::actions.size());
        }
        MoveWindow(m_controls[i], scaled(box.x), scaled(box.y), scaled(box.width), height, TRUE);
    }

    // The closed list is as tall as its selection field and the border around it;
    // the field takes the height that leaves the whole its box.
    // Corrected by measuring: Wine reads back a larger field than was set.
    HWND list = m_controls[indexOf(form::actionList)];
    const int target = scaled(form::actionList.geometry.height);
    auto field = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT closed{};
        GetWindowRect(list, &closed);
        const int missing = target - (closed.bottom - closed.top);
        if (missing == 0) {
            break;
        }
        field += missing;
        SendMessageW(list, CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

// The controls keep their boxes at every DPI. Each one whose text does not fit
// its box in the system's message font gets the largest smaller size at which it
// does; the others, the output box first of all, keep the message font.
void MainWindow::fitFonts()
{
    m_messageFont = messageFont(m_dpi);
    const int messageHeight = std::abs(m_messageFont.lfHeight);
    const int smallest = scaled(9);
    HDC dc = GetDC(m_window);

    const auto fit = [&](HWND control, const auto &fits) {
        int height = messageHeight;
        while (height > smallest && !fits(font(height))) {
            --height;
        }
        SetWindowFont(control, font(height), TRUE);
    };
    const auto box = [this](const form::Control &control) {
        return SIZE{scaled(control.geometry.width), scaled(control.geometry.height)};
    };
    const int edge = systemMetric(SM_CXEDGE, m_dpi);

    for (const form::Control *control : form::controls) {
        HWND window = m_controls[indexOf(*control)];
        const std::wstring text = utf16(control->text);
        const SIZE size = box(*control);
        switch (control->kind) {
        case form::Kind::Label:
            fit(window, [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                return needed.extent.cx <= size.cx && needed.metrics.tmHeight <= size.cy;
            });
            break;
        case form::Kind::PushButton:
            fit(window, [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                return needed.extent.cx + 2 * (edge + scaled(3)) <= size.cx &&
                       needed.metrics.tmHeight + 2 * edge <= size.cy;
            });
            break;
        case form::Kind::TextBox:
            // Typed names scroll sideways, so only the height of a line has to fit.
            fit(window, [&](HFONT candidate) {
                return measure(dc, candidate, L"").metrics.tmHeight + 2 * edge + 2 <= size.cy;
            });
            break;
        case form::Kind::DropDownList:
            fit(window, [&](HFONT candidate) {
                const int room = size.cx - systemMetric(SM_CXVSCROLL, m_dpi) - 2 * edge - scaled(4);
                return std::all_of(
                    form::actions.begin(), form::actions.end(), [&](std::string_view action) {
                        const TextSize needed = measure(dc, candidate, utf16(action));
                        return needed.extent.cx <= room &&
                               needed.metrics.tmHeight + 2 * edge <= size.cy;
                    });
            });
            break;
        case form::Kind::Notes:
            fit(window, [&](HFONT candidate) {
                const std::vector<std::wstring_view> shown = lines(text);
                const TextSize em = measure(dc, candidate, L"");
                // Ideographs fill about one em, so lines one em apart keep them apart.
                if ((em.metrics.tmHeight - em.metrics.tmInternalLeading) *
                        static_cast<int>(shown.size()) >
                    size.cy) {
                    return false;
                }
                return std::all_of(shown.begin(), shown.end(), [&](std::wstring_view line) {
                    return measure(dc, candidate, line).extent.cx <= size.cx;
                });
            });
            break;
        case form::Kind::Output:
            // It scrolls, so it never needs a smaller font.
            SetWindowFont(window, font(messageHeight), TRUE);
            break;
        }
    }
    ReleaseDC(m_window, dc);
}

void MainWindow::onCommand(HWND /*hwnd*/, int id, HWND /*control*/, UINT code)
{
    const auto is = [id](const form::Control &control) {
        return id == firstControlId + static_cast<int>(indexOf(control));
    };
    if (id == IDOK) {
        // Enter in a text box or the list moves on, as Tab does.
        focusNextStop();
    } else if (id == IDCANCEL) {
        // Esc leaves the window open.
    } else if (is(form::generateButton) && code == BN_CLICKED) {
        generate();
    } else if (is(form::exitButton) && code == BN_CLICKED) {
        DestroyWindow(m_window);
    }
}

void MainWindow::focusNextStop()
{
    HWND next = GetNextDlgTabItem(m_window, GetFocus(), FALSE);
    if (next == nullptr) {
        return;
    }
    SetFocus(next);
    wchar_t windowClass[16]{};
    GetClassNameW(next, windowClass, 16);
    if (CompareStringOrdinal(windowClass, -1, WC_EDITW, -1, TRUE) == CSTR_EQUAL) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

void MainWindow::onActivate(HWND /*hwnd*/, UINT state, HWND /*other*/, BOOL /*minimized*/)
{
    // Like a dialog, the window gives the focus back to where it was.
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(m_window, focus)) {
            m_lastFocus = focus;
        }
    } else if (m_lastFocus != nullptr) {
        SetFocus(m_lastFocus);
    }
}

void MainWindow::onDrawItem(HWND /*hwnd*/, const DRAWITEMSTRUCT *item)
{
    const std::wstring text = windowText(item->hwndItem);
    const std::vector<std::wstring_view> shown = lines(text);
    RECT area = item->rcItem;
    FillRect(item->hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ old = SelectObject(item->hDC, GetWindowFont(item->hwndItem));
    TEXTMETRICW metrics{};
    GetTextMetricsW(item->hDC, &metrics);
    const int count = std::max(static_cast<int>(shown.size()), 1);
    const int step = std::min(static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading),
                              static_cast<int>(area.bottom - area.top) / count);
    RECT line = area;
    for (const std::wstring_view text : shown) {
        line.bottom = line.top + step;
        DrawTextW(item->hDC, text.data(), static_cast<int>(text.size()), &line,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        line.top = line.bottom;
    }
    SelectObject(item->hDC, old);
}

HBRUSH MainWindow::onCtlColorStatic(HWND hwnd, HDC dc, HWND control, int /*type*/)
{
    // The read-only output box keeps the look of a text box, not of a label.
    if (control == m_controls[indexOf(form::output)]) {
        if (m_outputBrush == nullptr) {
            m_outputBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        }
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return m_outputBrush;
    }
    return FORWARD_WM_CTLCOLORSTATIC(hwnd, dc, control, DefWindowProcW);
}

void MainWindow::onSettingChange(HWND /*hwnd*/, UINT action, LPCWSTR /*section*/)
{
    if (action == SPI_SETNONCLIENTMETRICS) {
        if (m_outputBrush != nullptr) {
            DeleteObject(m_outputBrush);
            m_outputBrush = nullptr;
        }
        fitFonts();
        layOut();
    }
}

LRESULT MainWindow::onDpiChanged(UINT dpi, const RECT &suggested)
{
    m_dpi = dpi;
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitFonts();
    layOut();
    return 0;
}

void MainWindow::onDestroy(HWND /*hwnd*/)
{
    PostQuitMessage(0);
}

void MainWindow::generate()
{
    const auto text = [this](const form::Control &control) {
        return utf8(windowText(m_controls[indexOf(control)]));
    };
    if (auto result =
            brevanta::generateSnippet(text(form::actionList), m_code, text(form::buttonNameEdit),
                                      text(form::functionNameEdit), text(form::sceneNameEdit))) {
        showCode(std::move(*result));
    }
}

void MainWindow::showCode(std::string code)
{
    HWND output = m_controls[indexOf(form::output)];
    bool selection = false;
    if (code.starts_with(m_code)) {
        // Only the new snippet goes in, at the end, where the caret then shows it.
        const std::wstring tail =
            m_shown.append(utf16(std::string_view(code).substr(m_code.size())));
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(output, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        const int length = GetWindowTextLengthW(output);
        SendMessageW(output, EM_SETSEL, static_cast<WPARAM>(length), length);
        SendMessageW(output, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tail.c_str()));
        // A selection that the user made stays, drawn once it is back.
        selection = start != end;
        if (selection) {
            SetWindowRedraw(output, FALSE);
            SendMessageW(output, EM_SETSEL, start, static_cast<LPARAM>(end));
        }
    } else {
        m_shown.clear();
        SetWindowTextW(output, m_shown.append(utf16(code)).c_str());
        selection = true;
    }
    m_code = std::move(code);

    if (selection) {
        // The caret is not at the end: scroll so that the last line is the bottom one.
        RECT format{};
        SendMessageW(output, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        HDC dc = GetDC(output);
        const TextSize line = measure(dc, GetWindowFont(output), L"");
        ReleaseDC(output, dc);
        const int visible = std::max<int>(1, (format.bottom - format.top) / line.metrics.tmHeight);
        const auto count = static_cast<int>(SendMessageW(output, EM_GETLINECOUNT, 0, 0));
        const auto first = static_cast<int>(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageW(output, EM_LINESCROLL, 0, std::max(0, count - visible) - first);
        SetWindowRedraw(output, TRUE);
        RedrawWindow(output, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
}

void MainWindow::copyExactSelection()
{
    HWND output = m_controls[indexOf(form::output)];
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(output, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::wstring code = utf16(m_code);
    const std::size_t from = m_shown.exactPosition(start);
    const std::wstring selected = code.substr(from, m_shown.exactPosition(end) - from);
    if (selected.empty() || !OpenClipboard(m_window)) {
        return;
    }
    EmptyClipboard();
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t))) {
        auto *chars = static_cast<wchar_t *>(GlobalLock(data));
        std::copy(selected.begin(), selected.end(), chars);
        chars[selected.size()] = L'\0';
        GlobalUnlock(data);
        if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
            GlobalFree(data);
        }
    }
    CloseClipboard();
}

LRESULT CALLBACK MainWindow::outputProc(HWND output, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR data)
{
    auto *self = reinterpret_cast<MainWindow *>(data);
    switch (message) {
    case WM_COPY:
        // Ctrl+C and the menu's Copy: where long lines are shown in pieces, the
        // exact code that the selection covers.
        if (self->m_shown.hasBreaks()) {
            self->copyExactSelection();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
            SendMessageW(output, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_CHAR:
        // The character that Ctrl+A also types.
        if (wParam == 1) {
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // Tab leaves it, and Enter and Esc go to the window, as in the other fields.
        return DefSubclassProc(output, message, wParam, lParam) &
               ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    case WM_NCDESTROY:
        RemoveWindowSubclass(output, outputProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(output, message, wParam, lParam);
}

} // namespace brevanta::windows
