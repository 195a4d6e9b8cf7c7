#include "mainwindow.h"

#include "codeview.h"
#include "form.h"
#include "generator.h"
#include "instructionslabel.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <limits>
#include <string_view>

namespace form = brevanta::form;

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

template <typename Widget> Widget *place(Widget *widget, const form::Control &control)
{
    const form::Rect &box = control.geometry;
    widget->setObjectName(text(control.name));
    widget->setGeometry(box.x, box.y, box.width, box.height);
    return widget;
}

QLabel *label(QWidget *parent, const form::Control &control)
{
    return place(new QLabel(text(control.text), parent), control);
}

QLineEdit *textBox(QWidget *parent, const form::Control &control)
{
    auto *edit = place(new QLineEdit(parent), control);
    // Names of any length reach the code whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPushButton *button(QWidget *parent, const form::Control &control)
{
    return place(new QPushButton(text(control.text), parent), control);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent),
      // Created in the form's order, which is also the Tab key's.
      m_buttonNameLabel(label(this, form::buttonNameLabel)),
      m_buttonNameEdit(textBox(this, form::buttonNameEdit)),
      m_functionNameLabel(label(this, form::functionNameLabel)),
      m_functionNameEdit(textBox(this, form::functionNameEdit)),
      m_sceneNameLabel(label(this, form::sceneNameLabel)),
      m_sceneNameEdit(textBox(this, form::sceneNameEdit)),
      m_actionLabel(label(this, form::actionLabel)),
      m_actionList(place(new QComboBox(this), form::actionList)),
      m_generateButton(button(this, form::generateButton)),
      m_exitButton(button(this, form::exitButton)),
      m_instructions(
          place(new InstructionsLabel(text(form::instructions.text), this), form::instructions)),
      m_output(place(new CodeView(this), form::output))
{
    setWindowTitle(text(form::caption));

    for (const std::string_view action : form::actions) {
        m_actionList->addItem(text(action));
    }
    m_output->setFocusPolicy(Qt::ClickFocus);

    // Screen readers announce each field by its label.
    for (const form::NamedField &named : form::namedFields) {
        auto *field = findChild<QWidget *>(text(named.field->name));
        findChild<QLabel *>(text(named.label->name))->setBuddy(field);
        field->setAccessibleName(text(form::accessibleName(*named.label)));
    }
    m_output->setAccessibleName(text(form::outputName));
    m_output->setAccessibleDescription(text(form::outputDescription));

    for (QLineEdit *edit : {m_buttonNameEdit, m_functionNameEdit, m_sceneNameEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(m_generateButton, &QPushButton::clicked, this, &MainWindow::generate);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

    fitFonts();
    move(form::position.x, form::position.y);
    setFixedSize(form::clientSize.width, form::clientSize.height);
    // A window of fixed size has nothing to maximize to.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void MainWindow::generate()
{
    const std::string action = m_actionList->currentText().toStdString();
    const std::string &output = m_output->code();
    const std::string buttonName = m_buttonNameEdit->text().toStdString();
    const std::string functionName = m_functionNameEdit->text().toStdString();
    const std::string sceneName = m_sceneNameEdit->text().toStdString();
    if (auto result =
            brevanta::generateSnippet(action, output, buttonName, functionName, sceneName)) {
        m_output->setCode(std::move(*result));
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also how a change of the desktop's font arrives.
    if (event->type() == QEvent::FontChange) {
        fitFonts();
    }
}

// The controls keep their fixed boxes on every desktop. Each one whose text does
// not fit its box at the window's font gets the largest smaller size at which it
// does; every other control, the output box first of all, keeps the window's font.
void MainWindow::fitFonts()
{
    const QFont windowFont = font();
    const auto fit = [&windowFont](QWidget *widget, const auto &fits) {
        constexpr int smallestPixelSize = 9;
        const int windowPixelSize = QFontInfo(windowFont).pixelSize();
        QFont candidate = windowFont;
        int pixelSize = windowPixelSize;
        while (pixelSize > smallestPixelSize && !fits(candidate)) {
            candidate.setPixelSize(--pixelSize);
        }
        // Only the size is set, so the family and the rest follow the window.
        QFont smaller;
        if (pixelSize < windowPixelSize) {
            smaller.setPixelSize(pixelSize);
        }
        widget->setFont(smaller);
    };

    for (QLabel *label :
         {m_buttonNameLabel, m_functionNameLabel, m_sceneNameLabel, m_actionLabel}) {
        const QSize box = label->contentsRect().size();
        fit(label, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            return metrics.horizontalAdvance(label->text()) <= box.width() &&
                   metrics.height() <= box.height();
        });
    }

    for (QPushButton *button : {m_generateButton, m_exitButton}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect box =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        fit(button, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            return metrics.horizontalAdvance(button->text()) + margin <= box.width() &&
                   metrics.height() <= box.height();
        });
    }

    // Typed names scroll sideways, so only the height of a line has to fit.
    for (QLineEdit *edit : {m_buttonNameEdit, m_functionNameEdit, m_sceneNameEdit}) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect box = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        fit(edit, [&](const QFont &font) { return QFontMetrics(font).height() <= box.height(); });
    }
    {
        QStyleOptionComboBox option;
        option.initFrom(m_actionList);
        const QRect box = m_actionList->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_actionList);
        fit(m_actionList, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            for (int i = 0; i < m_actionList->count(); ++i) {
                if (metrics.horizontalAdvance(m_actionList->itemText(i)) > box.width()) {
                    return false;
                }
            }
            return metrics.height() <= box.height();
        });
    }

    const QStringList lines = m_instructions->lines();
    const QSize notes = m_instructions->size();
    fit(m_instructions, [&](const QFont &font) {
        // Ideographs fill about one em, so lines one em apart keep them apart.
        if (QFontInfo(font).pixelSize() * lines.size() > notes.height()) {
            return false;
        }
        const QFontMetrics metrics(font);
        return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return metrics.horizontalAdvance(line) <= notes.width();
        });
    });
}
