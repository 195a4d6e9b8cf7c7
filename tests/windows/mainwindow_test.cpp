// The Windows window, driven as a user drives it: SendInput for the keyboard and
// the mouse, the clipboard for copying, the screen for what shows. Every expected
// control, text and code comes from the table of expectations.
#include "notesink.h"
#include "wintest.h"

#include <commctrl.h>
#include <objbase.h>
// Defines the interface identifiers that oleacc.h declares.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initguid.h>
#include <oleacc.h>
#include <string>
#include <string_view>
#include <tuple>

using namespace wintest;
using expectations::table;

namespace {

std::string caseName(const testing::TestParamInfo<expectations::Case> &info)
{
    return info.param.name;
}

std::string controlName(const testing::TestParamInfo<expectations::Control> &info)
{
    // GoogleTest takes ASCII names only: the control's place in the form.
    const auto &controls = table().controls;
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [&](const auto &c) { return c.name == info.param.name; });
    return "control" + std::to_string(at - controls.begin());
}

// The lines of a code, without their CR LF.
std::vector<std::string> codeLines(const std::string &code)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = code.find("\r\n"); end != std::string::npos;
         end = code.find("\r\n", start)) {
        lines.push_back(code.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(code.substr(start));
    return lines;
}

// What a control shows as its text at start.
std::string startText(const expectations::Control &control)
{
    if (control.kind == "dropDownList") {
        return table().listItems.front();
    }
    std::string text = control.text;
    for (const std::string &line : control.lines) {
        text += line + "\r\n";
    }
    return text;
}

class Defaults : public WindowTest, public testing::WithParamInterface<expectations::Control>
{
};

TEST_P(Defaults, controlHasItsClassPlaceTextAndTabStop)
{
    const expectations::Control &expected = GetParam();
    HWND control = WindowTest::control(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), window());
    EXPECT_EQ(className(control), windowClassOf(expected.kind));
    expectPlaceAt(control, expected, suiteDpi());
    EXPECT_EQ(utf8(windowText(control)), startText(expected));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0, expected.tabStop);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, Defaults, testing::ValuesIn(table().controls), controlName);

// What the window draws for a control when asked to draw it into a white
// surface `margin` pixels larger on every side than the control: what it would
// draw beyond the control's edges, which the screen cuts off, shows there.
Image drawnFor(HWND window, HWND field, UINT type, int margin)
{
    RECT area{};
    GetClientRect(field, &area);
    const Surface surface(area.right + 2 * margin, area.bottom + 2 * margin);
    DRAWITEMSTRUCT item{};
    item.CtlType = type;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(field));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = field;
    item.hDC = surface.dc();
    item.rcItem = {margin, margin, margin + area.right, margin + area.bottom};
    SendMessageW(window, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return surface.image();
}

// Every label and button shows its whole text: its ink on the screen is as large
// as the same text's drawn on its own.
void expectTextsFit(const WindowTest &test)
{
    SetFocus(test.control("编辑框3"));
    test.settle();
    for (const expectations::Control &expected : table().controls) {
        if (expected.kind != "label" && expected.kind != "pushButton") {
            continue;
        }
        HWND shown = test.control(expected.name);
        const std::wstring text = windowText(shown);
        const Image withText = capture(shown);
        SetWindowTextW(shown, L"");
        const Image blank = capture(shown);
        SetWindowTextW(shown, text.c_str());
        const RECT ink = inkBetween(blank, withText);
        const SIZE whole =
            freeInk(text, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
        EXPECT_GT(ink.right, ink.left) << expected.name << " shows no text";
        EXPECT_EQ(ink.right - ink.left, whole.cx) << expected.name;
        EXPECT_EQ(ink.bottom - ink.top, whole.cy) << expected.name;
    }
}

// All the lines of the usage notes show in the label's height: the credit line
// last, below two empty lines, whole and indented by its leading spaces.
void expectNotesShowEveryLine(HWND notes, UINT dpi)
{
    const expectations::Control &expected = table().control("标签5");
    const auto scaled = [dpi](int value) { return MulDiv(value, static_cast<int>(dpi), 96); };
    const int height = scaled(expected.height());
    const auto count = static_cast<int>(expected.lines.size());
    const Image image = capture(notes);
    const COLORREF background = image.at(0, 0);
    const notesink::Layout ink = notesink::layout(
        image.width, image.height, [&](int x, int y) { return image.at(x, y) != background; });
    ASSERT_TRUE(ink.inked);
    ASSERT_TRUE(ink.creditApart) << "the credit line runs into the notes above it";
    EXPECT_GE(ink.creditTop - ink.lastAboveCredit - 1, scaled(20)) << "two empty lines above";
    EXPECT_GT(ink.creditTop, height * (count - 2) / count);
    EXPECT_LT(ink.creditBottom, height);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(notes, WM_GETFONT, 0, 0));
    const std::wstring credit = utf16(expected.lines.back());
    const std::size_t spaces = credit.find_first_not_of(L' ');
    EXPECT_NEAR(ink.creditBottom - ink.creditTop + 1, freeInk(credit.substr(spaces), font).cy, 1);
    EXPECT_GE(ink.creditLeft,
              freeInk(std::wstring(spaces, L' ') + L"B", font).cx - freeInk(L"B", font).cx);
    // The four lines of instructions fill the rows above.
    EXPECT_LT(ink.firstRow, height / count);
    EXPECT_GE(ink.lastAboveCredit, height * 3 / count);
    // No glyph reaches beyond the box, where the screen would cut it: drawn
    // with room around the box, every pixel outside it stays blank. A pixel
    // counts where a channel differs by an eighth of its range.
    const int margin = scaled(4);
    const Image free = drawnFor(GetParent(notes), notes, ODT_STATIC, margin);
    int beyond = 0;
    for (int y = 0; y < free.height; ++y) {
        for (int x = 0; x < free.width; ++x) {
            const bool inside =
                x >= margin && x < free.width - margin && y >= margin && y < free.height - margin;
            const COLORREF pixel = free.at(x, y);
            if (!inside &&
                std::min({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 256 - 32) {
                ++beyond;
            }
        }
    }
    EXPECT_EQ(beyond, 0) << "pixels of the notes' text beyond their box";
}

class Window : public WindowTest
{
};

TEST_F(Window, hasItsCaptionSizePlaceAndIcon)
{
    const UINT dpi = suiteDpi();
    ASSERT_EQ(mainWindow().dpi(), dpi);
    EXPECT_EQ(utf8(windowText(window())), table().caption);
    const int slack = dpi % 96 == 0 ? 0 : 1;
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_NEAR(client.right, scaled(table().clientWidth), slack);
    EXPECT_NEAR(client.bottom, scaled(table().clientHeight), slack);
    RECT outer{};
    GetWindowRect(window(), &outer);
    EXPECT_NEAR(outer.left, scaled(table().x), slack);
    EXPECT_NEAR(outer.top, scaled(table().y), slack);
    if (dpi == 96) {
        EXPECT_EQ(outer.right - outer.left, table().windowsOuterSize96[0]);
        EXPECT_EQ(outer.bottom - outer.top, table().windowsOuterSize96[1]);
    } else if (dpi == 192) {
        EXPECT_EQ(outer.right - outer.left, table().windowsOuterSize192[0]);
        EXPECT_EQ(outer.bottom - outer.top, table().windowsOuterSize192[1]);
    }

    const LONG style = GetWindowLongW(window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    ASSERT_NO_FATAL_FAILURE(expectIconsAt(window(), dpi));
}

TEST_F(Window, listOffersThePlaceholderAndTheSixActions)
{
    HWND list = control("组合框1");
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    std::vector<std::string> items;
    for (int i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)),
                          L'\0');
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(utf8(item));
    }
    EXPECT_EQ(items, table().listItems);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(Window, outputBoxIsReadOnlyCentredScrollingAndUnlimited)
{
    HWND output = control("编辑框3");
    const LONG style = GetWindowLongW(output, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_CENTER);
    EXPECT_TRUE(style & WS_VSCROLL);
    // No length limit, here or in the name boxes.
    EXPECT_GE(static_cast<DWORD>(SendMessageW(output, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
    for (const char *name : {"编辑框1", "编辑框2", "编辑框4"}) {
        EXPECT_GE(SendMessageW(control(name), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << name;
    }
}

TEST_F(Window, everyLabelAndButtonTextFitsItsControl)
{
    expectTextsFit(*this);
}

TEST_F(Window, usageNotesShowAllTheirLines)
{
    ASSERT_NO_FATAL_FAILURE(expectNotesShowEveryLine(control("标签5"), suiteDpi()));
}

// Owner-drawing paints the notes, and nothing else that asks for it: a drawing
// for another control's id leaves its surface as it was.
TEST_F(Window, drawsTheNotesAndNoOtherControl)
{
    const auto staysWhite = [this](HWND field, UINT type) {
        const Image drawn = drawnFor(window(), field, type, 0);
        return std::all_of(drawn.pixels.begin(), drawn.pixels.end(),
                           [](COLORREF pixel) { return (pixel & 0xffffff) == 0xffffff; });
    };
    EXPECT_TRUE(staysWhite(control("按钮1"), ODT_BUTTON));
    EXPECT_TRUE(staysWhite(control("标签1"), ODT_STATIC));
    EXPECT_FALSE(staysWhite(control("标签5"), ODT_STATIC));
}

TEST_F(Window, outputBoxKeepsTheMessageFont)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW used{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control("编辑框3"), WM_GETFONT, 0, 0)),
               sizeof used, &used);
    EXPECT_EQ(std::abs(used.lfHeight), std::abs(metrics.lfMessageFont.lfHeight));
    EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
    // It grows with the DPI: no font is left at its 96 DPI size.
    EXPECT_GE(std::abs(used.lfHeight), scaled(10));
}

TEST_F(Window, noTextIsDrawnBelowTheSmallestSize)
{
    for (const expectations::Control &expected : table().controls) {
        LOGFONTW used{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(expected.name), WM_GETFONT, 0, 0)),
                   sizeof used, &used);
        EXPECT_GE(std::abs(used.lfHeight), scaled(table().smallestTextPixels)) << expected.name;
    }
}

// The name of the control that has the focus, or "?".
std::string focusedName(const WindowTest &test)
{
    for (const expectations::Control &control : table().controls) {
        if (test.control(control.name) == GetFocus()) {
            return control.name;
        }
    }
    return "?";
}

TEST_F(Window, tabVisitsTheStopsInOrder)
{
    const std::vector<std::string> &stops = table().tabOrder;
    clickControl(stops.front());
    std::vector<std::string> visited{focusedName(*this)};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        pressKey(VK_TAB);
        settle();
        visited.push_back(focusedName(*this));
    }
    std::vector<std::string> expected = stops;
    expected.push_back(stops.front());
    EXPECT_EQ(visited, expected);
}

class EnterKey : public WindowTest, public testing::WithParamInterface<expectations::Control>
{
};

TEST_P(EnterKey, movesOnAsTheRuleSays)
{
    const expectations::Control &expected = GetParam();
    const std::vector<std::string> &stops = table().tabOrder;
    const auto at = std::find(stops.begin(), stops.end(), expected.name);
    const std::string after = at + 1 == stops.end() ? stops.front() : *(at + 1);
    ASSERT_NO_FATAL_FAILURE(run(table().find("start")));
    const std::string before = code();
    SetFocus(control(expected.name));
    settle();
    ASSERT_EQ(focusedName(*this), expected.name);
    pressKey(VK_RETURN);
    settle();
    EXPECT_EQ(focusedName(*this), after);
    // The list stays closed, and nothing is generated.
    EXPECT_FALSE(SendMessageW(control("组合框1"), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(code(), before);
}

// The table's controls that a rule applies to, as parameters.
std::vector<expectations::Control> controlsWhere(bool (*applies)(const expectations::Control &))
{
    std::vector<expectations::Control> rows;
    std::copy_if(table().controls.begin(), table().controls.end(), std::back_inserter(rows),
                 applies);
    return rows;
}

// Where Enter does nothing (the output box), the control ignores it anyway.
std::vector<expectations::Control> enterRows()
{
    return controlsWhere([](const expectations::Control &c) { return c.enter == "next"; });
}

INSTANTIATE_TEST_SUITE_P(EachControl, EnterKey, testing::ValuesIn(enterRows()), controlName);

class CtrlA : public WindowTest, public testing::WithParamInterface<expectations::Control>
{
};

TEST_P(CtrlA, selectsTheWholeTextAsTheRuleSays)
{
    const expectations::Control &expected = GetParam();
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(run(start));
    HWND control = WindowTest::control(expected.name);
    clickControl(expected.name);
    // Nothing selected before the key, the caret at the start.
    SendMessageW(control, EM_SETSEL, 0, 0);
    setClipboardText(L"");
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()), start.textIn(expected.name)) << expected.name;
}

std::vector<expectations::Control> ctrlARows()
{
    return controlsWhere([](const expectations::Control &c) { return c.ctrlA == "selectsAll"; });
}

INSTANTIATE_TEST_SUITE_P(EachControl, CtrlA, testing::ValuesIn(ctrlARows()), controlName);

TEST_F(Window, escapeKeepsTheWindowOpen)
{
    ASSERT_NO_FATAL_FAILURE(typeInto("编辑框1", L"btn"));
    pressKey(VK_ESCAPE);
    settle();
    clickControl("编辑框3");
    pressKey(VK_ESCAPE);
    settle();
    EXPECT_TRUE(IsWindow(window()));
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(windowText(control("编辑框1")), L"btn");
}

class Generates : public WindowTest, public testing::WithParamInterface<expectations::Case>
{
};

TEST_P(Generates, theCodeByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(run(GetParam()));
    EXPECT_EQ(shownCode(), GetParam().code);
    EXPECT_EQ(code(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(EachAction, Generates, testing::ValuesIn(table().actions), caseName);

INSTANTIATE_TEST_SUITE_P(SharedCases, Generates, testing::ValuesIn(table().windowCases), caseName);

TEST_F(Window, pickingAloneChangesNothing)
{
    for (int row = 0; row < static_cast<int>(table().listItems.size()); ++row) {
        ASSERT_NO_FATAL_FAILURE(pickAction(row));
    }
    EXPECT_EQ(shownCode(), "");
    EXPECT_EQ(code(), "");
}

TEST_F(Window, copyingGivesTheExactCode)
{
    const expectations::Case &c = table().find("appendsOnePerClick");
    ASSERT_NO_FATAL_FAILURE(run(c));

    setClipboardText(L"not copied");
    clickControl("编辑框3");
    EXPECT_EQ(GetFocus(), control("编辑框3"));
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()), c.code);

    // The output box's own context menu: Select All, then Copy.
    setClipboardText(L"not copied");
    clickControl("编辑框3");
    chooseFromContextMenu(window(), control("编辑框3"), 'A');
    chooseFromContextMenu(window(), control("编辑框3"), 'C');
    EXPECT_EQ(utf8(clipboardText()), c.code);

    // Part of it: the second line and the first of the next, from the keyboard.
    pressKey(VK_HOME, {VK_CONTROL});
    pressKey(VK_DOWN);
    pressKey(VK_HOME);
    pressKey(VK_DOWN, {VK_SHIFT});
    pressKey(VK_END, {VK_SHIFT});
    pressKey('C', {VK_CONTROL});
    settle();
    const std::vector<std::string> lines = codeLines(c.code);
    EXPECT_EQ(utf8(clipboardText()), lines.at(1) + "\r\n" + lines.at(2));
}

TEST_F(Window, longPastedNameGoesThroughWhole)
{
    const expectations::LongLineCopy &part = table().longLineCopy;
    const expectations::Case &c = table().find(part.caseName);
    ASSERT_NO_FATAL_FAILURE(run(c, true));
    EXPECT_TRUE(code() == c.code);
    // Shown whole, in pieces.
    const std::wstring name = utf16(c.button);
    EXPECT_GT(static_cast<std::size_t>(GetWindowTextLengthW(control("编辑框3"))), name.size());

    setClipboardText(L"not copied");
    clickControl("编辑框3");
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_TRUE(utf8(clipboardText()) == c.code) << clipboardText().size();

    // Part of what is shown, across a break that the box added.
    SendMessageW(control("编辑框3"), EM_SETSEL, part.from,
                 static_cast<LPARAM>(part.from + part.length));
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_TRUE(utf8(clipboardText()) == part.copied) << clipboardText().size();
}

// Whether the output box shows a line of its text.
bool shows(HWND output, int line)
{
    RECT view{};
    SendMessageW(output, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
    const auto index = static_cast<WPARAM>(SendMessageW(output, EM_LINEINDEX, line, 0));
    const auto position = static_cast<DWORD>(SendMessageW(output, EM_POSFROMCHAR, index, 0));
    const int top = static_cast<short>(HIWORD(position));
    return position != 0xFFFFFFFF && top >= view.top && top < view.bottom;
}

TEST_F(Window, newestSnippetIsInView)
{
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(run(start));
    HWND output = control("编辑框3");
    const auto lines = static_cast<int>(codeLines(start.code).size()) - 1;
    for (int click = 2; click <= 10; ++click) {
        clickControl("按钮1");
        // This click's snippet: its first line and its last.
        EXPECT_TRUE(shows(output, lines * (click - 1))) << click;
        EXPECT_TRUE(shows(output, lines * click - 1)) << click;
    }
    EXPECT_FALSE(shows(output, 0));
}

TEST_F(Window, newestSnippetEndsAtTheBottom)
{
    const expectations::NewestSnippet &newest = table().newestSnippet;
    ASSERT_NO_FATAL_FAILURE(run(table().find(newest.action)));
    for (int click = 1; click < newest.clicks; ++click) {
        clickControl("按钮1");
    }
    HWND output = control("编辑框3");
    // Where a line's first character is drawn; the empty line after the code has
    // none, but comes one line below the last.
    const auto topOf = [output](int line) {
        const auto index = static_cast<WPARAM>(SendMessageW(output, EM_LINEINDEX, line, 0));
        return static_cast<int>(static_cast<short>(
            HIWORD(static_cast<DWORD>(SendMessageW(output, EM_POSFROMCHAR, index, 0)))));
    };
    const int last = newest.lastShownLine;
    const int lineHeight = topOf(last) - topOf(last - 1);
    RECT view{};
    SendMessageW(output, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
    EXPECT_GE(topOf(last), view.top);
    EXPECT_LE(topOf(last) + lineHeight, view.bottom) << "the newest snippet's last line is cut";
    EXPECT_GT(topOf(last) + 2 * lineHeight, view.bottom) << "the line after the code is shown";
}

TEST_F(Window, newestSnippetTallerThanTheBoxShowsItsFirstLine)
{
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(run(start));
    ASSERT_NO_FATAL_FAILURE(run(table().find("longName"), true));
    // The newest snippet starts on the line after the first snippet's.
    const auto first = static_cast<int>(codeLines(start.code).size()) - 1;
    EXPECT_EQ(SendMessageW(control("编辑框3"), EM_GETFIRSTVISIBLELINE, 0, 0), first);
}

TEST_F(Window, selectionSurvivesNewSnippets)
{
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(run(start));
    clickControl("编辑框3");
    pressKey('A', {VK_CONTROL});
    settle();
    ASSERT_NO_FATAL_FAILURE(pickAction(table().find("pause").items.front()));
    clickControl("按钮1");
    clickControl("按钮1");
    // Copied without clicking into the box, which would move the selection.
    setClipboardText(L"not copied");
    SendMessageW(control("编辑框3"), WM_COPY, 0, 0);
    EXPECT_EQ(utf8(clipboardText()), start.code);
}

// An author who has scrolled up to copy an older snippet, and clicks with the
// placeholder picked: the box is not touched, its scroll, selection and caret
// stay where they were.
TEST_F(Window, placeholderClickLeavesTheBoxAsItWas)
{
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(run(start));
    for (int click = 0; click < 9; ++click) {
        clickControl("按钮1");
    }
    HWND output = control("编辑框3");
    clickControl("编辑框3");
    pressKey(VK_HOME, {VK_CONTROL});
    pressKey(VK_DOWN);
    pressKey(VK_DOWN, {VK_SHIFT});
    pressKey(VK_END, {VK_SHIFT});
    // Down a little with the wheel, the selection still in view at the top.
    wheelAt(centreOf(output), 1);
    settle();
    const auto state = [output] {
        DWORD from = 0;
        DWORD to = 0;
        SendMessageW(output, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        const auto first = static_cast<int>(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0));
        return std::tuple{first, from, to};
    };
    const auto before = state();
    ASSERT_GT(std::get<0>(before), 0);
    ASSERT_LT(std::get<1>(before), std::get<2>(before));
    const std::string code = shownCode();

    ASSERT_NO_FATAL_FAILURE(pickAction(table().listItems.front()));
    clickControl("按钮1");
    settle();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(shownCode(), code);
}

TEST_F(Window, keyboardAloneGeneratesAndExits)
{
    const expectations::Case &start = table().find("start");
    ASSERT_NO_FATAL_FAILURE(typeInto("编辑框1", utf16(start.button)));
    pressKey(VK_TAB);
    typeText(utf16(start.function));
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    for (int i = 0; i < table().itemIndex(start.items.front()); ++i) {
        pressKey(VK_DOWN);
    }
    pressKey(VK_DOWN);
    pressKey(VK_UP);
    pressKey(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), control("按钮1"));
    pressKey(VK_SPACE);
    settle();
    EXPECT_EQ(shownCode(), start.code);

    pressKey(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), control("按钮2"));
    HWND handle = window();
    pressKey(VK_SPACE);
    EXPECT_TRUE(processUntil([] { return quitCode.has_value(); }, "the message loop's end"));
    EXPECT_EQ(quitCode, 0);
    EXPECT_FALSE(IsWindow(handle));
}

// A control's client area, as a screen reader gets it; null where none.
IAccessible *accessibleOf(HWND control)
{
    IAccessible *accessible = nullptr;
    if (AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void **>(&accessible)) != S_OK) {
        return nullptr;
    }
    return accessible;
}

TEST_F(Window, screenReadersNameAndDescribeEveryField)
{
    // A property of a control's client area, as a screen reader reads it.
    using Property = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR *);
    const auto read = [](HWND field, Property property) {
        std::string result;
        IAccessible *accessible = accessibleOf(field);
        if (accessible == nullptr) {
            return result;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if ((accessible->*property)(self, &text) == S_OK && text != nullptr) {
            result = utf8(text);
        }
        SysFreeString(text);
        accessible->Release();
        return result;
    };
    for (const expectations::Control &expected : table().controls) {
        if (!expected.accessibleName.empty()) {
            EXPECT_EQ(read(control(expected.name), &IAccessible::get_accName),
                      expected.accessibleName)
                << expected.name;
        }
        EXPECT_EQ(read(control(expected.name), &IAccessible::get_accDescription),
                  expected.description)
            << expected.name;
    }
}

// COM's rule of identity: whichever of its interfaces a screen reader asks, an
// object answers the question for IUnknown with one and the same pointer.
TEST_F(Window, everyFieldsAccessibleObjectIsOneObject)
{
    const IID interfaces[] = {IID_IUnknown,     IID_IDispatch,  IID_IAccessible,
                              IID_IEnumVARIANT, IID_IOleWindow, IID_IServiceProvider};
    for (const expectations::Control &expected : table().controls) {
        IAccessible *accessible = accessibleOf(control(expected.name));
        ASSERT_NE(accessible, nullptr) << expected.name;
        IUnknown *identity = nullptr;
        ASSERT_EQ(accessible->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)),
                  S_OK);
        int given = 0;
        for (const IID &iid : interfaces) {
            IUnknown *asked = nullptr;
            if (accessible->QueryInterface(iid, reinterpret_cast<void **>(&asked)) != S_OK) {
                continue;
            }
            ++given;
            IUnknown *back = nullptr;
            ASSERT_EQ(asked->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&back)), S_OK);
            EXPECT_EQ(back, identity) << expected.name << ": interface " << given;
            back->Release();
            asked->Release();
        }
        EXPECT_GE(given, 3) << expected.name;
        identity->Release();
        accessible->Release();
    }
}

// The program as a process, closed by each way out.
std::wstring program;

struct Process
{
    PROCESS_INFORMATION info{};
    HWND window = nullptr;

    Process()
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &info)) {
            ADD_FAILURE() << "cannot start " << utf8(program) << ": error " << GetLastError();
            return;
        }
        processUntil(
            nullptr,
            [this] {
                window = FindWindowW(L"BrevantaMainWindow", utf16(table().caption).c_str());
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                return window != nullptr && owner == info.dwProcessId && IsWindowVisible(window);
            },
            "the program's window");
        EXPECT_NE(window, nullptr) << "no window appeared";
    }
    ~Process()
    {
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info.hProcess, 99);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    [[nodiscard]] HWND child(const std::string &text) const
    {
        return FindWindowExW(window, nullptr, nullptr, utf16(text).c_str());
    }
    // Waits for the process to end by itself; its exit code, or -1.
    [[nodiscard]] long exitCode() const
    {
        if (WaitForSingleObject(info.hProcess, 60'000) != WAIT_OBJECT_0) {
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return static_cast<long>(code);
    }
};

// The machine a process runs as, and the machine of the system under it, as
// IsWow64Process2 gives them (Windows 10 1709 and later, and Wine).
struct Machines
{
    USHORT process = 0xffff;
    USHORT native = 0xffff;
};
Machines machinesOf(HANDLE process)
{
    using IsWow64Process2 = BOOL(WINAPI *)(HANDLE, USHORT *, USHORT *);
    const auto query = reinterpret_cast<IsWow64Process2>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2")));
    Machines machines;
    if (query == nullptr || !query(process, &machines.process, &machines.native)) {
        ADD_FAILURE() << "IsWow64Process2 gives no answer";
    }
    return machines;
}

// The Windows under the suite, as its runner names it in
// BREVANTA_EXPECTED_WINDOWS: "64-bit" or "32-bit". On 64-bit Windows the
// 32-bit program runs as 32-bit code in WoW64, as most of its users run it,
// and the 64-bit one natively; on 32-bit Windows, the 32-bit one natively. A
// run that fell back to any other Windows fails here.
TEST(Program, runsAsTheMachineItWasBuiltFor)
{
    const char *windows = std::getenv("BREVANTA_EXPECTED_WINDOWS");
    ASSERT_NE(windows, nullptr) << "BREVANTA_EXPECTED_WINDOWS names no Windows";
    const bool windows64 = std::string_view(windows) == "64-bit";
    ASSERT_TRUE(windows64 || std::string_view(windows) == "32-bit") << windows;
    const USHORT native = windows64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
    const USHORT wow64 =
        sizeof(void *) == 4 && windows64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_UNKNOWN;
    const Machines tests = machinesOf(GetCurrentProcess());
    EXPECT_EQ(tests.process, wow64);
    EXPECT_EQ(tests.native, native);
    Process brevanta;
    ASSERT_NE(brevanta.window, nullptr);
    const Machines program = machinesOf(brevanta.info.hProcess);
    EXPECT_EQ(program.process, wow64);
    EXPECT_EQ(program.native, native);
}

TEST(Program, exitButtonEndsItWithExitCodeZero)
{
    Process brevanta;
    ASSERT_NE(brevanta.window, nullptr);
    HWND exit = brevanta.child(table().control("按钮2").text);
    ASSERT_NE(exit, nullptr);
    clickAt(centreOf(exit));
    EXPECT_EQ(brevanta.exitCode(), 0);
}

TEST(Program, titleBarCloseEndsItWithExitCodeZero)
{
    Process brevanta;
    ASSERT_NE(brevanta.window, nullptr);
    TITLEBARINFO titleBar{};
    titleBar.cbSize = sizeof titleBar;
    ASSERT_TRUE(GetTitleBarInfo(brevanta.window, &titleBar));
    // The close button: where the window says a click on its title bar closes it.
    const int y = (titleBar.rcTitleBar.top + titleBar.rcTitleBar.bottom) / 2;
    std::vector<int> closing;
    for (int x = titleBar.rcTitleBar.left; x < titleBar.rcTitleBar.right; ++x) {
        if (SendMessageW(brevanta.window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
            closing.push_back(x);
        }
    }
    ASSERT_FALSE(closing.empty());
    clickAt({closing[closing.size() / 2], y});
    EXPECT_EQ(brevanta.exitCode(), 0);
}

} // namespace

int main(int argc, char **argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing::InitGoogleTest(&argc, argv);
    // The program's path, for the tests that run it; a Unix path under Wine.
    if (argc > 1) {
        std::wstring path = utf16(argv[1]);
        if (path.starts_with(L"/")) {
            std::replace(path.begin(), path.end(), L'/', L'\\');
            path = L"Z:" + path;
        }
        program = path;
    }
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
