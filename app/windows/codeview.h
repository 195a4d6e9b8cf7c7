#pragma once

#include "shownlines.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace brevanta::windows {

// The read-only output box: the system's multi-line edit control, and the exact
// UTF-8 code beside it. The control shows long lines in pieces (see ShownLines),
// so copying hands out the exact code that the selection covers; and a click
// hands the generator the code it already has instead of reading megabytes back.
class CodeView
{
public:
    CodeView() = default;
    CodeView(const CodeView &) = delete;
    CodeView &operator=(const CodeView &) = delete;
    ~CodeView();

    // Takes over the edit control: its keys, copying and colours.
    void attach(HWND edit);
    [[nodiscard]] HWND hwnd() const { return m_edit; }

    // The exact code, as last set.
    [[nodiscard]] const std::string &code() const { return m_code; }
    // Makes `code` the box's code: only its new tail is added when it extends the
    // current code, as each click's result does; then the new text is scrolled
    // into view, as the shared rule says. A selection the user made stays.
    void setCode(std::string code);

    // The box's colours, for WM_CTLCOLORSTATIC: a read-only box keeps the look of
    // a text box, not of a label.
    HBRUSH colours(HDC dc);
    // The system's colours changed: take them anew.
    void refreshColours();

private:
    static LRESULT CALLBACK subclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void copyExactSelection() const;
    // Scrolls so that the lines from `top` to the end show, as the rule says.
    void showFromLine(int top) const;

    HWND m_edit = nullptr;
    HBRUSH m_brush = nullptr;
    std::string m_code;
    ShownLines m_shown;
};

} // namespace brevanta::windows
