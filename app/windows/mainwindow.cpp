/*
 * Builds the program's one window from the shared form description and turns its messages into
 * actions. The controls, their ids and the entries of the form's list all go by the same index, so
 * any of them leads to the others. Creation sets the DPI, makes the controls, loads the icons and
 * lays everything out; a change of DPI repeats the last two steps, and a change of the system's
 * fonts the last. A click on the generate button passes the fields and the current code to the
 * generator, and its result goes to the output box.
 */
#include "mainwindow.h"

#include "accessible.h"
#include "behaviour.h"
#include "generator.h"
#include "text.h"

#include <algorithm>
#include <commctrl.h>
#include <tuple>
#include <windowsx.h>

namespace brevanta::windows {
namespace {

constexpr wchar_t className[] = L"BrevantaMainWindow";
// Control i has the id 100 + i, well above IDOK and IDCANCEL (1 and 2), which the dialog manager
// sends for Enter and Esc.
constexpr int firstControlId = 100;
// No sizing border and no maximize box, so only the code changes the window's size. Each size
// calculation must use this same style, or the client area comes out wrong. Without WS_VISIBLE,
// the window stays hidden until the caller shows it.
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

std::size_t indexOf(const form::Control &control)
{
    return form::creationIndex(control);
}

// Stops are matched by name, not by address.
bool isTabStop(const form::Control &control)
{
    return std::any_of(form::tabOrder.begin(), form::tabOrder.end(),
                       [&](const form::Control *stop) { return stop->name == control.name; });
}

// The notes' text for screen readers: their lines, each ended as Windows ends one.
std::wstring notesText(const form::Control &control)
{
    std::wstring text;
    for (const std::string_view line : control.lines) {
        text += utf16(line) + L"\r\n";
    }
    return text;
}

} // namespace

std::unique_ptr<MainWindow> MainWindow::create(HINSTANCE instance)
{
    // The class is registered on the first call only; later calls reuse that outcome, a failure
    // included.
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
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }

    // Placed and sized at the system's DPI; once the window exists, it takes its
    // size at its own monitor's.
    std::unique_ptr<MainWindow> window(new MainWindow);
    const UINT dpi = systemDpi();
    const SIZE outer =
        outerSize({scaled(form::clientSize.width, dpi), scaled(form::clientSize.height, dpi)},
                  windowStyle, dpi);
    // The object goes along as the creation parameter, because messages arrive, and the controls
    // are made, before this call returns.
    if (CreateWindowExW(0, className, utf16(form::caption).c_str(), windowStyle,
                        scaled(form::position.x, dpi), scaled(form::position.y, dpi), outer.cx,
                        outer.cy, nullptr, nullptr, instance, window.get()) == nullptr) {
        return nullptr;
    }
    return window;
}

// The window goes first: its last messages still reach this object, and it uses the icons until it
// is gone, as WM_SETICON does not hand over their ownership. If the user has closed the window
// already, m_window is null and only the icons are left to free.
MainWindow::~MainWindow()
{
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
    for (HICON icon : {m_bigIcon, m_smallIcon}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

HWND MainWindow::control(std::string_view name) const
{
    const form::Control *found = form::find(name);
    return found != nullptr ? m_controls[indexOf(*found)] : nullptr;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is stored here and not from CreateWindowExW's result, since WM_CREATE needs it
    // earlier. Messages that come before this one find no object and get the default handling.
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
    // The last message a window gets. Clearing both links keeps the destructor from destroying the
    // window again and tells the message loop that it is gone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(window, message, wParam, lParam);
}

// HANDLE_MSG returns the handler's result, so those messages never reach DefWindowProcW below,
// unless the handler forwards them itself. WM_SETTINGCHANGE does go on to it after its handler.
LRESULT MainWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        HANDLE_MSG(hwnd, WM_CREATE, onCreate);
        HANDLE_MSG(hwnd, WM_COMMAND, onCommand);
        HANDLE_MSG(hwnd, WM_ACTIVATE, onActivate);
        HANDLE_MSG(hwnd, WM_DRAWITEM, onDrawItem);
        HANDLE_MSG(hwnd, WM_CTLCOLORSTATIC, onCtlColorStatic);
        HANDLE_MSG(hwnd, WM_SYSCOLORCHANGE, onSysColorChange);
        HANDLE_MSG(hwnd, WM_DESTROY, onDestroy);
    case WM_SETTINGCHANGE:
        onSettingChange(hwnd, static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));
        break;
    case WM_DPICHANGED:
        return onDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
    case WM_GETDPISCALEDSIZE:
        return onGetDpiScaledSize(hwnd, static_cast<UINT>(wParam),
                                  reinterpret_cast<SIZE *>(lParam));
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The order matters: the icons and the layout read m_dpi, and the layout needs the controls. The
// WM_CREATE macro turns TRUE into 0, which lets creation go on; FALSE would become -1 and end it.
BOOL MainWindow::onCreate(HWND hwnd, LPCREATESTRUCTW /*create*/)
{
    m_dpi = dpiOf(hwnd);
    createControls();
    loadIcons();
    layOut();
    return TRUE;
}

// The controls start with no size or place, which layOut gives them. They are made in the form's
// order, which is also the order in which Tab walks the stops.
void MainWindow::createControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Control &control = *form::controls[i];
        const wchar_t *windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE | (isTabStop(control) ? WS_TABSTOP : 0);
        DWORD extendedStyle = 0;
        std::wstring text = utf16(control.text);
        switch (control.kind) {
        case form::Kind::Label:
            style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
            break;
        case form::Kind::Notes:
            // Drawn here, its lines spread over its height; the text is for screen readers.
            style |= SS_OWNERDRAW | SS_NOPREFIX;
            text = notesText(control);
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
        m_controls[i] = CreateWindowExW(
            extendedStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + static_cast<int>(i))),
            instance, nullptr);
        annotate(m_controls[i], control);
        if (control.kind == form::Kind::TextBox) {
            // No limit: names of any length go through whole.
            SendMessageW(m_controls[i], EM_SETLIMITTEXT, 0, 0);
        }
    }

    HWND list = m_controls[indexOf(form::actionList)];
    for (const std::string_view item : form::listItems) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf16(item).c_str()));
    }
    // Selects the first item, so that the list has a text for generate to read before the user
    // picks one.
    SendMessageW(list, CB_SETCURSEL, 0, 0);

    m_output.attach(m_controls[indexOf(form::output)]);
    // Nothing has had the focus yet, so the first activation puts it on the first tab stop.
    m_lastFocus = m_controls[indexOf(*form::tabOrder.front())];
}

void MainWindow::layOut()
{
    const SIZE outer =
        outerSize({scaled(form::clientSize.width, m_dpi), scaled(form::clientSize.height, m_dpi)},
                  windowStyle, m_dpi);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Fonts come before the list's height is corrected below, since a combo box works out its
    // selection field anew when it gets a font.
    fitFonts(m_controls, m_dpi, m_fonts);

    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Rect &box = form::controls[i]->geometry;
        int height = scaled(box.height, m_dpi);
        // For a box 24 high and a list of 4 items, the control is made 24 + 4 * 24 = 120 high.
        if (form::controls[i]->kind == form::Kind::DropDownList) {
            // A drop-down list's height includes its open list: room for every item.
            height += height * static_cast<int>(form::listItems.size());
        }
        MoveWindow(m_controls[i], scaled(box.x, m_dpi), scaled(box.y, m_dpi),
                   scaled(box.width, m_dpi), height, TRUE);
    }

    // The closed list is as tall as its selection field and the border around it;
    // the field takes the height that leaves the whole its box.
    // Corrected by measuring: Wine reads back a larger field than was set.
    HWND list = m_controls[indexOf(form::actionList)];
    const int target = scaled(form::actionList.geometry.height, m_dpi);
    // An index of -1 means the selection field rather than an item of the list.
    auto field = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT closed{};
        GetWindowRect(list, &closed);
        // With a target of 24, a closed list measuring 22 and a field of 16, 2 are missing and the
        // field is set to 18. A list too tall gives a negative number and shrinks the field. The
        // sum is kept in `field` and not read back between attempts, and three attempts bound the
        // loop where the size never matches.
        const int missing = target - (closed.bottom - closed.top);
        if (missing == 0) {
            break;
        }
        field += missing;
        SendMessageW(list, CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

void MainWindow::loadIcons()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto &[which, metric, icon] : {std::tuple{ICON_BIG, SM_CXICON, &m_bigIcon},
                                              std::tuple{ICON_SMALL, SM_CXSMICON, &m_smallIcon}}) {
        const int size = systemMetric(metric, m_dpi);
        auto *loaded = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        // The window gets the new icon before the old one is destroyed, so it never holds a dead
        // handle. The icons are loaded without LR_SHARED, which makes them this object's to
        // destroy.
        SendMessageW(m_window, WM_SETICON, static_cast<WPARAM>(which),
                     reinterpret_cast<LPARAM>(loaded));
        if (*icon != nullptr) {
            DestroyIcon(*icon);
        }
        *icon = loaded;
    }
}

// With the focus on a push button, Enter arrives as that button's own click and not as IDOK.
void MainWindow::onCommand(HWND /*hwnd*/, int id, HWND /*control*/, UINT code)
{
    const auto is = [id](const form::Control &control) {
        return id == firstControlId + static_cast<int>(indexOf(control));
    };
    if (id == IDOK) {
        // Enter, where no button took it, as the shared rule has it for the focus.
        const auto focused = std::find(m_controls.begin(), m_controls.end(), GetFocus());
        // A focus outside the form's controls finds no entry, and Enter then does nothing.
        if (focused != m_controls.end() &&
            form::enterKey(
                form::controls[static_cast<std::size_t>(focused - m_controls.begin())]->kind) ==
                form::EnterKey::MovesOn) {
            focusNextStop();
        }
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
    // The search goes forward and wraps from the last stop to the first.
    HWND next = GetNextDlgTabItem(m_window, GetFocus(), FALSE);
    if (next == nullptr) {
        return;
    }
    SetFocus(next);
    wchar_t windowClass[16]{};
    GetClassNameW(next, windowClass, 16);
    // Window class names ignore case, so the comparison does too. A name cut off by the
    // 16-character buffer is still too long to equal the edit control's. Selecting all the text
    // matches what the dialog manager does when Tab enters a text box.
    if (CompareStringOrdinal(windowClass, -1, WC_EDITW, -1, TRUE) == CSTR_EQUAL) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

void MainWindow::onActivate(HWND /*hwnd*/, UINT state, HWND /*other*/, BOOL /*minimized*/)
{
    // Like a dialog, the window gives the focus back to where it was.
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a control of this window is remembered; otherwise the last one stays. The message
        // is not passed on, as the default handling of an activation would move the focus to the
        // window itself.
        if (focus != nullptr && IsChild(m_window, focus)) {
            m_lastFocus = focus;
        }
    } else if (m_lastFocus != nullptr) {
        SetFocus(m_lastFocus);
    }
}

void MainWindow::onDrawItem(HWND /*hwnd*/, const DRAWITEMSTRUCT *item)
{
    const form::Control &notes = form::instructions;
    // The notes are this window's one owner-drawn control; any other is left be.
    if (item->CtlType != ODT_STATIC ||
        item->CtlID != static_cast<UINT>(firstControlId) + static_cast<UINT>(indexOf(notes))) {
        return;
    }
    RECT area = item->rcItem;
    FillRect(item->hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    // Without this, each line would paint its background over any part of the line above that
    // reaches into its own strip.
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(COLOR_BTNTEXT));
    // The font that fitFonts set on the control: the drawing has to use the one the lines were
    // measured with.
    const HGDIOBJ old = SelectObject(item->hDC, GetWindowFont(item->hwndItem));
    TEXTMETRICW metrics{};
    GetTextMetricsW(item->hDC, &metrics);
    const int step = form::notesLineStep(metrics.tmHeight + metrics.tmExternalLeading,
                                         area.bottom - area.top, notes.lines.size());
    RECT line = area;
    // Each line's strip starts where the one before ends: with a step of 15 and the area's top at
    // 0, they run 0 to 15, 15 to 30 and so on, the text centred in each.
    for (const std::string_view text : notes.lines) {
        const std::wstring shown = utf16(text);
        line.bottom = line.top + step;
        DrawTextW(item->hDC, shown.c_str(), static_cast<int>(shown.size()), &line,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        line.top = line.bottom;
    }
    SelectObject(item->hDC, old);
}

HBRUSH MainWindow::onCtlColorStatic(HWND hwnd, HDC dc, HWND control, int /*type*/)
{
    // A read-only edit control asks for its colours with this message, as labels do, so it has to
    // be told apart by its handle.
    if (control == m_output.hwnd()) {
        return m_output.colours(dc);
    }
    return FORWARD_WM_CTLCOLORSTATIC(hwnd, dc, control, DefWindowProcW);
}

void MainWindow::onSettingChange(HWND /*hwnd*/, UINT action, LPCWSTR /*section*/)
{
    // The message font is among these metrics. The layout asks for it afresh each time, so running
    // it again is enough to take up a new one.
    if (action == SPI_SETNONCLIENTMETRICS) {
        layOut();
    }
}

void MainWindow::onSysColorChange(HWND /*hwnd*/)
{
    m_output.refreshColours();
    // The system sends this message to top-level windows only, so the controls learn of it from
    // here.
    for (HWND control : m_controls) {
        FORWARD_WM_SYSCOLORCHANGE(control, SendMessageW);
    }
}

// m_dpi is set first, because the icons and the layout both read it. The suggested rectangle
// supplies the position; layOut then sets the size again without moving the window.
LRESULT MainWindow::onDpiChanged(HWND hwnd, UINT dpi, const RECT &suggested)
{
    m_dpi = dpi;
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    loadIcons();
    layOut();
    return 0;
}

BOOL MainWindow::onGetDpiScaledSize(HWND /*hwnd*/, UINT dpi, SIZE *size)
{
    // The exact outer size at the new DPI, rather than the old one scaled.
    *size = outerSize({scaled(form::clientSize.width, dpi), scaled(form::clientSize.height, dpi)},
                      windowStyle, dpi);
    // TRUE makes the system use this size for the rectangle it suggests in WM_DPICHANGED. m_dpi
    // still holds the old DPI here, which is why the size is worked out from the parameter.
    return TRUE;
}

void MainWindow::onDestroy(HWND /*hwnd*/)
{
    // Ends the message loop, with 0 as the program's exit code, however the window came to be
    // closed.
    PostQuitMessage(0);
}

void MainWindow::generate()
{
    const auto text = [this](const form::Control &control) {
        return utf8(windowText(m_controls[indexOf(control)]));
    };
    // The current code goes in as the exact UTF-8 text that the output box keeps, not as read back
    // from the control, where long lines are broken into pieces. An empty result leaves the box as
    // it was.
    if (auto result = brevanta::generateSnippet(
            text(form::actionList), m_output.code(), text(form::buttonNameEdit),
            text(form::functionNameEdit), text(form::sceneNameEdit))) {
        m_output.setCode(std::move(*result));
    }
}

} // namespace brevanta::windows
