/*
 * Builds the window's widgets from the shared form data and turns a click on the generate button
 * into new output code. Widgets are created in the order of form::controls, so
 * form::creationIndex() finds a control's widget in m_controls. A click reads the fields, passes
 * them to the generator with the code so far, and puts the result back in the output box. Enter is
 * caught by an event filter before the control sees it, and a change of font or style fits the
 * texts again.
 */
#include "mainwindow.h"

#include "behaviour.h"
#include "codeview.h"
#include "fontfitting.h"
#include "generator.h"
#include "noteslabel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <string_view>

namespace form = brevanta::form;

namespace {

QString text(std::string_view utf8)
{
    // A string_view need not end in a null character, so the size goes along with the pointer.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Makes the widget for one control and places it. The parent owns the widget, so nothing here or
// in the window deletes it.
QWidget *create(const form::Control &control, QWidget *parent)
{
    QWidget *widget = nullptr;
    switch (control.kind) {
    case form::Kind::Label:
        widget = new QLabel(text(control.text), parent);
        break;
    case form::Kind::TextBox: {
        auto *edit = new QLineEdit(parent);
        // Names of any length reach the code whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        widget = edit;
        break;
    }
    case form::Kind::DropDownList: {
        auto *list = new QComboBox(parent);
        for (const std::string_view item : form::listItems) {
            list->addItem(text(item));
        }
        widget = list;
        break;
    }
    case form::Kind::PushButton:
        widget = new QPushButton(text(control.text), parent);
        break;
    case form::Kind::Notes: {
        QStringList lines;
        for (const std::string_view line : control.lines) {
            lines << text(line);
        }
        widget = new NotesLabel(lines, parent);
        break;
    }
    case form::Kind::Output:
        widget = new CodeView(parent);
        break;
    }
    // The object name is the key back to the form data: eventFilter() passes it to form::find(),
    // and fitFonts() looks the controls up by it.
    widget->setObjectName(text(control.name));
    const form::Rect &box = control.geometry;
    widget->setGeometry(box.x, box.y, box.width, box.height);

    // The Tab key visits the stops in the order of creation. The output box is no
    // stop, but a click still focuses it for selecting with the keyboard.
    const bool stop = std::any_of(form::tabOrder.begin(), form::tabOrder.end(),
                                  [&](const form::Control *c) { return c->name == control.name; });
    widget->setFocusPolicy(
        stop ? Qt::StrongFocus
             : (control.kind == form::Kind::Output ? Qt::ClickFocus : Qt::NoFocus));
    // Without a name from the shared rule, the widget keeps the accessible name that Qt works out
    // itself.
    if (const std::string_view name = form::fieldName(control); !name.empty()) {
        widget->setAccessibleName(text(name));
    }
    return widget;
}

// Entry i of the result belongs to entry i of form::controls. The constructor's index lookups and
// its event filter loop rely on this.
std::array<QWidget *, form::controls.size()> createControls(QWidget *parent)
{
    std::array<QWidget *, form::controls.size()> widgets{};
    std::transform(form::controls.begin(), form::controls.end(), widgets.begin(),
                   [parent](const form::Control *control) { return create(*control, parent); });
    return widgets;
}

} // namespace

// Members are initialized in the order of their declaration, so m_controls must stay declared
// before the typed pointers that are read from it. The casts must match the widget classes that
// create() picks for each kind, or a pointer becomes null.
MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent), m_controls(createControls(this)),
      m_actionList(qobject_cast<QComboBox *>(m_controls[form::creationIndex(form::actionList)])),
      m_buttonNameEdit(
          qobject_cast<QLineEdit *>(m_controls[form::creationIndex(form::buttonNameEdit)])),
      m_functionNameEdit(
          qobject_cast<QLineEdit *>(m_controls[form::creationIndex(form::functionNameEdit)])),
      m_sceneNameEdit(
          qobject_cast<QLineEdit *>(m_controls[form::creationIndex(form::sceneNameEdit)])),
      m_generateButton(
          qobject_cast<QPushButton *>(m_controls[form::creationIndex(form::generateButton)])),
      m_exitButton(qobject_cast<QPushButton *>(m_controls[form::creationIndex(form::exitButton)])),
      m_output(qobject_cast<CodeView *>(m_controls[form::creationIndex(form::output)]))
{
    setWindowTitle(text(form::caption));

    for (const form::NamedField &named : form::namedFields) {
        qobject_cast<QLabel *>(m_controls.at(form::creationIndex(*named.label)))
            ->setBuddy(m_controls.at(form::creationIndex(*named.field)));
    }
    m_output->setAccessibleDescription(text(form::outputDescription));

    // Controls whose Enter is left to the platform get no filter, so eventFilter() can swallow
    // Enter for whatever it watches here.
    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        if (form::enterKey(form::controls.at(i)->kind) != form::EnterKey::Platform) {
            m_controls.at(i)->installEventFilter(this);
        }
    }
    connect(m_generateButton, &QPushButton::clicked, this, &MainWindow::generate);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

    // Fitting looks widgets up by name and measures them against their boxes, so it comes after
    // all of them are created and placed.
    fitFonts(this);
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
    // The generator gets the old code and returns the whole new text, which is why setCode()
    // replaces instead of appending. With no result the output stays as it was. The reference
    // `output` is not used after setCode().
    if (auto result =
            brevanta::generateSnippet(action, output, buttonName, functionName, sceneName)) {
        m_output->setCode(std::move(*result));
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also how a change of the desktop's font arrives; a change of style or
    // theme changes the room that the controls keep around their texts.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitFonts(this);
    }
}

// Enter, as the shared rule has it for each kind of control. An open list's
// popup gets its keys itself, and an input method's Enter arrives as its commit.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto *keys =
        event->type() == QEvent::KeyPress ? dynamic_cast<QKeyEvent *>(event) : nullptr;
    // Qt has two codes for this key: Key_Return for the main one and Key_Enter for the one on the
    // number pad. Other keys and other events take the normal path.
    if (keys == nullptr || (keys->key() != Qt::Key_Return && keys->key() != Qt::Key_Enter)) {
        return QWidget::eventFilter(watched, event);
    }
    const auto *control = form::find(watched->objectName().toStdString());
    if (control != nullptr && form::enterKey(control->kind) == form::EnterKey::MovesOn) {
        focusNextChild();
    }
    // Returning true ends the event here, so the control never gets the key, whether the focus
    // moved on or nothing happened.
    return true;
}
