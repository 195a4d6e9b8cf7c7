// The form data and the rules the front ends share, against the table of
// expectations: what every front end builds its window from must be what the
// window is expected to be.
#include "behaviour.h"
#include "expectations.h"
#include "form.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace form = brevanta::form;
using expectations::table;

namespace {

std::string kindName(form::Kind kind)
{
    switch (kind) {
    case form::Kind::Label:
        return "label";
    case form::Kind::TextBox:
        return "textBox";
    case form::Kind::DropDownList:
        return "dropDownList";
    case form::Kind::PushButton:
        return "pushButton";
    case form::Kind::Notes:
        return "notes";
    case form::Kind::Output:
        return "output";
    }
    return "?";
}

std::string enterName(form::EnterKey enter)
{
    switch (enter) {
    case form::EnterKey::MovesOn:
        return "next";
    case form::EnterKey::Platform:
        return "platform";
    case form::EnterKey::Nothing:
        return "nothing";
    }
    return "?";
}

TEST(Form, hasTheWindowsCaptionSizeAndPlace)
{
    EXPECT_EQ(form::caption, table().caption);
    EXPECT_EQ(form::clientSize.width, table().clientWidth);
    EXPECT_EQ(form::clientSize.height, table().clientHeight);
    EXPECT_EQ(form::position.x, table().x);
    EXPECT_EQ(form::position.y, table().y);
    EXPECT_EQ(form::smallestTextPixels, table().smallestTextPixels);
}

TEST(Form, hasEveryControlInOrder)
{
    ASSERT_EQ(form::controls.size(), table().controls.size());
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Control &control = *form::controls.at(i);
        const expectations::Control &expected = table().controls.at(i);
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(control.name, expected.name);
        EXPECT_EQ(kindName(control.kind), expected.kind);
        EXPECT_EQ(control.geometry.x, expected.left());
        EXPECT_EQ(control.geometry.y, expected.top());
        EXPECT_EQ(control.geometry.width, expected.width());
        EXPECT_EQ(control.geometry.height, expected.height());
        EXPECT_EQ(control.text, expected.text);
        EXPECT_EQ(std::vector<std::string>(control.lines.begin(), control.lines.end()),
                  expected.lines);
    }
}

TEST(Form, tabStopsComeInTheirOrder)
{
    std::vector<std::string> stops;
    stops.reserve(form::tabOrder.size());
    for (const form::Control *control : form::tabOrder) {
        stops.emplace_back(control->name);
    }
    EXPECT_EQ(stops, table().tabOrder);
    for (const expectations::Control &expected : table().controls) {
        const bool stop = std::find(stops.begin(), stops.end(), expected.name) != stops.end();
        EXPECT_EQ(stop, expected.tabStop) << expected.name;
    }
}

TEST(Form, listOffersThePlaceholderAndTheGeneratorsActions)
{
    EXPECT_EQ(std::vector<std::string>(form::listItems.begin(), form::listItems.end()),
              table().listItems);
    // Every item but the placeholder makes a snippet.
    for (std::size_t i = 0; i < form::listItems.size(); ++i) {
        EXPECT_EQ(brevanta::generateSnippet(form::listItems.at(i), "", "b", "f", "s").has_value(),
                  i > 0)
            << form::listItems.at(i);
    }
}

TEST(Behaviour, enterAndNamesFollowTheRules)
{
    for (const expectations::Control &expected : table().controls) {
        const form::Control *control = form::find(expected.name);
        ASSERT_NE(control, nullptr) << expected.name;
        if (!expected.enter.empty()) {
            EXPECT_EQ(enterName(form::enterKey(control->kind)), expected.enter) << expected.name;
        }
        // Buttons are named by their text, as every platform names them.
        if (control->kind != form::Kind::PushButton) {
            EXPECT_EQ(form::fieldName(*control), expected.accessibleName) << expected.name;
        }
    }
    EXPECT_EQ(form::outputDescription, table().control("编辑框3").description);
}

TEST(Behaviour, theNewestSnippetsFirstLineIsShownWhenItIsTallerThanTheBox)
{
    // Lines 40 to 44 of the code, in a box that shows 10 lines: the end at the bottom.
    EXPECT_EQ(form::scrollToShow(40, 44, 10), 34);
    // Lines 40 to 64 in the same box: the first line at the top.
    EXPECT_EQ(form::scrollToShow(40, 64, 10), 40);
    // The whole code fits: no scrolling.
    EXPECT_EQ(form::scrollToShow(0, 4, 10), 0);
}

TEST(Behaviour, aSnippetEndsWithItsLastLineOfCode)
{
    // 32 lines of code and the empty line after the final line end.
    EXPECT_EQ(form::snippetEnd(33, true), 32);
    // A box that does not count that line.
    EXPECT_EQ(form::snippetEnd(32, false), 32);
}

TEST(Behaviour, notesLinesAreSpreadOverTheirBox)
{
    const expectations::Control &notes = table().control("标签5");
    // A font whose lines are 17 px apart, seven lines in 86 px: 12 px apart.
    EXPECT_EQ(form::notesLineStep(17, notes.height(), notes.lines.size()), 12);
    // A font whose lines are 11 px apart keeps its own spacing.
    EXPECT_EQ(form::notesLineStep(11, notes.height(), notes.lines.size()), 11);
    EXPECT_TRUE(form::notesFitHeight(12, notes.height(), notes.lines.size()));
    EXPECT_FALSE(form::notesFitHeight(13, notes.height(), notes.lines.size()));
}

TEST(Form, pageTextsAreTheTables)
{
    EXPECT_EQ(form::pageEndedText, table().pageEnded);
    EXPECT_EQ(form::pageFailedText, table().pageFailed);
    EXPECT_EQ(form::pageNoRoomText, table().pageNoRoom);
}

} // namespace
