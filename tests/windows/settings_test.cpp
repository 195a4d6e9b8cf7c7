// The window when the system's settings change under it: its colours, its
// message font and its monitor's DPI.
//
// What Wine cannot show: Wine gives every window the system's DPI and draws
// every frame at it, so a window created on a monitor of another scale (sized at
// its own DPI once it exists), and the frame's size after a move between
// monitors, are not tested here. The messages that such a move sends are: the
// window answers them as Windows asks.
#include "wintest.h"

#include <cwchar>

using namespace wintest;
using expectations::table;

namespace {

// A colour as the captured pixels hold it.
COLORREF pixelOf(COLORREF colour)
{
    return RGB(GetBValue(colour), GetGValue(colour), GetRValue(colour));
}

// What Windows does for SPIF_SENDCHANGE and this Wine does not: tells every
// top-level window that the metrics changed.
void announceMetricsChange()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS,
                        reinterpret_cast<LPARAM>(L"WindowMetrics"), SMTO_ABORTIFHUNG, 2000,
                        &result);
}

class SystemSettings : public WindowTest
{
};

TEST_F(SystemSettings, outputBoxTakesTheSystemsNewColours)
{
    HWND output = control("编辑框3");
    capture(output);
    // A high-contrast theme's colours for text boxes, set as the system sets them.
    const INT elements[]{COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF before[]{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF contrast[]{RGB(0x00, 0x00, 0x30), RGB(0xff, 0xff, 0x00)};
    ASSERT_TRUE(SetSysColors(2, elements, contrast));
    settle();
    const Image image = capture(output);
    SetSysColors(2, elements, before);
    settle();
    // The empty box, away from its frame and scroll bar.
    EXPECT_EQ(image.at(image.width / 3, image.height / 2) & 0xffffff, pixelOf(contrast[0]));
}

TEST_F(SystemSettings, aNewMessageFontOfTheSameHeightIsTaken)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const NONCLIENTMETRICSW before = metrics;
    // Another face, of the same height.
    const wchar_t *face = std::wcscmp(metrics.lfMessageFont.lfFaceName, L"Tahoma") == 0
                              ? L"Noto Sans CJK SC"
                              : L"Tahoma";
    std::wcsncpy(metrics.lfMessageFont.lfFaceName, face, LF_FACESIZE - 1);
    ASSERT_TRUE(
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, SPIF_SENDCHANGE));
    announceMetricsChange();
    settle();
    LOGFONTW used{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control("编辑框3"), WM_GETFONT, 0, 0)),
               sizeof used, &used);
    std::vector<HFONT> inUse;
    for (const expectations::Control &c : table().controls) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control(c.name), WM_GETFONT, 0, 0));
        if (std::find(inUse.begin(), inUse.end(), font) == inUse.end()) {
            inUse.push_back(font);
        }
    }
    const std::size_t cached = mainWindow().fonts().size();
    SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof before,
                          const_cast<NONCLIENTMETRICSW *>(&before), SPIF_SENDCHANGE);
    announceMetricsChange();
    settle();
    EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(face));
    EXPECT_EQ(std::abs(used.lfHeight), std::abs(before.lfMessageFont.lfHeight));
    // The fonts tried while fitting, and the old face's, are gone.
    EXPECT_EQ(cached, inUse.size());
}

TEST_F(SystemSettings, aMoveToAMonitorAtTwiceTheDpiDoublesEverything)
{
    const UINT twice = 2 * suiteDpi();
    // Before the move, Windows asks for the window's size at the new DPI: its
    // client area at that DPI, inside the frame the system draws there.
    SIZE size{};
    ASSERT_TRUE(
        SendMessageW(window(), WM_GETDPISCALEDSIZE, twice, reinterpret_cast<LPARAM>(&size)));
    if (twice == 192) {
        EXPECT_EQ(size.cx, table().windowsOuterSize192[0]);
        EXPECT_EQ(size.cy, table().windowsOuterSize192[1]);
    }

    RECT outer{};
    GetWindowRect(window(), &outer);
    const RECT suggested{outer.left, outer.top, outer.left + size.cx, outer.top + size.cy};
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(twice, twice),
                 reinterpret_cast<LPARAM>(&suggested));
    settle();
    EXPECT_EQ(mainWindow().dpi(), twice);
    expectControlsAt(*this, twice);
    // The icons are the new DPI's, where the table has its sizes.
    if (table().windowsSmallIcon.contains(static_cast<int>(twice))) {
        ASSERT_NO_FATAL_FAILURE(expectIconsAt(window(), twice));
    }
}

TEST(FontCache, keepsOneFontForEachWholeDescriptionAndFreesTheUnused)
{
    brevanta::windows::FontCache cache;
    LOGFONTW tahoma{};
    tahoma.lfHeight = -12;
    std::wcsncpy(tahoma.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    LOGFONTW taller = tahoma;
    taller.lfHeight = -13;
    LOGFONTW other = tahoma;
    std::wcsncpy(other.lfFaceName, L"Noto Sans CJK SC", LF_FACESIZE - 1);

    HFONT first = cache.font(tahoma);
    HFONT second = cache.font(taller);
    HFONT third = cache.font(other);
    EXPECT_EQ(cache.font(tahoma), first);
    EXPECT_NE(third, first);
    EXPECT_EQ(cache.size(), 3u);

    const HFONT kept[]{second};
    cache.keepOnly(kept);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_FONT));
}

} // namespace
