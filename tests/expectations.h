#pragma once

// The table of expectations, tests/expectations.json: what the program must show
// and write, for every suite. Texts are UTF-8.

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace expectations {

struct Control
{
    std::string name;
    std::string kind;               // label, textBox, dropDownList, pushButton, notes or output
    std::array<int, 4> rect{};      // left, top, width, height at 96 DPI
    std::string text;               // a label's or a button's
    std::vector<std::string> lines; // the notes'
    bool tabStop = false;
    std::string enter; // next, nothing or platform; empty where Enter cannot arrive
    std::string ctrlA; // selectsAll, or empty where Ctrl+A is the platform's
    std::string accessibleName;
    std::string description;

    [[nodiscard]] int left() const { return rect[0]; }
    [[nodiscard]] int top() const { return rect[1]; }
    [[nodiscard]] int width() const { return rect[2]; }
    [[nodiscard]] int height() const { return rect[3]; }
    [[nodiscard]] int right() const { return rect[0] + rect[2]; }
    [[nodiscard]] int bottom() const { return rect[1] + rect[3]; }
};

inline void PrintTo(const Control &c, std::ostream *out)
{
    *out << c.name;
}

// Names typed into the three text boxes, and the code in the output box after
// picking each item in turn and clicking 一键生成 after each.
struct Case
{
    std::string name;
    std::string output; // the output box's code before, for the generator alone
    std::string button;
    std::string function;
    std::string scene;
    std::vector<std::string> items;
    std::string code;

    // What the case leaves in a control once run: a name field's name, or the
    // output box's code.
    [[nodiscard]] const std::string &textIn(std::string_view control) const;
};

inline void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// After `clicks` clicks with the action's names, the newest snippet's last line,
// counted from 0 over the whole code, is the last line the output box shows whole.
struct NewestSnippet
{
    std::string action;
    int clicks = 0;
    int lastShownLine = 0;
};

// Selecting `length` characters from `from` of what the Win32 output box shows of
// a case's code, whose long line it shows in pieces, and copying them gives
// `copied`, UTF-8.
struct LongLineCopy
{
    std::string caseName;
    std::size_t from = 0;
    std::size_t length = 0;
    std::string copied;
};

struct Table
{
    std::string caption;
    std::string version;
    int clientWidth = 0;
    int clientHeight = 0;
    int x = 0;
    int y = 0;
    int smallestTextPixels = 0;
    std::vector<Control> controls;
    std::vector<std::string> tabOrder;
    std::vector<std::string> listItems;
    std::string pageEnded;
    std::string pageFailed;
    std::string pageNoRoom;
    std::vector<Case> actions;     // one case for each of the six actions
    std::vector<Case> cases;       // edge cases
    std::vector<Case> windowCases; // the cases that every window suite runs
    NewestSnippet newestSnippet;
    std::array<int, 2> windowsOuterSize96{}; // the Win32 window under Wine's frame
    std::array<int, 2> windowsOuterSize192{};
    // The Win32 window's small and big icons' widths, by DPI.
    std::map<int, int> windowsSmallIcon;
    std::map<int, int> windowsBigIcon;
    LongLineCopy longLineCopy;
    std::vector<Case> generatorCases; // edge cases for the generator alone
    std::vector<Case> unusualNames;

    // A control or a case by its name; a missing one ends the test program.
    [[nodiscard]] const Control &control(std::string_view name) const;
    [[nodiscard]] const Case &find(std::string_view name) const;
    // Where an item is in the list.
    [[nodiscard]] int itemIndex(std::string_view item) const;
};

const Table &table();

} // namespace expectations
