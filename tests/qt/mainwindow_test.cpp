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
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The snippets a user gets for button "btn" and function "go".
const QByteArray startSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                "function go(event:MouseEvent):void{\r\n"
                                "play();\r\n"
                                "}\r\n";
const QByteArray pauseSnippet = "btn.addEventListener(MouseEvent.CLICK,go );\r\n"
                                "function go(event:MouseEvent):void{\r\n"
                                "    stop();\r\n"
                                "}\r\n";

// The smallest rectangle holding every pixel in which two images differ.
QRect inkBetween(const QImage &blank, const QImage &shown)
{
    QRect ink;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (blank.pixel(x, y) != shown.pixel(x, y)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The size of a text's ink when drawn on its own, with room to spare on every side.
QSize freeInk(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage blank(metrics.horizontalAdvance(text) + 4 * metrics.height(), 4 * metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    QImage shown = blank;
    QPainter painter(&shown);
    painter.setFont(font);
    painter.drawText(2 * metrics.height(), 2 * metrics.height(), text);
    painter.end();
    return inkBetween(blank, shown).size();
}

} // namespace

class MainWindowTest : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldHaveDefaultValues_data();
    void shouldHaveDefaultValues();
    void shouldHaveDefaultWindowAndListState();
    void everyTextFitsItsControl_data();
    void everyTextFitsItsControl();
    void usageNotesShowEveryLine();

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
    void newestSnippetIsInView();
    void selectionSurvivesNewSnippets_data();
    void selectionSurvivesNewSnippets();
    void longPastedNameGoesThroughWhole();

    void keyboardAloneGeneratesAndExits();
    void controlsCarryAccessibleNames_data();
    void controlsCarryAccessibleNames();

    void exitButtonEndsTheEventLoop();
    void closingTheWindowEndsTheEventLoop();

private:
    void enterNames() const
    {
        typeInto("编辑框1", u"btn"_s);
        typeInto("编辑框2", u"go"_s);
    }
    // The output box shows each line of the code as a line of its own.
    void expectShown(const QByteArray &code, int lines) const
    {
        auto *view = child<CodeView>("编辑框3");
        QCOMPARE(view->blockCount(), lines);
        QCOMPARE(view->toPlainText(), QString::fromUtf8(code).replace(u"\r\n"_s, u"\n"_s));
    }
    // Copies the output box's selection through its own context menu.
    void copyFromMenu(const char *action) const
    {
        auto *view = child<CodeView>("编辑框3");
        const std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
        auto *item = menu->findChild<QAction *>(QString::fromUtf8(action));
        QVERIFY(item != nullptr && item->isEnabled());
        item->trigger();
    }
    int exitCodeAfter(const std::function<void()> &action);

    QFont m_desktopFont;
};

void MainWindowTest::init()
{
    m_desktopFont = QApplication::font();
    showWindow();
}

void MainWindowTest::cleanup()
{
    m_window.reset();
    QApplication::setFont(m_desktopFont);
}

int MainWindowTest::exitCodeAfter(const std::function<void()> &action)
{
    QTimer::singleShot(0, m_window.get(), action);
    // A window that stays open would hang the test; give up after a while instead.
    QTimer::singleShot(5000, m_window.get(), [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}

void MainWindowTest::shouldHaveDefaultValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tabStop");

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
    row("标签5", "InstructionsLabel", {2, 216, 168, 86},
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
        QFAIL(qPrintable(name));
    }
    QVERIFY2(widget->inherits(kind.toLatin1()), widget->metaObject()->className());
    QCOMPARE(widget->parentWidget(), m_window.get());
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), tabStop);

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
    } else if (auto *notes = qobject_cast<InstructionsLabel *>(widget)) {
        QCOMPARE(notes->text(), text);
    } else if (auto *view = qobject_cast<CodeView *>(widget)) {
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
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowCloseButtonHint);

    auto *list = child<QComboBox>("组合框1");
    QVERIFY(!list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    QCOMPARE(items, QStringList({u"——"_s, u"开始"_s, u"暂停"_s, u"停止"_s, u"返回"_s, u"跳转"_s,
                                 u"退出"_s}));
    QCOMPARE(list->currentIndex(), 0);

    // Pasted names are not cut at QLineEdit's default 32767 characters.
    for (const char *name : {"编辑框1", "编辑框2", "编辑框4"}) {
        QCOMPARE(child<QLineEdit>(name)->maxLength(), std::numeric_limits<int>::max());
    }
}

void MainWindowTest::everyTextFitsItsControl_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("fieldsKeepTheDesktopFont");

    QTest::newRow("desktop default") << 0 << true;
    QTest::newRow("small desktop font, 7 pt") << 7 << true;
    QTest::newRow("large desktop font, 16 pt") << 16 << false;
    QTest::newRow("huge desktop font, 28 pt") << 28 << false;
}

void MainWindowTest::everyTextFitsItsControl()
{
    QFETCH(int, pointSize);
    QFETCH(bool, fieldsKeepTheDesktopFont);

    if (pointSize > 0) {
        QFont desktop = QApplication::font();
        desktop.setPointSize(pointSize);
        // Arrives as a change of the desktop's font while the window is open.
        QApplication::setFont(desktop);
        QTRY_COMPARE(m_window->font(), desktop);
    }
    const QFont desktop = QApplication::font();
    // No text cursor in the fields.
    child<CodeView>("编辑框3")->setFocus();
    const auto expectWhole = [](QWidget *control, const QString &text, const QImage &blank,
                                const QImage &shown) {
        const QRect ink = inkBetween(blank, shown);
        const QSize whole = freeInk(text, control->font());
        QVERIFY2(!ink.isEmpty(), qPrintable(control->objectName()));
        const QString detail = u"%1: %2x%3 shown, %4x%5 unclipped"_s.arg(control->objectName())
                                   .arg(ink.width())
                                   .arg(ink.height())
                                   .arg(whole.width())
                                   .arg(whole.height());
        QVERIFY2(std::abs(ink.width() - whole.width()) <= 1 &&
                     std::abs(ink.height() - whole.height()) <= 1,
                 qPrintable(detail));
    };

    for (const char *name : {"标签1", "标签2", "标签3", "标签4"}) {
        auto *label = child<QLabel>(name);
        const QString text = label->text();
        const QImage shown = label->grab().toImage();
        label->clear();
        expectWhole(label, text, label->grab().toImage(), shown);
    }
    for (const char *name : {"按钮1", "按钮2"}) {
        auto *button = child<QPushButton>(name);
        const QString text = button->text();
        const QImage shown = button->grab().toImage();
        button->setText({});
        expectWhole(button, text, button->grab().toImage(), shown);
    }
    // Ascenders and descenders from both scripts.
    const QString typed = u"跳转Wgjy"_s;
    for (const char *name : {"编辑框1", "编辑框2", "编辑框4"}) {
        auto *edit = child<QLineEdit>(name);
        const QImage blank = edit->grab().toImage();
        edit->setText(typed);
        edit->setCursorPosition(0);
        expectWhole(edit, typed, blank, edit->grab().toImage());
        QCOMPARE(edit->font() == desktop, fieldsKeepTheDesktopFont);
    }
    auto *list = child<QComboBox>("组合框1");
    list->setCurrentIndex(5);
    const QImage shown = list->grab().toImage();
    list->setItemText(5, {});
    expectWhole(list, u"跳转"_s, list->grab().toImage(), shown);
    QCOMPARE(list->font() == desktop, fieldsKeepTheDesktopFont);

    // The output box scrolls, so it never needs a smaller font.
    QCOMPARE(child<CodeView>("编辑框3")->font(), desktop);
}

void MainWindowTest::usageNotesShowEveryLine()
{
    auto *notes = child<InstructionsLabel>("标签5");
    const QImage image = notes->grab().toImage();
    const QColor background = notes->palette().color(QPalette::Window);
    QList<int> inkRows;
    QList<int> leftmostInk;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                inkRows << y;
                leftmostInk << x;
                break;
            }
        }
    }
    QVERIFY(!inkRows.isEmpty());

    // The credit line: the last run of inked rows, below two empty lines, whole and
    // inside the label's 86 pixels.
    qsizetype first = inkRows.size() - 1;
    while (first > 0 && inkRows.at(first - 1) == inkRows.at(first) - 1) {
        --first;
    }
    const int creditTop = inkRows.at(first);
    const int creditBottom = inkRows.constLast();
    QVERIFY2(first > 0, "the credit line runs into the notes above it");
    const int gap = creditTop - inkRows.at(first - 1) - 1;
    QVERIFY2(gap >= 2 * 10, qPrintable(u"only %1 empty rows above the credit line"_s.arg(gap)));
    QVERIFY(creditBottom < 86);
    // Lines are at most a seventh of the height apart, so this is the seventh.
    QVERIFY(creditTop > 86 * 5 / 7);
    const QSize credit = freeInk(u"By:Orvek、Dulme"_s, notes->font());
    QVERIFY(std::abs(creditBottom - creditTop + 1 - credit.height()) <= 1);
    // Indented by its sixteen spaces.
    const int left = *std::min_element(leftmostInk.cbegin() + first, leftmostInk.cend());
    QVERIFY(left >= QFontMetrics(notes->font()).horizontalAdvance(QString(16, u' ')) - 1);

    // The four lines of instructions fill the rows above.
    QVERIFY(inkRows.constFirst() < 86 / 7);
    QVERIFY(inkRows.at(first - 1) >= 86 * 3 / 7);
}

void MainWindowTest::textsFollowTheDesktopPalette()
{
    // A dark theme: every text must come out in the palette's light text colour.
    QPalette dark = m_window->palette();
    const QColor background(0x20, 0x20, 0x20);
    const QColor text(0x00, 0xff, 0x80);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(role, background);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, text);
    }
    m_window->setPalette(dark);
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

void MainWindowTest::tabVisitsTheStopsInOrder()
{
    child<QLineEdit>("编辑框1")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({u"编辑框1"_s, u"编辑框2"_s, u"编辑框4"_s, u"组合框1"_s,
                                   u"按钮1"_s, u"按钮2"_s, u"编辑框1"_s}));
}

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
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>("编辑框1")->text(), u"btn"_s);
}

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

    for (int action = 1; action <= 6; ++action) {
        pickAction(action);
    }
    QCOMPARE(output(), QByteArray());

    pickAction(1);
    clickGenerate();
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
    QCOMPARE(QApplication::focusWidget(), view);

    // The context menu's Select All, then, opened again, its Copy.
    QApplication::clipboard()->clear();
    view->setTextCursor(QTextCursor(view->document()));
    copyFromMenu("select-all");
    copyFromMenu("edit-copy");
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), expected);
}

void MainWindowTest::copyingPartOfTheCodeKeepsItsLineEnds()
{
    enterNames();
    pickAction(2);
    clickGenerate();

    auto *view = child<CodeView>("编辑框3");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {10, 10});
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(),
             QByteArray("function go(event:MouseEvent):void{\r\n    stop();"));
}

void MainWindowTest::newestSnippetIsInView()
{
    enterNames();
    auto *view = child<CodeView>("编辑框3");
    const auto shows = [view](int line) {
        const QTextCursor at(view->document()->findBlockByNumber(line));
        return view->viewport()->rect().contains(view->cursorRect(at));
    };
    for (int click = 1; click <= 10; ++click) {
        pickAction(click % 2 == 1 ? 1 : 2);
        clickGenerate();
        // The snippet of this click is lines 4 * (click - 1) to 4 * click - 1.
        QVERIFY2(shows(4 * (click - 1)) && shows(4 * click - 1),
                 qPrintable(QString::number(click)));
    }
    QVERIFY(!shows(0));
}

void MainWindowTest::selectionSurvivesNewSnippets_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QByteArray>("selected");

    QTest::newRow("lines selected with the keyboard")
        << false << QByteArray("function go(event:MouseEvent):void{\r\nplay();");
    QTest::newRow("everything, with Ctrl+A") << true << startSnippet;
}

void MainWindowTest::selectionSurvivesNewSnippets()
{
    QFETCH(bool, selectAll);
    QFETCH(QByteArray, selected);

    enterNames();
    pickAction(1);
    clickGenerate();
    auto *view = child<CodeView>("编辑框3");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {10, 10});
    if (selectAll) {
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    } else {
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    }

    pickAction(2);
    clickGenerate();
    clickGenerate();
    QCOMPARE(output(), startSnippet + pauseSnippet + pauseSnippet);
    QApplication::clipboard()->clear();
    copyFromMenu("edit-copy");
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), selected);
}

void MainWindowTest::longPastedNameGoesThroughWhole()
{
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
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮1"));
    press(Qt::Key_Space);
    QCOMPARE(output(), startSnippet);

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮2"));
    QCOMPARE(exitCodeAfter([press] { press(Qt::Key_Space); }), 0);
}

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
    row("标签5",
        "使用说明\n生成代码后复制到代码编辑窗口\n选中粘贴的代码使用格式套用\n即可完成代码制作\n\n\n"
        "                By:Orvek、Dulme",
        QAccessible::StaticText);
}

void MainWindowTest::controlsCarryAccessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QAccessible::Role, role);

    auto *widget = m_window->findChild<QWidget *>(name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), role);
    if (role == QAccessible::ComboBox) {
        // On Linux a list announces its current item as its name and is tied to
        // its label by a relation.
        QCOMPARE(widget->accessibleName(), accessibleName);
        const auto labels = accessible->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const auto &relation) {
            return relation.first->text(QAccessible::Name) == u"代码分类："_s;
        }));
    } else {
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }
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
    QVERIFY(!m_window->isVisible());
}

void MainWindowTest::closingTheWindowEndsTheEventLoop()
{
    const int code = exitCodeAfter([this] { m_window->close(); });
    QCOMPARE(code, 0);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
