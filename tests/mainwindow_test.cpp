/*
 * Drives the main window with simulated keys, clicks and clipboard use, and compares what it
 * shows, holds and copies with values written out here. Most tests type the names, pick an action
 * by its place in the list, click the generate button and then read the code back. The code is
 * checked in two forms: the exact bytes with CR LF line ends, and the lines as the output box
 * displays them. Tests that end the program run a real event loop and look at its exit code.
 */
#include "instructionslabel.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The snippets a user gets for button "btn" and function "go".
const QByteArray startSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                "function go(event:MouseEvent):void{\r\n"
                                "play();\r\n"
                                "}\r\n";
// The four spaces before stop(); belong to the expected bytes; play(); in the snippet above has
// none.
const QByteArray pauseSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                "function go(event:MouseEvent):void{\r\n"
                                "    stop();\r\n"
                                "}\r\n";

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data supplies
// the rows for the test it is named after, and init and cleanup run around each test and each row.
// The helpers stand under plain private so that they are not taken for tests.
class MainWindowTest : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldHaveDefaultValues_data();
    void shouldHaveDefaultValues();
    void shouldHaveDefaultWindowAndListState();
    void everyTextFitsItsControl();

    void textsFollowTheDesktopPalette();

    void tabVisitsTheStopsInOrder();
    void enterMovesToTheNextStop();
    void escapeKeepsTheWindowOpen();

    void generatesTheSnippetForEachAction_data();
    void generatesTheSnippetForEachAction();
    void placeholderOrPickingAloneChangesNothing();
    void eachClickAppendsOneSnippet();
    void copyingGivesTheExactCode();
    void copyingPartOfTheCodeKeepsItsLineEnds();
    void longPastedNameGoesThroughWhole();

    void keyboardAloneGeneratesAndExits();
    void controlsCarryAccessibleNames_data();
    void controlsCarryAccessibleNames();

    void exitButtonEndsTheEventLoop();
    void closingTheWindowEndsTheEventLoop();

private:
    // Types the two names that startSnippet and pauseSnippet contain, and leaves the jump name
    // empty.
    void enterNames() const
    {
        typeInto("编辑框1", u"btn"_s);
        typeInto("编辑框2", u"go"_s);
    }
    // The output box shows each line of the code as a line of its own.
    void expectShown(const QByteArray &code, int lines) const
    {
        // The number of lines includes the empty one after the final line end, so one snippet of
        // four lines counts 5. A failed QCOMPARE returns from this helper only; the calling test
        // runs on but is still marked as failed.
        auto *view = child<CodeView>("编辑框3");
        QCOMPARE(view->blockCount(), lines);
        QCOMPARE(view->toPlainText(), QString::fromUtf8(code).replace(u"\r\n"_s, u"\n"_s));
    }
    int exitCodeAfter(const std::function<void()> &action);
};

// Each test and each data row starts from a newly shown window, so no test may count on what an
// earlier one typed or generated.
void MainWindowTest::init()
{
    showWindow();
}

void MainWindowTest::cleanup()
{
    // The clipboard outlives the window, so a test that reads it has to fill or clear it first.
    m_window.reset();
}

// Returns the exit code of an event loop in which the action runs: 0 for an ordinary end, 99 when
// the loop had to be given up. The action is queued with a zero timer because a request to quit
// has no effect until exec() has started the loop.
int MainWindowTest::exitCodeAfter(const std::function<void()> &action)
{
    QTimer::singleShot(0, m_window.get(), action);
    // A window that stays open would hang the test; give up after a while instead.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}

void MainWindowTest::shouldHaveDefaultValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tabStop");

    // The object name doubles as the row's name, so a failure says which control it concerns.
    // Everything goes through fromUtf8 because the names and texts are UTF-8 literals.
    const auto row = [](const char *name, const char *kind, QRect geometry, const char *text,
                        bool tabStop) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(kind) << geometry
                            << QString::fromUtf8(text) << tabStop;
    };
    row("标签1", "QLabel", {2, 18, 56, 24}, "按钮名称：", false);
    row("编辑框1", "QLineEdit", {62, 17, 96, 24}, "", true);
    row("标签2", "QLabel", {2, 58, 56, 24}, "函数名称：", false);
    row("编辑框2", "QLineEdit", {62, 57, 96, 24}, "", true);
    row("标签4", "QLabel", {2, 99, 56, 24}, "跳转名称：", false);
    row("编辑框4", "QLineEdit", {62, 99, 96, 24}, "", true);
    row("标签3", "QLabel", {2, 140, 56, 25}, "代码分类：", false);
    row("组合框1", "QComboBox", {63, 141, 98, 20}, "——", true);
    row("按钮1", "QPushButton", {9, 177, 61, 32}, "一键生成", true);
    row("按钮2", "QPushButton", {97, 177, 61, 32}, "退出", true);
    // Seven lines, two of them empty: the three line ends in a row finish line four and make lines
    // five and six. The final line end starts no eighth line, as everyTextFitsItsControl counts
    // them.
    row("标签5", "QLabel", {2, 216, 168, 86},
        "使用说明\r\n生成代码后复制到代码编辑窗口\r\n选中粘贴的代码使用格式套用\r\n即可完成代码制作"
        "\r\n\r\n\r\n"
        "                By:Orvek、Dulme\r\n",
        false);
    row("编辑框3", "QPlainTextEdit", {175, 10, 386, 293}, "", false);
}

void MainWindowTest::shouldHaveDefaultValues()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, tabStop);

    auto *widget = m_window->findChild<QWidget *>(name);
    if (widget == nullptr) {
        // Stops here because the checks below would dereference the null pointer.
        QFAIL(qPrintable(name));
    }
    // Accepts subclasses too, so a CodeView passes as a QPlainTextEdit. On failure the message is
    // the widget's real class.
    QVERIFY2(widget->inherits(kind.toLatin1()), widget->metaObject()->className());
    // The expected rectangles are in the window's coordinates, which geometry() gives only for a
    // direct child of the window.
    QCOMPARE(widget->parentWidget(), m_window.get());
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    // Tests a single bit: StrongFocus (11) contains TabFocus (1), ClickFocus (2) does not. The
    // cast is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), tabStop);

    // Picks the checks by the widget's type, since each class gives its text through a different
    // call. The output box has no use for the row's text and is checked for being empty instead.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat() == Qt::RichText, false);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(edit->text(), text);
        QVERIFY(!edit->isReadOnly());
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
    } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
        QCOMPARE(list->currentText(), text);
    } else if (auto *view = qobject_cast<CodeView *>(widget)) {
        // The exact code and the displayed text are read separately, so both have to start out
        // empty.
        QVERIFY(view->code().empty());
        QVERIFY(view->toPlainText().isEmpty());
        QVERIFY(view->isReadOnly());
        // Not a Tab stop, but a click still focuses it for keyboard selection.
        QCOMPARE(view->focusPolicy(), Qt::ClickFocus);
        QVERIFY(view->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

void MainWindowTest::shouldHaveDefaultWindowAndListState()
{
    QCOMPARE(m_window->windowTitle(), u"Brevanta"_s);
    QCOMPARE(m_window->size(), QSize(566, 308));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!m_window->windowIcon().isNull());
    // value(0) gives an invalid size when the icon has none, so the comparison fails where at(0)
    // would stop the program.
    QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(128, 128));
    QCOMPARE(QCoreApplication::applicationName(), u"Brevanta"_s);
    QCOMPARE(QCoreApplication::applicationVersion(), u"1.2.0.0"_s);

    auto *list = child<QComboBox>("组合框1");
    QVERIFY(!list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    // The order matters beyond this test: the others pick actions by these positions, 0 for the
    // placeholder, 1 for start and so on up to 6 for quit.
    QCOMPARE(items, QStringList({u"——"_s, u"开始"_s, u"暂停"_s, u"停止"_s, u"返回"_s, u"跳转"_s,
                                 u"退出"_s}));
    QCOMPARE(list->currentIndex(), 0);

    // Pasted names are not cut at QLineEdit's default 32767 characters.
    for (const char *name : {"编辑框1", "编辑框2", "编辑框4"}) {
        QCOMPARE(child<QLineEdit>(name)->maxLength(), std::numeric_limits<int>::max());
    }
}

void MainWindowTest::everyTextFitsItsControl()
{
    for (const char *name : {"标签1", "标签2", "标签3", "标签4"}) {
        const auto *label = child<QLabel>(name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        QVERIFY2(label->fontMetrics().height() <= label->height(), name);
    }
    for (const char *name : {"按钮1", "按钮2"}) {
        const auto *button = child<QPushButton>(name);
        // Strictly less, so the text may not take up the button's whole width.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), name);
    }

    // All seven lines of the usage notes show, the credit line included, each at
    // least one em apart and none wider than the label.
    const auto *notes = child<InstructionsLabel>("标签5");
    const QStringList lines = notes->lines();
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.constLast(), u"                By:Orvek、Dulme"_s);
    // With a height of 86 px, seven lines can be at most 12 whole pixels apart: 7 × 12 is 84, but
    // 7 × 13 is 91.
    QVERIFY(notes->lineStep() * lines.size() <= notes->contentsRect().height());
    // QFontInfo reports the size of the font really in use; QFont's own pixelSize() is -1 when the
    // size was set in points.
    QVERIFY(notes->lineStep() >= QFontInfo(notes->font()).pixelSize());
    for (const QString &line : lines) {
        QVERIFY2(notes->fontMetrics().horizontalAdvance(line) <= notes->width(), qPrintable(line));
    }
}

void MainWindowTest::textsFollowTheDesktopPalette()
{
    // A dark theme: every text must come out in the palette's light text colour.
    QPalette dark = m_window->palette();
    // The background is a grey, whose green and red are equal, so it can never pass for text. Pure
    // text colour has a difference of 255, and an edge pixel passes the limit of 100 once about 40
    // percent of it is text.
    const QColor background(0x20, 0x20, 0x20);
    const QColor text(0x00, 0xff, 0x80);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        // Setting a role without naming a colour group changes it for the active, inactive and
        // disabled states alike, so the result does not depend on which of them a control is in.
        dark.setColor(role, background);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, text);
    }
    m_window->setPalette(dark);
    // The text box and the output box start out empty and would have no coloured pixel to find
    // without this text and this snippet.
    typeInto("编辑框1", u"btn"_s);
    pickAction(1);
    clickGenerate();

    for (const char *name : {"标签1", "标签5", "编辑框1", "按钮1", "组合框1", "编辑框3"}) {
        const QImage image = child<QWidget>(name)->grab().toImage();
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 0; x < image.width() && !found; ++x) {
                // Antialiased edges blend with the background, so any clearly
                // green pixel shows the palette's text colour at work.
                const QColor pixel = image.pixelColor(x, y);
                found = pixel.green() - pixel.red() > 100;
            }
        }
        QVERIFY2(found, name);
    }
}

// Seven names for six stops: five presses reach the last stop and the sixth must wrap round to the
// first. The output box is missing from the list because Tab passes it by.
void MainWindowTest::tabVisitsTheStopsInOrder()
{
    child<QLineEdit>("编辑框1")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        // Each key goes to whatever holds the focus at that moment, as a real key would, so one
        // wrong move shows in all that follows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({u"编辑框1"_s, u"编辑框2"_s, u"编辑框4"_s, u"组合框1"_s,
                                   u"按钮1"_s, u"按钮2"_s, u"编辑框1"_s}));
}

// Key_Return is the main key and Key_Enter the one on the keypad; both have to move on. The output
// must stay empty at the end, so Enter in a name box may not set off the generate button.
void MainWindowTest::enterMovesToTheNextStop()
{
    typeInto("编辑框1", u"btn"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("编辑框2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("编辑框4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>("组合框1"));
    QCOMPARE(output(), QByteArray());
}

void MainWindowTest::escapeKeepsTheWindowOpen()
{
    typeInto("编辑框1", u"btn"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Sent to the window as well as to the text box, because a window built on QDialog would close
    // on this key.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>("编辑框1")->text(), u"btn"_s);
}

// The number in each row is the action's place in the list. The jump row alone has the scene name
// in its code.
void MainWindowTest::generatesTheSnippetForEachAction_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("start") << 1 << startSnippet;
    QTest::newRow("pause") << 2 << pauseSnippet;
    // Stop and back both return to the cover scene.
    const QByteArray coverSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                    "function go(event:MouseEvent):void{\r\n"
                                    "gotoAndPlay(1,\"封面\")\r\n"
                                    "}\r\n";
    QTest::newRow("stop") << 3 << coverSnippet;
    QTest::newRow("back") << 4 << coverSnippet;
    QTest::newRow("jump") << 5
                          << QByteArray("btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                        "function go(event:MouseEvent):void{\r\n"
                                        "gotoAndPlay(1,\"片尾 2\")\r\n"
                                        "}\r\n");
    QTest::newRow("quit") << 6
                          << QByteArray("btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                        "function go(event:MouseEvent):void{\r\n"
                                        "fscommand(\"quit\")\r\n"
                                        "}\r\n");
}

void MainWindowTest::generatesTheSnippetForEachAction()
{
    QFETCH(int, action);
    QFETCH(QByteArray, expected);

    enterNames();
    // Typed for every row, so the rows other than jump also show that a filled-in jump name does
    // not leak into their code.
    typeInto("编辑框4", u"片尾 2"_s);
    pickAction(action);
    clickGenerate();
    QCOMPARE(output(), expected);

    // Four lines shown, then the empty line after the final line end.
    expectShown(expected, 5);
}

void MainWindowTest::placeholderOrPickingAloneChangesNothing()
{
    enterNames();
    clickGenerate();
    QCOMPARE(output(), QByteArray());
    QVERIFY(child<CodeView>("编辑框3")->toPlainText().isEmpty());

    // Goes through all six actions without a click: the output may change on the button only, not
    // on a change in the list.
    for (int action = 1; action <= 6; ++action) {
        pickAction(action);
    }
    QCOMPARE(output(), QByteArray());

    pickAction(1);
    clickGenerate();
    // Going back to the placeholder and clicking must neither append anything nor clear the
    // snippet that is already there.
    pickAction(0);
    clickGenerate();
    QCOMPARE(output(), startSnippet);
}

void MainWindowTest::eachClickAppendsOneSnippet()
{
    enterNames();
    pickAction(1);
    clickGenerate();
    clickGenerate();
    pickAction(2);
    clickGenerate();

    const QByteArray expected = startSnippet + startSnippet + pauseSnippet;
    QCOMPARE(output(), expected);
    // Three snippets of four lines make 12, and the empty line after the last line end makes 13.
    expectShown(expected, 13);
}

void MainWindowTest::copyingGivesTheExactCode()
{
    enterNames();
    pickAction(1);
    clickGenerate();
    pickAction(2);
    clickGenerate();
    const QByteArray expected = startSnippet + pauseSnippet;

    QCOMPARE(copyAll(), expected);
    auto *view = child<CodeView>("编辑框3");
    // Copying has to work from within the output box, so the focus must be there although Tab does
    // not lead to it.
    QCOMPARE(QApplication::focusWidget(), view);

    // The context menu's Select All, then, opened again, its Copy.
    QApplication::clipboard()->clear();
    // A new cursor stands at the start of the document with nothing selected. It drops the
    // selection left from the first copy, so Select All has to make its own.
    view->setTextCursor(QTextCursor(view->document()));
    // Builds a new menu for each choice, because Copy is enabled or not according to the selection
    // at the time the menu is made. The caller owns the menu, hence the unique_ptr. The actions
    // are looked up by Qt's object names, which do not change with the language.
    const auto chooseFromMenu = [view](const QString &action) {
        const std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
        auto *item = menu->findChild<QAction *>(action);
        QVERIFY(item != nullptr && item->isEnabled());
        item->trigger();
    };
    chooseFromMenu(u"select-all"_s);
    chooseFromMenu(u"edit-copy"_s);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), expected);
}

void MainWindowTest::copyingPartOfTheCodeKeepsItsLineEnds()
{
    enterNames();
    pickAction(2);
    clickGenerate();

    auto *view = child<CodeView>("编辑框3");
    // The click goes to the viewport, which is the part of a scrolling widget that receives mouse
    // events.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {10, 10});
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    // Down keeps the cursor's horizontal position. The text is centred and lines two and three are
    // shorter than line one, so they begin further right and the cursor lands on their first
    // character.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    // Extends the selection to the end of line three but not past it, so the copy holds the line
    // end between the two lines and none after stop();.
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(),
             QByteArray("function go(event:MouseEvent):void{\r\n    stop();"));
}

void MainWindowTest::longPastedNameGoesThroughWhole()
{
    // 100,000 characters, well above QLineEdit's default limit of 32767. In UTF-8 the first half
    // takes three bytes each and the second half one, so the name fills 200,000 bytes of the
    // output.
    const QString name = u"长"_s.repeated(50'000) + u"x"_s.repeated(50'000);
    QApplication::clipboard()->setText(name);
    auto *edit = child<QLineEdit>("编辑框1");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text().size(), 100'000);

    typeInto("编辑框2", u"go"_s);
    pickAction(6);
    clickGenerate();
    QCOMPARE(output(), name.toUtf8() + ".addEventListener(MouseEvent.CLICK,go );\r\n"
                                       "function go(event:MouseEvent):void{\r\n"
                                       "fscommand(\"quit\")\r\n"
                                       "}\r\n");
}

void MainWindowTest::keyboardAloneGeneratesAndExits()
{
    child<QLineEdit>("编辑框1")->setFocus();
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QTest::keyClicks(QApplication::focusWidget(), u"btn"_s);
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"go"_s);
    // Two presses: the first goes to the jump name, which stays empty, and the second to the list.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // Moves the list from 0 to 1 to 2 and back to 1, which is start, so both arrow keys are tried
    // without opening the list.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮1"));
    press(Qt::Key_Space);
    QCOMPARE(output(), startSnippet);

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮2"));
    // The key is pressed from inside the event loop, where quitting can take effect.
    QCOMPARE(exitCodeAfter([press] { press(Qt::Key_Space); }), 0);
}

// The boxes and the list are named after their labels without the full-width colon, the buttons by
// their own text. The labels themselves have no row.
void MainWindowTest::controlsCarryAccessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QAccessible::Role>("role");

    const auto row = [](const char *name, const char *accessibleName, QAccessible::Role role) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(accessibleName) << role;
    };
    row("编辑框1", "按钮名称", QAccessible::EditableText);
    row("编辑框2", "函数名称", QAccessible::EditableText);
    row("编辑框4", "跳转名称", QAccessible::EditableText);
    row("组合框1", "代码分类", QAccessible::ComboBox);
    row("按钮1", "一键生成", QAccessible::Button);
    row("按钮2", "退出", QAccessible::Button);
    row("编辑框3", "生成的代码", QAccessible::EditableText);
}

void MainWindowTest::controlsCarryAccessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QAccessible::Role, role);

    auto *widget = m_window->findChild<QWidget *>(name);
    // Qt owns and caches this interface, so it must not be deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), role);
    if (role == QAccessible::ComboBox) {
        // On Linux a list announces its current item as its name and is tied to
        // its label by a relation.
        QCOMPARE(widget->accessibleName(), accessibleName);
        const auto labels = accessible->relations(QAccessible::Label);
        // Looks for the label among all the relations, since the list may have more than one. The
        // label's own name keeps its colon, unlike the name given to the list.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const auto &relation) {
            return relation.first->text(QAccessible::Name) == u"代码分类："_s;
        }));
    } else {
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }
    // The output box alone must also carry a description and report itself as read-only, because
    // it looks like an editable text to a screen reader otherwise.
    if (name == u"编辑框3"_s) {
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        QVERIFY(accessible->state().readOnly);
    }
}

void MainWindowTest::exitButtonEndsTheEventLoop()
{
    typeInto("编辑框1", u"btn"_s);
    const int code =
        exitCodeAfter([this] { QTest::mouseClick(child<QPushButton>("按钮2"), Qt::LeftButton); });
    QCOMPARE(code, 0);
    // The window object has to outlive its closing: it is only hidden here, and cleanup() destroys
    // it.
    QVERIFY(!m_window->isVisible());
}

// Closes the window directly, as its title bar would, without the exit button. The loop must end
// by itself with 0; a result of 99 means that the window closed but the program kept running.
void MainWindowTest::closingTheWindowEndsTheEventLoop()
{
    const int code = exitCodeAfter([this] { m_window->close(); });
    QCOMPARE(code, 0);
    QVERIFY(!m_window->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The .moc file has to be included after
// the class because a Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
