// The Windows window, driven as a user drives it: SendInput for the keyboard and
// the mouse, the clipboard for copying, the screen for what shows.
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

using namespace wintest;

namespace {

constexpr std::string_view startSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                          "function go(event:MouseEvent):void{\r\n"
                                          "play();\r\n"
                                          "}\r\n";
constexpr std::string_view pauseSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                          "function go(event:MouseEvent):void{\r\n"
                                          "    stop();\r\n"
                                          "}\r\n";

struct ControlDefaults
{
    const char *name;
    const wchar_t *windowClass;
    RECT geometry; // left, top, right, bottom in the client area
    const char *text;
    bool tabStop;
};

void PrintTo(const ControlDefaults &row, std::ostream *out)
{
    *out << row.name;
}

class Defaults : public WindowTest, public testing::WithParamInterface<ControlDefaults>
{
};

TEST_P(Defaults, controlHasItsClassPlaceTextAndTabStop)
{
    const ControlDefaults &row = GetParam();
    HWND control = WindowTest::control(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), window());
    EXPECT_EQ(className(control), std::wstring(row.windowClass));
    const RECT place = placeInParent(control);
    EXPECT_EQ(place.left, row.geometry.left);
    EXPECT_EQ(place.top, row.geometry.top);
    EXPECT_EQ(place.right, row.geometry.right);
    EXPECT_EQ(place.bottom, row.geometry.bottom);
    EXPECT_EQ(utf8(windowText(control)), row.text);
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0, row.tabStop);
}

// Every control at 96 DPI; at 192 every number doubles.
const std::vector<ControlDefaults> controlDefaults{
    {"标签1", L"Static", {2, 18, 58, 42}, "按钮名称：", false},
    {"编辑框1", L"Edit", {62, 17, 158, 41}, "", true},
    {"标签2", L"Static", {2, 58, 58, 82}, "函数名称：", false},
    {"编辑框2", L"Edit", {62, 57, 158, 81}, "", true},
    {"标签4", L"Static", {2, 99, 58, 123}, "跳转名称：", false},
    {"编辑框4", L"Edit", {62, 99, 158, 123}, "", true},
    {"标签3", L"Static", {2, 140, 58, 165}, "代码分类：", false},
    {"组合框1", L"ComboBox", {63, 141, 161, 161}, "——", true},
    {"按钮1", L"Button", {9, 177, 70, 209}, "一键生成", true},
    {"按钮2", L"Button", {97, 177, 158, 209}, "退出", true},
    {"标签5",
     L"Static",
     {2, 216, 170, 302},
     "使用说明\r\n生成代码后复制到代码编辑窗口\r\n选中粘贴的代码使用格式套用\r\n"
     "即可完成代码制作\r\n\r\n\r\n                By:Orvek、Dulme\r\n",
     false},
    {"编辑框3", L"Edit", {175, 10, 561, 303}, "", false},
};

INSTANTIATE_TEST_SUITE_P(EveryControl, Defaults, testing::ValuesIn(controlDefaults));

// Every label and button shows its whole text: its ink on the screen is as large
// as the same text's drawn on its own.
void expectTextsFit(const WindowTest &test, const std::function<HWND(const char *)> &control)
{
    SetFocus(control("编辑框3"));
    test.settle();
    for (const char *name : {"标签1", "标签2", "标签3", "标签4", "按钮1", "按钮2"}) {
        HWND shown = control(name);
        const std::wstring text = windowText(shown);
        const Image withText = capture(shown);
        SetWindowTextW(shown, L"");
        const Image blank = capture(shown);
        SetWindowTextW(shown, text.c_str());
        const RECT ink = inkBetween(blank, withText);
        const SIZE whole =
            freeInk(text, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
        EXPECT_GT(ink.right, ink.left) << name << " shows no text";
        EXPECT_NEAR(ink.right - ink.left, whole.cx, 1) << name;
        EXPECT_NEAR(ink.bottom - ink.top, whole.cy, 1) << name;
    }
}

// All seven lines of the usage notes show in the label's height: the credit line
// last, below two empty lines, whole and indented by its sixteen spaces.
void expectNotesShowEveryLine(HWND notes, int scale)
{
    const int height = 86 * scale;
    const Image image = capture(notes);
    const COLORREF background = image.at(0, 0);
    std::vector<int> inkRows;
    std::vector<int> leftmost;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) != background) {
                inkRows.push_back(y);
                leftmost.push_back(x);
                break;
            }
        }
    }
    ASSERT_FALSE(inkRows.empty());
    std::size_t first = inkRows.size() - 1;
    while (first > 0 && inkRows[first - 1] == inkRows[first] - 1) {
        --first;
    }
    ASSERT_GT(first, 0u) << "the credit line runs into the notes above it";
    EXPECT_GE(inkRows[first] - inkRows[first - 1] - 1, 20 * scale) << "two empty lines above";
    EXPECT_GT(inkRows[first], height * 5 / 7);
    EXPECT_LT(inkRows.back(), height);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(notes, WM_GETFONT, 0, 0));
    EXPECT_NEAR(inkRows.back() - inkRows[first] + 1, freeInk(L"By:Orvek、Dulme", font).cy, 1);
    const int left =
        *std::min_element(leftmost.begin() + static_cast<std::ptrdiff_t>(first), leftmost.end());
    EXPECT_GE(left, freeInk(std::wstring(16, L' ') + L"B", font).cx - freeInk(L"B", font).cx);
    // The four lines of instructions fill the rows above.
    EXPECT_LT(inkRows.front(), height / 7);
    EXPECT_GE(inkRows[first - 1], height * 3 / 7);
}

class Window : public WindowTest
{
};

TEST_F(Window, hasItsCaptionSizePlaceAndIcon)
{
    EXPECT_EQ(utf8(windowText(window())), "Brevanta");
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, 566);
    EXPECT_EQ(client.bottom, 308);
    RECT outer{};
    GetWindowRect(window(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);

    const LONG style = GetWindowLongW(window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    for (const int which : {GCLP_HICON, GCLP_HICONSM}) {
        auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window(), which));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, GetSystemMetrics(which == GCLP_HICON ? SM_CXICON : SM_CXSMICON));
        EXPECT_EQ(colour.bmBitsPixel, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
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
    EXPECT_EQ(items,
              (std::vector<std::string>{"——", "开始", "暂停", "停止", "返回", "跳转", "退出"}));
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

TEST_F(Window, eachFieldFollowsTheLabelThatNamesIt)
{
    // Windows screen readers name a field by the label just before it.
    for (const auto &[label, field] :
         {std::pair{"标签1", "编辑框1"}, std::pair{"标签2", "编辑框2"},
          std::pair{"标签4", "编辑框4"}, std::pair{"标签3", "组合框1"}}) {
        EXPECT_EQ(GetWindow(control(field), GW_HWNDPREV), control(label)) << field;
    }
}

TEST_F(Window, everyLabelAndButtonTextFitsItsControl)
{
    expectTextsFit(*this, [this](const char *name) { return control(name); });
}

TEST_F(Window, usageNotesShowAllSevenLines)
{
    expectNotesShowEveryLine(control("标签5"), 1);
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
}

TEST_F(Window, tabVisitsTheStopsInOrder)
{
    clickControl("编辑框1");
    std::vector<std::string> visited;
    const auto nameOf = [this](HWND focus) {
        for (const char *name :
             {"编辑框1", "编辑框2", "编辑框4", "组合框1", "按钮1", "按钮2", "编辑框3"}) {
            if (control(name) == focus) {
                return std::string(name);
            }
        }
        return std::string("?");
    };
    visited.push_back(nameOf(GetFocus()));
    for (int i = 0; i < 6; ++i) {
        pressKey(VK_TAB);
        settle();
        visited.push_back(nameOf(GetFocus()));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"编辑框1", "编辑框2", "编辑框4", "组合框1",
                                                 "按钮1", "按钮2", "编辑框1"}));
}

TEST_F(Window, enterMovesToTheNextStop)
{
    typeInto("编辑框1", L"btn");
    pressKey(VK_RETURN);
    settle();
    EXPECT_EQ(GetFocus(), control("编辑框2"));
    pressKey(VK_RETURN);
    settle();
    EXPECT_EQ(GetFocus(), control("编辑框4"));
    pressKey(VK_RETURN);
    settle();
    EXPECT_EQ(GetFocus(), control("组合框1"));
    EXPECT_EQ(shownCode(), "");
}

TEST_F(Window, escapeKeepsTheWindowOpen)
{
    typeInto("编辑框1", L"btn");
    pressKey(VK_ESCAPE);
    settle();
    clickControl("编辑框3");
    pressKey(VK_ESCAPE);
    settle();
    EXPECT_TRUE(IsWindow(window()));
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(windowText(control("编辑框1")), L"btn");
}

struct ActionCase
{
    const char *name;
    int row;
    std::string_view expected;
};

void PrintTo(const ActionCase &row, std::ostream *out)
{
    *out << row.name;
}

class EachAction : public WindowTest, public testing::WithParamInterface<ActionCase>
{
};

TEST_P(EachAction, generatesItsSnippetByteForByte)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    typeInto("编辑框4", L"片尾 2");
    pickAction(GetParam().row);
    clickControl("按钮1");
    EXPECT_EQ(shownCode(), GetParam().expected);
    EXPECT_EQ(mainWindow().code(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, EachAction,
    testing::Values(ActionCase{"start", 1, startSnippet}, ActionCase{"pause", 2, pauseSnippet},
                    ActionCase{"stop", 3,
                               "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                               "function go(event:MouseEvent):void{\r\n"
                               "gotoAndPlay(1,\"封面\")\r\n"
                               "}\r\n"},
                    ActionCase{"back", 4,
                               "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                               "function go(event:MouseEvent):void{\r\n"
                               "gotoAndPlay(1,\"封面\")\r\n"
                               "}\r\n"},
                    ActionCase{"jump", 5,
                               "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                               "function go(event:MouseEvent):void{\r\n"
                               "gotoAndPlay(1,\"片尾 2\")\r\n"
                               "}\r\n"},
                    ActionCase{"quit", 6,
                               "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                               "function go(event:MouseEvent):void{\r\n"
                               "fscommand(\"quit\")\r\n"
                               "}\r\n"}));

TEST_F(Window, placeholderOrPickingAloneChangesNothing)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    clickControl("按钮1");
    EXPECT_EQ(shownCode(), "");
    for (int row = 1; row <= 6; ++row) {
        pickAction(row);
    }
    EXPECT_EQ(shownCode(), "");

    pickAction(1);
    clickControl("按钮1");
    pickAction(0);
    clickControl("按钮1");
    EXPECT_EQ(shownCode(), startSnippet);
}

TEST_F(Window, eachClickAppendsOneSnippet)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    pickAction(1);
    clickControl("按钮1");
    clickControl("按钮1");
    pickAction(2);
    clickControl("按钮1");
    const std::string expected =
        std::string(startSnippet) + std::string(startSnippet) + std::string(pauseSnippet);
    EXPECT_EQ(shownCode(), expected);
    EXPECT_EQ(mainWindow().code(), expected);
}

TEST_F(Window, copyingGivesTheExactCode)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    pickAction(1);
    clickControl("按钮1");
    pickAction(2);
    clickControl("按钮1");

    setClipboardText(L"not copied");
    clickControl("编辑框3");
    EXPECT_EQ(GetFocus(), control("编辑框3"));
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()), std::string(startSnippet) + std::string(pauseSnippet));

    // The output box's own context menu: Select All, then Copy.
    setClipboardText(L"not copied");
    clickControl("编辑框3");
    chooseFromContextMenu(window(), control("编辑框3"), 'A');
    chooseFromContextMenu(window(), control("编辑框3"), 'C');
    EXPECT_EQ(utf8(clipboardText()), std::string(startSnippet) + std::string(pauseSnippet));

    // Part of it: the second line and the first of the next, from the keyboard.
    pressKey(VK_HOME, {VK_CONTROL});
    pressKey(VK_DOWN);
    pressKey(VK_HOME);
    pressKey(VK_DOWN, {VK_SHIFT});
    pressKey(VK_END, {VK_SHIFT});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()), "function go(event:MouseEvent):void{\r\nplay();");
}

TEST_F(Window, megabytePastedNameGoesThroughWhole)
{
    const std::wstring name = std::wstring(500'000, L'长') + std::wstring(500'000, L'x');
    setClipboardText(name);
    clickControl("编辑框1");
    pressKey('V', {VK_CONTROL});
    ASSERT_TRUE(processUntil([&] { return GetWindowTextLengthW(control("编辑框1")) == 1'000'000; }))
        << GetWindowTextLengthW(control("编辑框1"));
    typeInto("编辑框2", L"go");
    pickAction(6);
    clickControl("按钮1");
    const std::string tail = ".addEventListener(MouseEvent.CLICK,go );\r\n"
                             "function go(event:MouseEvent):void{\r\n"
                             "fscommand(\"quit\")\r\n"
                             "}\r\n";
    const std::string expected = utf8(name) + tail;
    EXPECT_TRUE(mainWindow().code() == expected);
    // Shown whole, in pieces.
    EXPECT_GT(GetWindowTextLengthW(control("编辑框3")), 1'000'000);

    setClipboardText(L"not copied");
    clickControl("编辑框3");
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_TRUE(utf8(clipboardText()) == expected) << clipboardText().size();

    // The name's last piece, between the 999th and the 1000th break added, and on
    // into the next line.
    SendMessageW(control("编辑框3"), EM_SETSEL, 999 * 1'002, 999 * 1'002 + 1'002 + 44);
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()),
              std::string(1'000, 'x') + ".addEventListener(MouseEvent.CLICK,go );\r\nfu");
}

TEST_F(Window, newestSnippetIsInView)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    HWND output = control("编辑框3");
    RECT view{};
    SendMessageW(output, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
    const auto shows = [&](int line) {
        const auto index = static_cast<WPARAM>(SendMessageW(output, EM_LINEINDEX, line, 0));
        const auto position = static_cast<DWORD>(SendMessageW(output, EM_POSFROMCHAR, index, 0));
        const int top = static_cast<short>(HIWORD(position));
        return position != 0xFFFFFFFF && top >= view.top && top < view.bottom;
    };
    const std::size_t snippet = startSnippet.size();
    for (int click = 1; click <= 10; ++click) {
        pickAction(click % 2 == 1 ? 1 : 2);
        clickControl("按钮1");
        // This click's snippet is lines 4 * (click - 1) to 4 * click - 1.
        EXPECT_TRUE(shows(4 * (click - 1))) << click;
        EXPECT_TRUE(shows(4 * click - 1)) << click;
    }
    EXPECT_FALSE(shows(0));
    EXPECT_GT(mainWindow().code().size(), 9 * snippet);
}

TEST_F(Window, selectionSurvivesNewSnippets)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    pickAction(1);
    clickControl("按钮1");
    clickControl("编辑框3");
    pressKey('A', {VK_CONTROL});
    settle();
    pickAction(2);
    clickControl("按钮1");
    clickControl("按钮1");
    // Copied without clicking into the box, which would move the selection.
    setClipboardText(L"not copied");
    SendMessageW(control("编辑框3"), WM_COPY, 0, 0);
    EXPECT_EQ(utf8(clipboardText()), startSnippet);
}

TEST_F(Window, keyboardAloneGeneratesAndExits)
{
    typeInto("编辑框1", L"btn");
    pressKey(VK_TAB);
    typeText(L"go");
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_UP);
    pressKey(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), control("按钮1"));
    pressKey(VK_SPACE);
    settle();
    EXPECT_EQ(shownCode(), startSnippet);

    pressKey(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), control("按钮2"));
    HWND handle = window();
    pressKey(VK_SPACE);
    EXPECT_TRUE(processUntil([] { return quitCode.has_value(); }));
    EXPECT_EQ(quitCode, 0);
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(Window, screenReadersNameEveryField)
{
    const auto accessibleName = [](HWND field) {
        IAccessible *accessible = nullptr;
        std::string result;
        if (AccessibleObjectFromWindow(field, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void **>(&accessible)) != S_OK) {
            return result;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
            result = utf8(name);
        }
        SysFreeString(name);
        accessible->Release();
        return result;
    };
    // By the label before each, which screen readers may read with its colon. (Wine
    // names the list by its current item, Windows by its label: the order test
    // above covers that.)
    for (const auto &[field, name] :
         {std::pair{"编辑框1", "按钮名称"}, std::pair{"编辑框2", "函数名称"},
          std::pair{"编辑框4", "跳转名称"}}) {
        EXPECT_TRUE(accessibleName(control(field)).starts_with(name))
            << field << " is named " << accessibleName(control(field));
    }
    EXPECT_EQ(accessibleName(control("编辑框3")), "生成的代码");
}

// The same window where Windows runs at 192 DPI (a prefix of its own under Wine).
class HighDpi : public WindowTest
{
};

TEST_F(HighDpi, everythingIsTwiceAsLarge)
{
    ASSERT_EQ(mainWindow().dpi(), 192u);
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, 2 * 566);
    EXPECT_EQ(client.bottom, 2 * 308);
    RECT outer{};
    GetWindowRect(window(), &outer);
    EXPECT_EQ(outer.left, 2 * 50);
    EXPECT_EQ(outer.top, 2 * 50);
    for (const ControlDefaults &row : controlDefaults) {
        const RECT place = placeInParent(control(row.name));
        EXPECT_EQ(place.left, 2 * row.geometry.left) << row.name;
        EXPECT_EQ(place.top, 2 * row.geometry.top) << row.name;
        EXPECT_EQ(place.right, 2 * row.geometry.right) << row.name;
        EXPECT_EQ(place.bottom, 2 * row.geometry.bottom) << row.name;
    }
}

TEST_F(HighDpi, everyTextStillFitsAndShowsAllItsLines)
{
    expectTextsFit(*this, [this](const char *name) { return control(name); });
    expectNotesShowEveryLine(control("标签5"), 2);
    // Fonts grow with the DPI: none is left at its 96 DPI size.
    LOGFONTW used{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control("编辑框3"), WM_GETFONT, 0, 0)),
               sizeof used, &used);
    EXPECT_GE(std::abs(used.lfHeight), 20);
}

TEST_F(HighDpi, generatesAndCopiesAsAt96Dpi)
{
    typeInto("编辑框1", L"btn");
    typeInto("编辑框2", L"go");
    pickAction(1);
    clickControl("按钮1");
    clickControl("编辑框3");
    pressKey('A', {VK_CONTROL});
    pressKey('C', {VK_CONTROL});
    settle();
    EXPECT_EQ(utf8(clipboardText()), startSnippet);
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
            ADD_FAILURE() << "cannot start " << utf8(program);
            return;
        }
        processUntil(nullptr, [this] {
            window = FindWindowW(L"BrevantaMainWindow", L"Brevanta");
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            return window != nullptr && owner == info.dwProcessId && IsWindowVisible(window);
        });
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

    [[nodiscard]] HWND child(const wchar_t *text) const
    {
        return FindWindowExW(window, nullptr, nullptr, text);
    }
    // Waits for the process to end by itself; its exit code, or -1.
    [[nodiscard]] long exitCode() const
    {
        if (WaitForSingleObject(info.hProcess, 20'000) != WAIT_OBJECT_0) {
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return static_cast<long>(code);
    }
};

TEST(Program, exitButtonEndsItWithExitCodeZero)
{
    Process brevanta;
    ASSERT_NE(brevanta.window, nullptr);
    HWND exit = brevanta.child(L"退出");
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
