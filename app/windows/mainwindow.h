#pragma once

#include "codeview.h"
#include "dpi.h"
#include "fontfitting.h"
#include "form.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <memory>
#include <string_view>

namespace brevanta::windows {

// The program's one window, on the system's own controls, built from the form.
class MainWindow
{
public:
    // Registers the window class and creates the window, hidden; nullptr if the
    // system refuses. Destroying the object destroys the window if it is still there.
    static std::unique_ptr<MainWindow> create(HINSTANCE instance);

    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;
    ~MainWindow();

    [[nodiscard]] HWND hwnd() const { return m_window; }
    // A control by the object name it has in the form, or nullptr.
    [[nodiscard]] HWND control(std::string_view name) const;
    [[nodiscard]] CodeView &codeView() { return m_output; }
    [[nodiscard]] const CodeView &codeView() const { return m_output; }
    [[nodiscard]] UINT dpi() const { return m_dpi; }
    [[nodiscard]] const FontCache &fonts() const { return m_fonts; }

private:
    MainWindow() = default;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Message handlers, in the shape of windowsx.h's message crackers.
    BOOL onCreate(HWND hwnd, LPCREATESTRUCTW create);
    void onCommand(HWND hwnd, int id, HWND control, UINT code);
    void onActivate(HWND hwnd, UINT state, HWND other, BOOL minimized);
    void onDrawItem(HWND hwnd, const DRAWITEMSTRUCT *item);
    HBRUSH onCtlColorStatic(HWND hwnd, HDC dc, HWND control, int type);
    void onSettingChange(HWND hwnd, UINT action, LPCWSTR section);
    void onSysColorChange(HWND hwnd);
    void onDestroy(HWND hwnd);
    LRESULT onDpiChanged(HWND hwnd, UINT dpi, const RECT &suggested);
    BOOL onGetDpiScaledSize(HWND hwnd, UINT dpi, SIZE *size);

    void createControls();
    // Sizes the window, places the controls and fits their fonts, at m_dpi.
    void layOut();
    void loadIcons();
    void generate();
    void focusNextStop();

    HWND m_window = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::array<HWND, form::controls.size()> m_controls{};
    HWND m_lastFocus = nullptr;
    FontCache m_fonts;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    CodeView m_output;
};

} // namespace brevanta::windows
