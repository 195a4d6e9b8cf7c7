#pragma once

// What every front end does with the form, decided once: the Qt window, the
// Win32 window and the page each follow these rules, and their tests check them
// against the same table of expectations.

#include "form.h"

#include <algorithm>
#include <string_view>

namespace brevanta::form {

// --- Text sizes -----------------------------------------------------------
// Each control keeps its box. Its text is drawn in the system's font, or, where
// that does not fit the box, in the largest smaller size that does; never below
// this many pixels at 96 DPI (scaled with the DPI). The output box scrolls, so it
// always keeps the system's font.
inline constexpr int smallestTextPixels = 9;

// What must fit, by kind: a label's or a button's whole text; one line's height
// in a text box; every item in the list; and every line of the notes, with the
// lines one em apart (ideographs fill about one em, so that keeps them apart).
constexpr bool notesFitHeight(int emPixels, int boxHeight, std::size_t lineCount)
{
    return emPixels * static_cast<int>(lineCount) <= boxHeight;
}

// --- The notes --------------------------------------------------------------
// Each line of the notes is drawn left-aligned and unwrapped, from the box's top,
// one step below the line before: the font's own line spacing, or less where that
// is needed for every line to show.
constexpr int notesLineStep(int lineSpacing, int boxHeight, std::size_t lineCount)
{
    return std::min(lineSpacing, boxHeight / static_cast<int>(std::max<std::size_t>(lineCount, 1)));
}

// --- The Enter key -----------------------------------------------------------
enum class EnterKey {
    MovesOn,  // to the next Tab stop, as Tab does
    Nothing,  // the key is taken and does nothing
    Platform, // as the platform's own control takes it
};

// In the three text boxes and in the closed list, Enter moves on; in the output
// box it does nothing. A push button takes Enter as its platform does: Windows
// and browsers press it, Qt's buttons outside a dialog ignore it. Enter that
// commits an input method's composition belongs to the input method.
constexpr EnterKey enterKey(Kind kind)
{
    switch (kind) {
    case Kind::TextBox:
    case Kind::DropDownList:
        return EnterKey::MovesOn;
    case Kind::PushButton:
        return EnterKey::Platform;
    case Kind::Label:
    case Kind::Notes:
    case Kind::Output:
        break;
    }
    return EnterKey::Nothing;
}

// --- Ctrl+A ------------------------------------------------------------------
// In the three text boxes and in the output box, Ctrl+A selects the whole text,
// so that Ctrl+C then copies all of it; selecting the whole collected code is
// the output box's main use. Where the platform's control does not do this by
// itself (a read-only multi-line box on Windows), the front end does.
constexpr bool ctrlASelectsAll(Kind kind)
{
    return kind == Kind::TextBox || kind == Kind::Output;
}

// --- The newest snippet --------------------------------------------------------
// After each click the newest snippet is in view: the output box scrolls so that
// the snippet's end is at the bottom, or, when the snippet is taller than the
// box, so that its first line is at the top. `top` and `bottom` are where the
// snippet starts and ends in the whole text, `view` how much of it the box shows,
// all in one unit (lines or pixels); the result is the position to scroll to.
constexpr int scrollToShow(int top, int bottom, int view)
{
    return std::max(0, std::min(top, bottom - view));
}

// Where the newest snippet ends, for `bottom`: with its last line of code. The
// empty line that the code's final line end leaves below it belongs to no
// snippet. A box that counts that line among its `lines` (it does when the code
// ends with a line end) leaves it out here.
constexpr int snippetEnd(int lines, bool endsWithLineEnd)
{
    return endsWithLineEnd ? lines - 1 : lines;
}

// --- Names for screen readers ----------------------------------------------------
// A field is named by the label that names it, without the label's closing
// colon; the output box by `outputName`. Where a platform decides for itself:
// on Linux (AT-SPI) and under Wine a drop-down list is announced by its current
// item, and tied to its label by a relation where the platform has one.
constexpr std::string_view accessibleName(const Control &label)
{
    constexpr std::string_view colon = "：";
    std::string_view name = label.text;
    if (name.ends_with(colon)) {
        name.remove_suffix(colon.size());
    }
    return name;
}

// The name of a field, or empty for a control that names nothing.
constexpr std::string_view fieldName(const Control &field)
{
    if (field.kind == Kind::Output) {
        return outputName;
    }
    for (const NamedField &named : namedFields) {
        if (named.field->name == field.name) {
            return accessibleName(*named.label);
        }
    }
    return {};
}

} // namespace brevanta::form
