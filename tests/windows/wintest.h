#pragma once

// The ground of the Windows tests: the real window, driven by real keyboard and
// mouse input through SendInput, its controls found by their object names, and
// what the user sees read back from the controls, the screen and the clipboard.

#include "expectations.h"
#include "mainwindow.h"
#include "text.h"

#include <windows.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wintest {

using brevanta::windows::utf16;
using brevanta::windows::utf8;
using brevanta::windows::windowText;
std::wstring className(HWND window);
// A window's rectangle in its parent's client coordinates.
RECT placeInParent(HWND window);

// The exit code of the WM_QUIT that the message loop has met, if any.
extern std::optional<int> quitCode;

// Runs the window's messages, as the program's loop does, until `done` holds;
// returns whether it does. Where it still does not after a long while, the
// machine has gone wrong: the test fails, saying what it waited for.
bool processUntil(HWND dialog, const std::function<bool()> &done, std::string_view what);
// Runs the window's messages until its queue holds none but timers': everything
// that the input sent before asked for has been done.
void settle(HWND dialog);

// Real input, as from the keyboard and the mouse.
void pressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void typeText(std::wstring_view text);
void clickAt(POINT screen, bool right = false);
// Turns the mouse wheel at a point of the screen by `notches`, down where positive.
void wheelAt(POINT screen, int notches);
// The centre of a control, on the screen.
POINT centreOf(HWND control);

// Right-clicks a control and picks the item of its context menu that a key
// chooses, as the user would with the mouse and then the keyboard.
void chooseFromContextMenu(HWND dialog, HWND control, WORD key);

std::wstring clipboardText();
void setClipboardText(std::wstring_view text);

// What the screen shows of a window: 32-bit pixels, row by row.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    [[nodiscard]] COLORREF at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
Image capture(HWND window);
// A white 32-bit surface in a memory DC of its own, to draw into and read back.
class Surface
{
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;
    [[nodiscard]] HDC dc() const { return m_dc; }
    // What has been drawn so far.
    [[nodiscard]] Image image() const;

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const COLORREF *m_pixels = nullptr;
};
// The smallest rectangle holding every pixel in which two images differ.
RECT inkBetween(const Image &before, const Image &after);
// The size of a text's ink when drawn on its own, with room on every side.
SIZE freeInk(std::wstring_view text, HFONT font);

// The class of the system's control that stands for each kind in the table.
std::wstring windowClassOf(const std::string &kind);

class WindowTest;

// The DPI the suite runs at: its Wine prefix's, which BREVANTA_DPI names (96
// where it names none), and a length of the table's at that DPI.
UINT suiteDpi();
int scaled(int value, UINT dpi = suiteDpi());

// A control where the table has it, its rectangle scaled to `dpi`: exact at
// whole multiples of 96 DPI, within a pixel between them.
void expectPlaceAt(HWND control, const expectations::Control &expected, UINT dpi);
// Every control where the table has it.
void expectControlsAt(const WindowTest &test, UINT dpi);
// The window's icons, big and small, as the title bar and the taskbar get them:
// the system's sizes at `dpi`.
void expectIconsAt(HWND window, UINT dpi);

class WindowTest : public testing::Test
{
public:
    // A control by its object name; fails the test if there is none.
    HWND control(const std::string &name) const;
    [[nodiscard]] HWND window() const { return m_window->hwnd(); }
    [[nodiscard]] const brevanta::windows::MainWindow &mainWindow() const { return *m_window; }

    bool processUntil(const std::function<bool()> &done, std::string_view what) const
    {
        return wintest::processUntil(window(), done, what);
    }
    void settle() const { wintest::settle(window()); }

    // Clicks into a text box and types, then checks that the text arrived. Call
    // these through ASSERT_NO_FATAL_FAILURE.
    void typeInto(const std::string &name, std::wstring_view text) const;
    // Clicks into a text box and pastes over its text.
    void pasteInto(const std::string &name, std::wstring_view text) const;
    // Picks a row of the action list from the keyboard.
    void pickAction(int index) const;
    void pickAction(const std::string &item) const
    {
        pickAction(expectations::table().itemIndex(item));
    }
    void clickControl(const std::string &name) const;
    // Enters a case's names, typed or pasted, then picks each of its items in
    // turn and clicks 一键生成 after each.
    void run(const expectations::Case &c, bool pasted = false) const;
    // The output box's text, as UTF-8, line ends and all.
    [[nodiscard]] std::string shownCode() const;
    // The exact code beside it.
    [[nodiscard]] const std::string &code() const { return m_window->codeView().code(); }

protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<brevanta::windows::MainWindow> m_window;
};

} // namespace wintest
