/*
 * Drives a window through the system's input queue and reads back what it shows, so that tests can
 * compare the two. The input helpers only queue events; nothing reaches a window until
 * processUntil or settle runs this thread's messages, so a check of the window's state comes after
 * one of them. WindowTest builds on these helpers to click, type and paste into controls found by
 * name. Pixels come from capture for a window and from Surface for drawing off screen, both in
 * top-down 32-bit rows that inkBetween can compare. The quit code and the marker's flag are
 * globals that the message loop sets; SetUp clears the first and settle the second.
 */
#include "wintest.h"

#include <algorithm>
#include <cstdlib>

namespace wintest {

// Empty until runMessages takes a WM_QUIT off the queue, then that message's exit code.
std::optional<int> quitCode;

std::wstring className(HWND window)
{
    wchar_t name[64]{};
    return {name, static_cast<std::size_t>(GetClassNameW(window, name, 64))};
}

RECT placeInParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // Given exactly two points, MapWindowPoints treats them as one rectangle and keeps left below
    // right even in a mirrored parent. For a window without a parent the coordinates stay those of
    // the screen.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

namespace {

// The message that settle() posts, and whether it has come back.
const UINT settled = RegisterWindowMessageW(L"BrevantaTestSettled");
bool settledArrived = false;

// Empties the queue and returns without waiting. PeekMessageW hands out WM_QUIT like any other
// message, so the code is recorded and the messages behind it are still handled.
void runMessages(HWND dialog)
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
            continue;
        }
        // The marker is posted to the thread and has no window, so dispatching it would lose it.
        if (message.message == settled) {
            settledArrived = true;
            continue;
        }
        // IsDialogMessageW dispatches what it takes, so only the rest is dispatched here. The
        // window is checked again for each message because handling the one before may have
        // destroyed it; a null dialog gets plain dispatching.
        if (!IsWindow(dialog) || !IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// One call for the whole sequence: SendInput inserts its events in a row, so no other input can
// come between a modifier and its key.
void send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT key(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A mouse event at a point of the screen. Every event carries the position, so
// that none lands where the cursor was, whenever the display gets round to
// moving its pointer.
INPUT mouseAt(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary monitor, hence the minus one: at a
    // width of 1920, x = 0 gives 0 and x = 1919 gives 65535.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

} // namespace

// The condition is tested after the queue has been emptied, so one that already holds returns
// without a wait. Giving up records a test failure and returns false, which lets the caller stop
// with an ASSERT.
bool processUntil(HWND dialog, const std::function<bool()> &done, std::string_view what)
{
    // Woken by each message, and now and then for what changes without one (the
    // cursor, another process). The bound only ends a wait that would never end.
    constexpr int wakes = 6000;
    // With nothing arriving, 6000 waits of 10 ms make about a minute; messages end a wait early
    // and so use up the count sooner.
    for (int wake = 0; wake < wakes; ++wake) {
        runMessages(dialog);
        if (done()) {
            return true;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ADD_FAILURE() << "gave up waiting for " << what;
    return false;
}

void settle(HWND dialog)
{
    // Timers, such as the caret's and a button's hover tracking, never stop and
    // do not count. A message posted now comes after everything that the window
    // has been sent or posted before it, and input goes to the queue as it is
    // sent: once the marker has come and nothing else is queued, all is done.
    constexpr UINT counted = QS_ALLINPUT & ~QS_TIMER;
    // Cleared before posting, so that a marker from an earlier call cannot end this wait.
    settledArrived = false;
    PostThreadMessageW(GetCurrentThreadId(), settled, 0, 0);
    // The high word of GetQueueStatus tells what is in the queue now, the low word what was added
    // since the last call. If handling the marker's predecessors queued more, the condition fails
    // and the loop takes another turn.
    processUntil(
        dialog, [] { return settledArrived && HIWORD(GetQueueStatus(counted)) == 0; },
        "the window's messages to be handled");
}

// Modifiers go down in the order given and come up in reverse: A with Ctrl is Ctrl down, A down, A
// up, Ctrl up.
void pressKey(WORD virtualKey, std::initializer_list<WORD> modifiers)
{
    std::vector<INPUT> inputs;
    for (const WORD modifier : modifiers) {
        inputs.push_back(key(modifier, false));
    }
    inputs.push_back(key(virtualKey, false));
    inputs.push_back(key(virtualKey, true));
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        inputs.push_back(key(*it, true));
    }
    send(inputs);
}

// Sends UTF-16 units instead of virtual keys, so the keyboard layout does not matter. Each unit is
// a press and a release: three units make six events, and a surrogate pair goes as its two units
// in turn.
void typeText(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(unit);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    send(inputs);
}

void clickAt(POINT screen, bool right)
{
    send({mouseAt(screen, 0), mouseAt(screen, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
          mouseAt(screen, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)});
}

void wheelAt(POINT screen, int notches)
{
    INPUT wheel = mouseAt(screen, MOUSEEVENTF_WHEEL);
    // Windows counts a turn towards the user as negative, so positive notches scroll down: 3
    // becomes -360, stored in the unsigned field by wrapping.
    wheel.mi.mouseData = static_cast<DWORD>(-notches * WHEEL_DELTA);
    send({mouseAt(screen, 0), wheel});
}

void chooseFromContextMenu(HWND dialog, HWND control, WORD key)
{
    // The menu opens as the right button comes up and takes the next input in
    // the queue, the key, in its own loop until it closes.
    clickAt(centreOf(control), true);
    // Queued before any message is handled. Settling between the click and the key would enter the
    // menu's loop with no key to close it.
    pressKey(key);
    settle(dialog);
}

POINT centreOf(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Returns an empty string when the clipboard cannot be opened or holds no text. The handle stays
// the clipboard's, so it is unlocked but not freed, and the text is copied before closing.
std::wstring clipboardText()
{
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    return text;
}

void setClipboardText(std::wstring_view text)
{
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *chars = static_cast<wchar_t *>(GlobalLock(data));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = L'\0';
    GlobalUnlock(data);
    OpenClipboard(nullptr);
    EmptyClipboard();
    // Once the clipboard has taken the block, the system owns it; it must not be freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

Image capture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect{};
    GetWindowRect(window, &rect);
    Image image;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    // From the window's own drawing surface: what reaches the screen may lag.
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // A negative height puts the top row first, so that pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The bitmap keeps blue in the lowest byte, where a COLORREF has red. The values are copied
    // raw, so a comparison with a system colour must swap the two.
    const auto *pixels = static_cast<const COLORREF *>(bits);
    image.pixels.assign(pixels, pixels + static_cast<std::ptrdiff_t>(image.width) * image.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return image;
}

// Finds the smallest rectangle holding every differing pixel, its right and bottom edges
// exclusive: a single difference at (5, 7) gives {5, 7, 6, 8}. Both images need the same size.
// Without a difference, right stays -1 and the result is an empty rectangle.
RECT inkBetween(const Image &before, const Image &after)
{
    RECT ink{after.width, after.height, -1, -1};
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (before.at(x, y) != after.at(x, y)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    return ink.right < 0 ? RECT{} : ink;
}

Surface::Surface(int width, int height)
    : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr))
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pixels = static_cast<const COLORREF *>(bits);
    // The context's first bitmap is kept so that the destructor can put it back; a bitmap still
    // selected into a context cannot be deleted.
    m_old = SelectObject(m_dc, m_bitmap);
    const RECT all{0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

Surface::~Surface()
{
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

// Copies the pixels, so later drawing does not change an image already taken and the image may
// outlive the surface.
Image Surface::image() const
{
    GdiFlush();
    Image drawn{m_width, m_height, {}};
    drawn.pixels.assign(m_pixels, m_pixels + static_cast<std::ptrdiff_t>(m_width) * m_height);
    return drawn;
}

// Measures the pixels the text really marks, which can differ from its nominal extent through
// overhang or blank space.
SIZE freeInk(std::wstring_view text, HFONT font)
{
    SIZE extent{};
    {
        const Surface probe(1, 1);
        const HGDIOBJ old = SelectObject(probe.dc(), font);
        GetTextExtentPoint32W(probe.dc(), text.data(), static_cast<int>(text.size()), &extent);
        SelectObject(probe.dc(), old);
    }
    // Leaves two line heights free on every side for overhanging strokes: an extent of 50 by 16
    // gives a surface of 114 by 64 with the text at (32, 32).
    const Surface surface(extent.cx + 4 * extent.cy, 4 * extent.cy);
    const Image blank = surface.image();
    const HGDIOBJ old = SelectObject(surface.dc(), font);
    SetBkMode(surface.dc(), TRANSPARENT);
    TextOutW(surface.dc(), 2 * extent.cy, 2 * extent.cy, text.data(),
             static_cast<int>(text.size()));
    const Image drawn = surface.image();
    SelectObject(surface.dc(), old);
    const RECT ink = inkBetween(blank, drawn);
    return {ink.right - ink.left, ink.bottom - ink.top};
}

void WindowTest::SetUp()
{
    quitCode.reset();
    m_window = brevanta::windows::MainWindow::create(GetModuleHandleW(nullptr));
    ASSERT_NE(m_window, nullptr);
    ShowWindow(window(), SW_SHOWNORMAL);
    SetForegroundWindow(window());
    // Queued keys go to the foreground window, so no test may start before this holds; a fatal
    // failure here keeps the test's body from running.
    ASSERT_TRUE(processUntil([this] { return GetForegroundWindow() == window(); },
                             "the window to come to the front"));
    settle();
}

void WindowTest::TearDown()
{
    m_window.reset();
    // The window is gone, so no dialog is passed. Messages left by its destruction are handled
    // here and do not reach the next test.
    wintest::settle(nullptr);
}

UINT suiteDpi()
{
    const wchar_t *asked = _wgetenv(L"BREVANTA_DPI");
    return asked != nullptr ? static_cast<UINT>(_wtoi(asked)) : 96u;
}

// Scales from 96 DPI, rounding to the nearest pixel: 15 at 120 DPI is 18.75 and becomes 19.
int scaled(int value, UINT dpi)
{
    return MulDiv(value, static_cast<int>(dpi), 96);
}

void expectPlaceAt(HWND control, const expectations::Control &expected, UINT dpi)
{
    // Whole multiples of 96 scale without rounding and must match exactly; at others, such as 144,
    // each edge may be one pixel off.
    const int slack = dpi % 96 == 0 ? 0 : 1;
    const RECT place = placeInParent(control);
    EXPECT_NEAR(place.left, scaled(expected.left(), dpi), slack) << expected.name;
    EXPECT_NEAR(place.top, scaled(expected.top(), dpi), slack) << expected.name;
    EXPECT_NEAR(place.right, scaled(expected.right(), dpi), slack) << expected.name;
    EXPECT_NEAR(place.bottom, scaled(expected.bottom(), dpi), slack) << expected.name;
}

void expectControlsAt(const WindowTest &test, UINT dpi)
{
    for (const expectations::Control &expected : expectations::table().controls) {
        expectPlaceAt(test.control(expected.name), expected, dpi);
    }
}

void expectIconsAt(HWND window, UINT dpi)
{
    const expectations::Table &table = expectations::table();
    const auto dpiKey = static_cast<int>(dpi);
    ASSERT_TRUE(table.windowsSmallIcon.contains(dpiKey)) << "no icon sizes for " << dpi << " DPI";
    for (const auto &[which, width] : {std::pair{ICON_BIG, table.windowsBigIcon.at(dpiKey)},
                                       std::pair{ICON_SMALL, table.windowsSmallIcon.at(dpiKey)}}) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        // GetIconInfo creates two bitmaps that the caller must delete, while the icon itself stays
        // the window's.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, width) << (which == ICON_BIG ? "big" : "small") << " icon";
        EXPECT_EQ(colour.bmBitsPixel, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

std::wstring windowClassOf(const std::string &kind)
{
    if (kind == "textBox" || kind == "output") {
        return L"Edit";
    }
    if (kind == "dropDownList") {
        return L"ComboBox";
    }
    if (kind == "pushButton") {
        return L"Button";
    }
    return L"Static";
}

HWND WindowTest::control(const std::string &name) const
{
    // A missing control is recorded as a failure, but the test goes on and the caller receives
    // null.
    HWND found = m_window->control(name);
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

void WindowTest::clickControl(const std::string &name) const
{
    clickAt(centreOf(control(name)));
    settle();
}

void WindowTest::typeInto(const std::string &name, std::wstring_view text) const
{
    HWND edit = control(name);
    clickAt(centreOf(edit));
    settle();
    // Keys go to whatever has the focus, so this stops before the text can land in another
    // control.
    ASSERT_EQ(GetFocus(), edit) << name;
    pressKey('A', {VK_CONTROL});
    pressKey(VK_DELETE);
    typeText(text);
    ASSERT_TRUE(processUntil([&] { return windowText(edit) == text; }, "the typed text"))
        << name << " shows " << utf8(windowText(edit));
}

void WindowTest::pasteInto(const std::string &name, std::wstring_view text) const
{
    HWND edit = control(name);
    setClipboardText(text);
    clickAt(centreOf(edit));
    settle();
    ASSERT_EQ(GetFocus(), edit) << name;
    // Selecting everything first makes the paste replace the old text.
    pressKey('A', {VK_CONTROL});
    pressKey('V', {VK_CONTROL});
    ASSERT_TRUE(processUntil([&] { return windowText(edit) == text; }, "the pasted text"))
        << name << " shows " << windowText(edit).size() << " characters";
}

void WindowTest::run(const expectations::Case &c, bool pasted) const
{
    for (const auto &[edit, text] :
         {std::pair{"编辑框1", &c.button}, std::pair{"编辑框2", &c.function},
          std::pair{"编辑框4", &c.scene}}) {
        // An empty text goes through typeInto even when pasting, since that clears the box with
        // the Delete key.
        if (pasted && !text->empty()) {
            ASSERT_NO_FATAL_FAILURE(pasteInto(edit, utf16(*text)));
        } else {
            ASSERT_NO_FATAL_FAILURE(typeInto(edit, utf16(*text)));
        }
    }
    for (const std::string &item : c.items) {
        ASSERT_NO_FATAL_FAILURE(pickAction(item));
        clickControl("按钮1");
    }
}

void WindowTest::pickAction(int index) const
{
    HWND list = control("组合框1");
    SetFocus(list);
    // Home selects the first item whatever was selected before, so index Down presses reach the
    // wanted one: 0 needs none, 3 needs three.
    pressKey(VK_HOME);
    for (int i = 0; i < index; ++i) {
        pressKey(VK_DOWN);
    }
    ASSERT_TRUE(processUntil([&] { return SendMessageW(list, CB_GETCURSEL, 0, 0) == index; },
                             "the item picked"));
    settle();
}

std::string WindowTest::shownCode() const
{
    return utf8(windowText(control("编辑框3")));
}

} // namespace wintest
