// Writes the page's title and form, as HTML, and its geometry, as CSS, from the
// form data.
// Run at build time. Usage: page HEAD.html BODY.html FORM.css
#include "form.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace brevanta::form;

// Shown in place of the form once it has ended: a page cannot close its own tab.
constexpr std::string_view endedText = "Brevanta 已退出，可以关闭此页面。";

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

std::string html(const Control &control)
{
    const std::string id = escaped(control.name);
    std::string attributes = "id=\"" + id + "\"";
    if (const auto r = role(control); !r.empty()) {
        attributes += " data-role=\"" + std::string(r) + "\"";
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
        for (const std::string_view action : actions) {
            out += first ? "<option selected>" : "<option>";
            out += escaped(action) + "</option>";
            first = false;
        }
        return out + "</select>";
    }
    case Kind::PushButton:
        return "<button type=\"button\" " + attributes + ">" + escaped(control.text) + "</button>";
    case Kind::Notes:
        return "<div " + attributes + " class=\"notes\">" + escaped(control.text) + "</div>";
    case Kind::Output:
        return "<div " + attributes +
               " class=\"output\" role=\"textbox\" aria-readonly=\"true\" "
               "aria-multiline=\"true\" aria-label=\"" +
               escaped(outputName) + "\" aria-describedby=\"" + id + "-description\" " +
               R"(tabindex="-1"></div><div id=")" + id + R"(-description" hidden>)" +
               escaped(outputDescription) + "</div>";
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
    body << R"(<main id="MainWindow" aria-label=")" << escaped(caption) << "\">\n";
    for (const Control *control : controls) {
        body << html(*control) << '\n';
    }
    body << "</main>\n<p id=\"ended\" hidden>" << escaped(endedText) << "</p>\n";

    std::ofstream style(argv[3], std::ios::binary);
    style << css("#MainWindow,#ended", position.x, position.y, clientSize.width, clientSize.height);
    for (const Control *control : controls) {
        const Rect &g = control->geometry;
        style << css("#" + std::string(control->name), g.x, g.y, g.width, g.height);
    }
    return head && body && style ? 0 : 1;
}
