// Writes the page's title and form, as HTML, and its geometry, as CSS, from the
// form data.
// Run at build time. Usage: page HEAD.html BODY.html FORM.css
#include "behaviour.h"
#include "form.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace brevanta::form;

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            break; // HTML keeps line feeds only
        default:
            out += c;
        }
    }
    return out;
}

const Control *namedBy(const Control &label)
{
    for (const auto &named : namedFields) {
        if (named.label == &label) {
            return named.field;
        }
    }
    return nullptr;
}

// What the page's script does with a control, where it does anything.
struct Role
{
    const Control *control;
    std::string_view name;
};
constexpr std::array roles{
    Role{&buttonNameEdit, "buttonName"},
    Role{&functionNameEdit, "functionName"},
    Role{&sceneNameEdit, "sceneName"},
    Role{&actionList, "action"},
    Role{&generateButton, "generate"},
    Role{&exitButton, "exit"},
    Role{&output, "output"},
};

std::string_view role(const Control &control)
{
    for (const Role &r : roles) {
        if (r.control == &control) {
            return r.name;
        }
    }
    return {};
}

// What Enter does in the control, where the page rather than the browser decides.
std::string_view enter(const Control &control)
{
    switch (enterKey(control.kind)) {
    case EnterKey::MovesOn:
        return "next";
    case EnterKey::Nothing:
        return "nothing";
    case EnterKey::Platform:
        break;
    }
    return {};
}

std::string html(const Control &control)
{
    const std::string id = escaped(control.name);
    std::string attributes = "id=\"" + id + "\"";
    if (const auto r = role(control); !r.empty()) {
        attributes += " data-role=\"" + std::string(r) + "\"";
    }
    if (const auto e = enter(control); !e.empty()) {
        attributes += " data-enter=\"" + std::string(e) + "\"";
    }
    // Named by the shared rule, over what the label beside the field says.
    if (const auto name = fieldName(control); !name.empty()) {
        attributes += " aria-label=\"" + escaped(name) + "\"";
    }
    switch (control.kind) {
    case Kind::Label: {
        const Control *field = namedBy(control);
        return "<label " + attributes +
               (field != nullptr ? " for=\"" + escaped(field->name) + "\"" : std::string()) + ">" +
               escaped(control.text) + "</label>";
    }
    case Kind::TextBox:
        return "<input type=\"text\" " + attributes +
               " autocomplete=\"off\" autocapitalize=\"off\" "
               "spellcheck=\"false\">";
    case Kind::DropDownList: {
        std::string out = "<select " + attributes + ">";
        bool first = true;
        for (const std::string_view item : listItems) {
            out += first ? "<option selected>" : "<option>";
            out += escaped(item) + "</option>";
            first = false;
        }
        return out + "</select>";
    }
    case Kind::PushButton:
        return "<button type=\"button\" " + attributes + ">" + escaped(control.text) + "</button>";
    case Kind::Notes: {
        // One block for each line. The script fits the font by the shared rule, to
        // at most the largest font at which the lines fit the box's height, and
        // sets the step between them: the font's line spacing, but no more than
        // the rule allows.
        const int height = control.geometry.height;
        const std::size_t lines = control.lines.size();
        int largestFont = 0;
        while (notesFitHeight(largestFont + 1, height, lines)) {
            ++largestFont;
        }
        const int most = notesLineStep(std::numeric_limits<int>::max(), height, lines);
        std::string out = "<div " + attributes + R"( class="notes" data-largest-font=")" +
                          std::to_string(largestFont) + R"(" data-line-step-limit=")" +
                          std::to_string(most) + "\">";
        for (const std::string_view line : control.lines) {
            out += "<div>" + escaped(line) + "</div>";
        }
        return out + "</div>";
    }
    case Kind::Output:
        return "<div " + attributes +
               " class=\"output\" role=\"textbox\" aria-readonly=\"true\" "
               "aria-multiline=\"true\" aria-describedby=\"" +
               id + "-description\" " + R"(tabindex="-1"></div><div id=")" + id +
               R"(-description" hidden>)" + escaped(outputDescription) + "</div>";
    }
    return {};
}

std::string css(std::string_view selector, int x, int y, int width, int height)
{
    return std::string(selector) + "{left:" + std::to_string(x) + "px;top:" + std::to_string(y) +
           "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px}\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: page HEAD.html BODY.html FORM.css\n", stderr);
        return 2;
    }
    std::ofstream head(argv[1], std::ios::binary);
    head << "<title>" << escaped(caption) << "</title>\n";

    std::ofstream body(argv[2], std::ios::binary);
    body << R"(<main id="MainWindow" aria-label=")" << escaped(caption)
         << R"(" data-smallest-text=")" << smallestTextPixels << "\">\n";
    for (const Control *control : controls) {
        body << html(*control) << '\n';
    }
    body << "</main>\n<p id=\"ended\" hidden>" << escaped(pageEndedText) << "</p>\n"
         << R"(<p id="failed" role="alert" hidden>)" << escaped(pageFailedText) << "</p>\n"
         << R"(<p id="noroom" role="alert" hidden>)" << escaped(pageNoRoomText) << "</p>\n";

    std::ofstream style(argv[3], std::ios::binary);
    style << css("#MainWindow,#ended", position.x, position.y, clientSize.width, clientSize.height);
    // Where the form is, above it: the messages that it cannot generate.
    style << css("#failed,#noroom", position.x, 0, clientSize.width, position.y);
    for (const Control *control : controls) {
        const Rect &g = control->geometry;
        style << css("#" + std::string(control->name), g.x, g.y, g.width, g.height);
    }
    return head && body && style ? 0 : 1;
}
