/*
 * Shrinks the font of a form control whose text does not fit its fixed box. fitFonts walks the
 * shared control table, looks up each widget by its object name and passes it, with the window's
 * font, to the helper for its kind. That helper works out the box left for the text and gives fit
 * a test for a candidate font; fit then searches for the size and sets it. The widgets must
 * already exist under the table's names, with their final sizes, texts and list items, because the
 * measurements are taken from them.
 */
#include "fontfitting.h"

#include "behaviour.h"
#include "noteslabel.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>

namespace form = brevanta::form;
using namespace Qt::Literals::StringLiterals;

namespace {

// Steps down one pixel at a time, so the first size that `fits` accepts is the largest. The floor
// is taken untested: from 12, the sizes 12, 11 and 10 are tried, and if all three fail the result
// is 9. A window font already at or below the floor is kept.
template <typename Fits> void fit(QWidget *widget, const QFont &windowFont, const Fits &fits)
{
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() returns -1.
    const int windowPixelSize = QFontInfo(windowFont).pixelSize();
    QFont candidate = windowFont;
    int pixelSize = windowPixelSize;
    while (pixelSize > form::smallestTextPixels && !fits(candidate)) {
        candidate.setPixelSize(--pixelSize);
    }
    // Only the size is set, so the family and the rest follow the window.
    QFont smaller;
    // With nothing set, the widget takes the window's font again, which also undoes a smaller size
    // from an earlier call.
    if (pixelSize < windowPixelSize) {
        smaller.setPixelSize(pixelSize);
    }
    widget->setFont(smaller);
}

bool textFits(const QFont &font, const QString &text, QSize box, int margin = 0)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) + margin <= box.width() &&
           metrics.height() <= box.height();
}

void fitLabel(QLabel *label, const QFont &font)
{
    const QSize box = label->contentsRect().size();
    fit(label, font,
        [&](const QFont &candidate) { return textFits(candidate, label->text(), box); });
}

void fitButton(QPushButton *button, const QFont &font)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect box =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    fit(button, font, [&](const QFont &candidate) {
        return textFits(candidate, button->text(), box.size(), margin);
    });
}

// The height of a line of `text` as Qt lays it out: the tallest of the fonts
// it is drawn in, the fallback fonts that draw ideographs among them.
qreal lineHeight(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.ascent() + line.descent();
}

// Typed names scroll sideways, so only the height of a line has to fit: a line
// of both scripts, as names mix them, inside the box that the field clips to.
void fitTextBox(QLineEdit *edit, const QFont &font)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // initFrom fills in only what widgets have in common, so the frame's width has to be set here
    // for the style to take it off the box.
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect box = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    fit(edit, font, [&](const QFont &candidate) {
        return QFontMetrics(candidate).height() <= box.height() &&
               lineHeight(candidate, u"名Wgjy"_s) <= box.height();
    });
}

void fitList(QComboBox *list, const QFont &font)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QRect box = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, list);
    fit(list, font, [&](const QFont &candidate) {
        // Any item can become the current one, so the widest decides the size.
        for (int i = 0; i < list->count(); ++i) {
            if (!textFits(candidate, list->itemText(i), box.size())) {
                return false;
            }
        }
        return true;
    });
}

void fitNotes(NotesLabel *notes, const QFont &font)
{
    const QStringList &lines = notes->lines();
    const QSize box = notes->size();
    fit(notes, font, [&](const QFont &candidate) {
        // Seven lines in a height of 86 allow 12 pixels (84) but not 13 (91).
        if (!form::notesFitHeight(QFontInfo(candidate).pixelSize(), box.height(),
                                  static_cast<std::size_t>(lines.size()))) {
            return false;
        }
        const QFontMetrics metrics(candidate);
        return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return metrics.horizontalAdvance(line) <= box.width();
        });
    });
}

} // namespace

void fitFonts(QWidget *window)
{
    // Starting from the window's font, not each widget's own, lets a repeated call enlarge a text
    // as well as shrink it.
    const QFont &font = window->font();
    for (const form::Control *control : form::controls) {
        auto *widget = window->findChild<QWidget *>(
            QString::fromUtf8(control->name.data(), static_cast<qsizetype>(control->name.size())));
        switch (control->kind) {
        case form::Kind::Label:
            fitLabel(qobject_cast<QLabel *>(widget), font);
            break;
        case form::Kind::PushButton:
            fitButton(qobject_cast<QPushButton *>(widget), font);
            break;
        case form::Kind::TextBox:
            fitTextBox(qobject_cast<QLineEdit *>(widget), font);
            break;
        case form::Kind::DropDownList:
            fitList(qobject_cast<QComboBox *>(widget), font);
            break;
        case form::Kind::Notes:
            fitNotes(qobject_cast<NotesLabel *>(widget), font);
            break;
        case form::Kind::Output:
            // It scrolls, so it never needs a smaller font.
            break;
        }
    }
}
