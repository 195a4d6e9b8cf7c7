#include "codeview.h"

#include "behaviour.h"
#include "text.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>

namespace brevanta::windows {

CodeView::~CodeView()
{
    if (m_brush != nullptr) {
        DeleteObject(m_brush);
    }
}

void CodeView::attach(HWND edit)
{
    m_edit = edit;
    // No limit: code of any length goes in whole.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(edit, subclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void CodeView::setCode(std::string code)
{
    int top = 0;
    bool redrawn = false;
    if (code.starts_with(m_code)) {
        // Only the new text goes in, at the end. It starts on the last line shown,
        // which a final line end leaves empty.
        top = static_cast<int>(SendMessageW(m_edit, EM_GETLINECOUNT, 0, 0)) - 1;
        std::wstring tail = m_shown.append(utf16(std::string_view(code).substr(m_code.size())));
        auto at = static_cast<WPARAM>(GetWindowTextLengthW(m_edit));
        // The control scrolls to show the caret, which ends where the inserted
        // text does. Where both end with a line end, the same text results from
        // putting the tail's line end first and inserting it before the old one:
        // the caret then ends with the snippet's last line, which the control
        // scrolls to the bottom as the rule has it, with no second scroll.
        if (at >= 2 && m_code.ends_with("\r\n") && tail.ends_with(L"\r\n")) {
            tail.insert(0, L"\r\n");
            tail.resize(tail.size() - 2);
            at -= 2;
        }
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // A selection that the user made stays, drawn once it is back.
        redrawn = start != end;
        if (redrawn) {
            SetWindowRedraw(m_edit, FALSE);
        }
        SendMessageW(m_edit, EM_SETSEL, at, static_cast<LPARAM>(at));
        SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tail.c_str()));
        if (redrawn) {
            SendMessageW(m_edit, EM_SETSEL, start, static_cast<LPARAM>(end));
        }
    } else {
        m_shown.clear();
        SetWindowTextW(m_edit, m_shown.append(utf16(code)).c_str());
    }
    m_code = std::move(code);
    showFromLine(top);
    if (redrawn) {
        SetWindowRedraw(m_edit, TRUE);
        RedrawWindow(m_edit, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
}

void CodeView::showFromLine(int top) const
{
    RECT format{};
    SendMessageW(m_edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(m_edit);
    const HGDIOBJ old = SelectObject(dc, GetWindowFont(m_edit));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_edit, dc);
    const int view =
        std::max<int>(1, (format.bottom - format.top) / std::max<int>(1, metrics.tmHeight));
    // The control counts the empty line after a final CR LF among its lines.
    const auto count = static_cast<int>(SendMessageW(m_edit, EM_GETLINECOUNT, 0, 0));
    const int target = brevanta::form::scrollToShow(
        top, brevanta::form::snippetEnd(count, m_code.ends_with("\r\n")), view);
    const auto first = static_cast<int>(SendMessageW(m_edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (target != first) {
        SendMessageW(m_edit, EM_LINESCROLL, 0, target - first);
    }
}

HBRUSH CodeView::colours(HDC dc)
{
    if (m_brush == nullptr) {
        m_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return m_brush;
}

void CodeView::refreshColours()
{
    if (m_brush != nullptr) {
        DeleteObject(m_brush);
        m_brush = nullptr;
    }
    InvalidateRect(m_edit, nullptr, TRUE);
}

void CodeView::copyExactSelection() const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::wstring code = utf16(m_code);
    const std::size_t from = m_shown.exactPosition(start);
    const std::wstring selected = code.substr(from, m_shown.exactPosition(end) - from);
    if (selected.empty()) {
        return;
    }
    // The new text first: where there is no room for it, the clipboard keeps
    // what it holds.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t));
    if (data == nullptr) {
        return;
    }
    auto *chars = static_cast<wchar_t *>(GlobalLock(data));
    if (chars == nullptr) {
        GlobalFree(data);
        return;
    }
    std::copy(selected.begin(), selected.end(), chars);
    chars[selected.size()] = L'\0';
    GlobalUnlock(data);
    if (!OpenClipboard(GetParent(m_edit))) {
        GlobalFree(data);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
        GlobalFree(data);
    }
    CloseClipboard();
}

LRESULT CALLBACK CodeView::subclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR data)
{
    const auto *self = reinterpret_cast<const CodeView *>(data);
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
        if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0 &&
            brevanta::form::ctrlASelectsAll(brevanta::form::Kind::Output)) {
            SendMessageW(edit, EM_SETSEL, 0, -1);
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
        // Tab leaves it, and Enter and Esc go to the window, which follows the
        // shared rule for them.
        return DefSubclassProc(edit, message, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, subclassProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace brevanta::windows
