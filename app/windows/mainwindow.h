#pragma once

#include "shownlines.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brevanta::windows {

// The program's one window, on the system's own controls. It keeps the exact
// UTF-8 code beside the output box, so that a click hands the generator what it
// already has instead of reading megabytes back from the control.
class MainWindow
{
public:
    // Registers the window class and creates the window, hidden; nullptr if the
    // system refuses. Destroying the object destroys the window if it is still there.
    static std::unique_ptr<MainWindow> create(HINSTANCE instance);

    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;
    ~MainWindow();

    [[nodiscard]] HWND handle() const { return m_window; }
    // A control by the object name it has in the form, or nullptr.
    [[nodiscard]] HWND control(std::string_view name) const;
    // The exact code, as last handed to the output box.
    [[nodiscard]] const std::string &code() const { return m_code; }
    [[nodiscard]] UINT dpi() const { return m_dpi; }
    // Makes `code` the output box's code: only its new tail is added when it
    // extends the current code, as each click's result does.
    void showCode(std::string code);

private:
    explicit MainWindow(UINT dpi);

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK outputProc(HWND output, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Message handlers, in the shape of windowsx.h's message crackers.
    void onCommand(HWND hwnd, int id, HWND control, UINT code);
    void onActivate(HWND hwnd, UINT state, HWND other, BOOL minimized);
    void onDrawItem(HWND hwnd, const DRAWITEMSTRUCT *item);
    HBRUSH onCtlColorStatic(HWND hwnd, HDC dc, HWND control, int type);
    void onSettingChange(HWND hwnd, UINT action, LPCWSTR section);
    void onDestroy(HWND hwnd);
    LRESULT onDpiChanged(UINT dpi, const RECT &suggested);

    void createControls();
    void layOut();
    void fitFonts();
    void generate();
    void copyExactSelection();
    void focusNextStop();

    [[nodiscard]] int scaled(int pixels) const;
    [[nodiscard]] HFONT font(int pixelHeight);

    HWND m_window = nullptr;
    UINT m_dpi;
    std::array<HWND, 12> m_controls{};
    HWND m_lastFocus = nullptr;
    LOGFONTW m_messageFont{};
    std::vector<std::pair<int, HFONT>> m_fonts;
    HBRUSH m_outputBrush = nullptr;
    std::string m_code;
    ShownLines m_shown;
};

} // namespace brevanta::windows
