#pragma once

// The main window as data. Every front end builds its window from this, so each
// number and text of the form is written here once. Texts are UTF-8; positions
// and sizes are pixels at 96 DPI, controls' in the window's client area. What the
// front ends do with the form, beyond showing it, is in behaviour.h beside this.

#include "generator.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace brevanta::form {

struct Point
{
    int x;
    int y;
};

struct Size
{
    int width;
    int height;
};

struct Rect
{
    int x;
    int y;
    int width;
    int height;
};

enum class Kind {
    Label,        // one line of text that names the field after it
    TextBox,      // a single-line text box, empty at start, of any length
    DropDownList, // a list to pick from, with nothing to type into
    PushButton,
    Notes,  // several lines of text, each shown as a line of its own
    Output, // the read-only, multi-line box that collects the code
};

struct Control
{
    std::string_view name; // the object name that tests find it by
    Kind kind;
    Rect geometry;
    std::string_view text;                   // a label's or a button's
    std::span<const std::string_view> lines; // the notes'
};

inline constexpr std::string_view caption = "Brevanta";
// The controls were laid out for a 572 x 333 window on Windows, whose classic
// frame (3 px borders, a 22 px caption) leaves this client area.
inline constexpr Size clientSize{566, 308};
// Where the window's outer frame goes, where the platform lets a program say.
inline constexpr Point position{50, 50};

// The usage notes, line by line; the credit line is indented by sixteen spaces.
inline constexpr std::array<std::string_view, 7> instructionLines{
    "使用说明",
    "生成代码后复制到代码编辑窗口",
    "选中粘贴的代码使用格式套用",
    "即可完成代码制作",
    "",
    "",
    "                By:Orvek、Dulme",
};

inline constexpr Control buttonNameLabel{"标签1", Kind::Label, {2, 18, 56, 24}, "按钮名称：", {}};
inline constexpr Control buttonNameEdit{"编辑框1", Kind::TextBox, {62, 17, 96, 24}, {}, {}};
inline constexpr Control functionNameLabel{"标签2", Kind::Label, {2, 58, 56, 24}, "函数名称：", {}};
inline constexpr Control functionNameEdit{"编辑框2", Kind::TextBox, {62, 57, 96, 24}, {}, {}};
inline constexpr Control sceneNameLabel{"标签4", Kind::Label, {2, 99, 56, 24}, "跳转名称：", {}};
inline constexpr Control sceneNameEdit{"编辑框4", Kind::TextBox, {62, 99, 96, 24}, {}, {}};
inline constexpr Control actionLabel{"标签3", Kind::Label, {2, 140, 56, 25}, "代码分类：", {}};
inline constexpr Control actionList{"组合框1", Kind::DropDownList, {63, 141, 98, 20}, {}, {}};
inline constexpr Control generateButton{
    "按钮1", Kind::PushButton, {9, 177, 61, 32}, "一键生成", {}};
inline constexpr Control exitButton{"按钮2", Kind::PushButton, {97, 177, 61, 32}, "退出", {}};
inline constexpr Control instructions{
    "标签5", Kind::Notes, {2, 216, 168, 86}, {}, instructionLines};
inline constexpr Control output{"编辑框3", Kind::Output, {175, 10, 386, 293}, {}, {}};

// In the order the window creates them: each label just before the field it
// names, which is how Windows screen readers find a field's name.
inline constexpr std::array controls{
    &buttonNameLabel, &buttonNameEdit, &functionNameLabel, &functionNameEdit,
    &sceneNameLabel,  &sceneNameEdit,  &actionLabel,       &actionList,
    &generateButton,  &exitButton,     &instructions,      &output,
};

// The stops of the Tab key, in the order it visits them.
inline constexpr std::array tabOrder{
    &buttonNameEdit, &functionNameEdit, &sceneNameEdit, &actionList, &generateButton, &exitButton,
};

// Each field and the label that names it.
struct NamedField
{
    const Control *label;
    const Control *field;
};
inline constexpr std::array namedFields{
    NamedField{&buttonNameLabel, &buttonNameEdit},
    NamedField{&functionNameLabel, &functionNameEdit},
    NamedField{&sceneNameLabel, &sceneNameEdit},
    NamedField{&actionLabel, &actionList},
};

// The list's items: the placeholder, selected at start, then the generator's six
// actions by their keys, so that every item the user can pick is one it knows.
inline constexpr std::string_view placeholder = "——";
inline constexpr auto listItems = [] {
    std::array<std::string_view, brevanta::actions.size() + 1> items{placeholder};
    std::transform(brevanta::actions.begin(), brevanta::actions.end(), items.begin() + 1,
                   [](const brevanta::Action &action) { return action.key; });
    return items;
}();

// What screen readers call the output box, and how they describe it.
inline constexpr std::string_view outputName = "生成的代码";
inline constexpr std::string_view outputDescription =
    "一键生成的 ActionScript 3.0 代码，选中后复制到代码编辑窗口";

// The page's own texts: a page cannot close its own tab, so 按钮2 ends the form
// and this says so; what it says when its generator cannot start; and when a
// click could not make the code, for want of memory in the page.
inline constexpr std::string_view pageEndedText = "Brevanta 已退出，可以关闭此页面。";
inline constexpr std::string_view pageFailedText =
    "Brevanta 无法在此浏览器中启动代码生成器，因此无法生成代码。请换用较新的浏览器。";
inline constexpr std::string_view pageNoRoomText =
    "代码未能生成：此页面的内存不足。输出框中已有的代码保持不变。";

// Where a control is created among the others. Matched by object name, which
// is unique: comparing the addresses of distinct objects is not a constant
// expression under every compiler's instrumentation.
constexpr std::size_t creationIndex(const Control &control)
{
    return static_cast<std::size_t>(
        std::find_if(controls.begin(), controls.end(),
                     [&control](const Control *c) { return c->name == control.name; }) -
        controls.begin());
}

// The control with an object name; nullptr if there is none.
constexpr const Control *find(std::string_view name)
{
    const auto *found = std::find_if(controls.begin(), controls.end(),
                                     [name](const Control *c) { return c->name == name; });
    return found == controls.end() ? nullptr : *found;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->name == controls[j]->name) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "every object name is unique");

// Front ends that take the Tab order from the creation order rely on these.
static_assert(std::is_sorted(tabOrder.begin(), tabOrder.end(),
                             [](const Control *a, const Control *b) {
                                 return creationIndex(*a) < creationIndex(*b);
                             }),
              "the Tab order follows the creation order");
static_assert(std::all_of(namedFields.begin(), namedFields.end(),
                          [](const NamedField &named) {
                              return creationIndex(*named.label) + 1 == creationIndex(*named.field);
                          }),
              "each label is created just before its field");

} // namespace brevanta::form
