/*
 * Turns the JSON text in expectationsJson into one Table and answers lookups by name in it. The
 * first call of table() runs read(), which fills the Table from top to bottom with the helpers
 * above it; later calls return the same object. Lookups hand out references into that object, so
 * callers keep them without copying. A failed lookup goes through missing(), which prints what was
 * sought and aborts, so callers have no error to check.
 */
#include "expectations.h"

#include "expectations_json.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

namespace expectations {
namespace {

using nlohmann::json;

// Being noreturn, it lets the lookups end in a call to it without returning a value afterwards.
[[noreturn]] void missing(std::string_view what, std::string_view name)
{
    std::cerr << "tests/expectations.json has no " << what << " named " << name << '\n';
    std::abort();
}

// A string, or a list of pieces: strings, and {"repeat": TEXT, "times": N}.
std::string text(const json &value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // {"repeat": "ab", "times": 3} gives "ababab"; zero times gives an empty string. This test
    // must come before the loop below, which would otherwise walk the object's values as if they
    // were pieces.
    if (value.is_object()) {
        const auto piece = value.at("repeat").get<std::string>();
        const auto times = value.at("times").get<std::size_t>();
        std::string repeated;
        repeated.reserve(piece.size() * times);
        for (std::size_t i = 0; i < times; ++i) {
            repeated += piece;
        }
        return repeated;
    }
    // Each piece goes through text() again, so a list can mix plain strings, repeats and further
    // lists. ["x", {"repeat": "ab", "times": 2}] gives "xabab", and an empty list gives an empty
    // string.
    std::string joined;
    for (const json &piece : value) {
        joined += text(piece);
    }
    return joined;
}

// Only an absent key gives the empty string; a key that is present must hold a form that text()
// can read.
std::string textOr(const json &object, const char *key)
{
    return object.contains(key) ? text(object.at(key)) : std::string();
}

std::vector<Case> cases(const json &list)
{
    std::vector<Case> result;
    for (const json &c : list) {
        // The values fill Case by position, so their order must be that of its members. Most are
        // strings, and two swapped ones would still compile.
        result.push_back({c.at("name").get<std::string>(), textOr(c, "output"),
                          text(c.at("button")), text(c.at("function")), text(c.at("scene")),
                          c.at("items").get<std::vector<std::string>>(), text(c.at("code"))});
    }
    return result;
}

// Keys read with at() are required: nlohmann's at() throws when one is absent. Optional ones go
// through textOr(), contains() or value().
Table read()
{
    const json root = json::parse(expectationsJson);
    Table table;
    const json &window = root.at("window");
    table.caption = window.at("caption").get<std::string>();
    table.version = root.at("version").get<std::string>();
    const json &frame = root.at("windowsFrame");
    table.windowsOuterSize96 = frame.at("outerSize96").get<std::array<int, 2>>();
    table.windowsOuterSize192 = frame.at("outerSize192").get<std::array<int, 2>>();
    for (const auto &[size, widths] :
         {std::pair{"small", &table.windowsSmallIcon}, std::pair{"big", &table.windowsBigIcon}}) {
        // JSON object keys are strings, so the DPI is converted: "120": 20 is stored as 20 under
        // the number 120.
        for (const auto &[dpi, width] : root.at("windowsIcons").at(size).items()) {
            (*widths)[std::stoi(dpi)] = width.get<int>();
        }
    }
    table.clientWidth = window.at("clientSize").at(0).get<int>();
    table.clientHeight = window.at("clientSize").at(1).get<int>();
    table.x = window.at("position").at(0).get<int>();
    table.y = window.at("position").at(1).get<int>();
    table.smallestTextPixels = window.at("smallestTextPixels").get<int>();
    for (const json &c : root.at("controls")) {
        Control control;
        control.name = c.at("name").get<std::string>();
        control.kind = c.at("kind").get<std::string>();
        control.rect = c.at("rect").get<std::array<int, 4>>();
        control.text = textOr(c, "text");
        if (c.contains("lines")) {
            control.lines = c.at("lines").get<std::vector<std::string>>();
        }
        control.tabStop = c.value("tabStop", false);
        control.enter = c.value("enter", std::string());
        control.ctrlA = c.value("ctrlA", std::string());
        control.accessibleName = c.value("accessibleName", std::string());
        control.description = c.value("description", std::string());
        table.controls.push_back(std::move(control));
    }
    table.tabOrder = root.at("tabOrder").get<std::vector<std::string>>();
    table.listItems = root.at("listItems").get<std::vector<std::string>>();
    table.pageEnded = root.at("page").at("ended").get<std::string>();
    table.pageFailed = root.at("page").at("failed").get<std::string>();
    table.pageNoRoom = root.at("page").at("noRoom").get<std::string>();
    table.actions = cases(root.at("actions"));
    table.cases = cases(root.at("cases"));
    table.generatorCases = cases(root.at("generatorCases"));
    table.unusualNames = cases(root.at("unusualNames"));
    // The JSON lists only names here, and the cases are copied in. find() searches the four lists
    // filled just above, so this loop has to stay after them.
    for (const json &name : root.at("windowCases")) {
        table.windowCases.push_back(table.find(name.get<std::string>()));
    }
    const json &newest = root.at("newestSnippet");
    table.newestSnippet = {newest.at("action").get<std::string>(), newest.at("clicks").get<int>(),
                           newest.at("lastShownLine").get<int>()};
    const json &copy = root.at("longLineCopy");
    table.longLineCopy = {copy.at("case").get<std::string>(), copy.at("from").get<std::size_t>(),
                          copy.at("length").get<std::size_t>(), text(copy.at("copied"))};
    return table;
}

} // namespace

const Table &table()
{
    // Parsed on first use, so initialisers of namespace-scope objects, such as the benchmark's
    // start case, can already call table().
    static const Table parsed = read();
    return parsed;
}

const Control &Table::control(std::string_view name) const
{
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const Control &c) { return c.name == name; });
    if (found == controls.end()) {
        missing("control", name);
    }
    return *found;
}

const std::string &Case::textIn(std::string_view control) const
{
    if (control == "编辑框1") {
        return button;
    }
    if (control == "编辑框2") {
        return function;
    }
    if (control == "编辑框4") {
        return scene;
    }
    // This is the code expected after the run, not the `output` member, which holds what was there
    // before it.
    if (control == "编辑框3") {
        return code;
    }
    missing("field", control);
}

const Case &Table::find(std::string_view name) const
{
    // The lists are searched in this order, so a name found in two of them gives the earlier
    // list's case. windowCases is left out, as it holds only copies of these.
    for (const std::vector<Case> *list : {&actions, &cases, &generatorCases, &unusualNames}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [name](const Case &c) { return c.name == name; });
        if (found != list->end()) {
            return *found;
        }
    }
    missing("case", name);
}

int Table::itemIndex(std::string_view item) const
{
    const auto found = std::find(listItems.begin(), listItems.end(), item);
    if (found == listItems.end()) {
        missing("list item", item);
    }
    // Counted from 0: in a list of "a", "b", "c", the item "c" gives 2. The benchmark passes this
    // number straight to CB_SETCURSEL.
    return static_cast<int>(found - listItems.begin());
}

} // namespace expectations
