#include "notesink.h"
#include "noteslabel.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using expectations::table;

// Lets a whole case be stored in a test data column and fetched back by value with QFETCH.
Q_DECLARE_METATYPE(expectations::Case)

namespace {

// The smallest rectangle holding every pixel in which two images differ.
QRect inkBetween(const QImage &blank, const QImage &shown)
{
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. Differences
    // at (3, 5) and (7, 6) thus end as a rectangle 5 wide and 2 high, while equal images leave it
    // empty, which callers can test with isEmpty().
    QRect ink;
    // The bounds come from the second image, so the first must be at least as large.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (blank.pixel(x, y) != shown.pixel(x, y)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// A text's ink when drawn on its own, with room to spare on every side, in the
// device pixels of a screen of the given scale, as grab() gives. Qt places
// glyphs at fractions of a pixel sideways, so the width depends on where in a
// pixel the text starts: the narrowest and widest over the quarters of a pixel.
// Rows are whole pixels, so the height is one.
struct FreeInk
{
    int narrowest = 0;
    int widest = 0;
    int height = 0;
};

FreeInk freeInk(const QString &text, const QFont &font, qreal scale)
{
    const QFontMetrics metrics(font);
    QImage blank(qCeil((metrics.horizontalAdvance(text) + 4 * metrics.height()) * scale),
                 qCeil(4 * metrics.height() * scale), QImage::Format_ARGB32_Premultiplied);
    blank.setDevicePixelRatio(scale);
    blank.fill(Qt::white);
    FreeInk ink{INT_MAX, 0, 0};
    for (const qreal quarter : {0.0, 0.25, 0.5, 0.75}) {
        QImage shown = blank;
        QPainter painter(&shown);
        painter.setFont(font);
        painter.drawText(QPointF(2 * metrics.height() + quarter / scale, 2 * metrics.height()),
                         text);
        painter.end();
        const QRect drawn = inkBetween(blank, shown);
        ink.narrowest = std::min(ink.narrowest, drawn.width());
        ink.widest = std::max(ink.widest, drawn.width());
        ink.height = std::max(ink.height, drawn.height());
    }
    return ink;
}

// The Qt class that stands for each kind of control.
const char *widgetClass(const std::string &kind)
{
    // The names are checked with inherits(), so they must match the class names in the Qt
    // meta-object, and a subclass passes too. Any kind not listed here, the output box among them,
    // is expected to be a CodeView.
    if (kind == "label") {
        return "QLabel";
    }
    if (kind == "textBox") {
        return "QLineEdit";
    }
    if (kind == "dropDownList") {
        return "QComboBox";
    }
    if (kind == "pushButton") {
        return "QPushButton";
    }
    if (kind == "notes") {
        return "NotesLabel";
    }
    return "CodeView";
}

// Keeps order and duplicates, so comparing two such lists also checks the order of the items.
QStringList strings(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts) {
        list << qs(text);
    }
    return list;
}

// The lines of a code, without their CR LF.
QStringList codeLines(const std::string &code)
{
    // A code that ends in CR LF gives one empty string at the end: "a\r\nb\r\n" becomes "a", "b"
    // and "". Callers that count lines must allow for it. A lone CR or a lone LF does not split.
    return qs(code).split(u"\r\n"_s);
}

// Each row is labelled with its case's name, so a failure report says which case broke.
void addCaseRows(const std::vector<expectations::Case> &cases)
{
    QTest::addColumn<expectations::Case>("testCase");
    for (const expectations::Case &c : cases) {
        QTest::newRow(c.name.c_str()) << c;
    }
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
    void enterFollowsTheRuleForEachControl_data();
    void enterFollowsTheRuleForEachControl();
    void ctrlASelectsTheWholeText_data();
    void ctrlASelectsTheWholeText();
    void escapeKeepsTheWindowOpen();

    void generatesTheSnippetForEachAction_data();
    void generatesTheSnippetForEachAction();
    void sharedCasesGiveTheirCode_data();
    void sharedCasesGiveTheirCode();
    void copyingGivesTheExactCode();
    void copyingPartOfTheCodeKeepsItsLineEnds();
    void newestSnippetIsInView();
    void newestSnippetEndsAtTheBottom();
    void newestSnippetTallerThanTheBoxShowsItsFirstLine();
    void selectionSurvivesNewSnippets_data();
    void selectionSurvivesNewSnippets();
    void placeholderClickLeavesTheBoxAsItWas();
    void longPastedNameGoesThroughWhole();

    void keyboardAloneGeneratesAndExits();
    void controlsCarryAccessibleNames_data();
    void controlsCarryAccessibleNames();

    void exitButtonEndsTheEventLoop();
    void closingTheWindowEndsTheEventLoop();

private:
    // The output box shows each line of the code as a line of its own.
    void expectShown(const std::string &code) const
    {
        // The empty string that codeLines() gives after a final CR LF matches the empty last block
        // of the document, so the two counts agree. toPlainText() joins blocks with LF, hence the
        // join with LF rather than CR LF.
        auto *view = child<CodeView>("编辑框3");
        QCOMPARE(view->blockCount(), codeLines(code).size());
        QCOMPARE(view->toPlainText(), codeLines(code).join(u'\n'));
    }
    // Copies the output box's selection through its own context menu.
    void copyFromMenu(const char *action) const
    {
        // The caller owns the menu that createStandardContextMenu() returns. Whether its actions
        // are enabled is settled when it is built, so each call builds a new one that reflects the
        // selection of the moment. Actions are found by object name, which does not depend on the
        // language of their text.
        auto *view = child<CodeView>("编辑框3");
        const std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
        auto *item = menu->findChild<QAction *>(QString::fromUtf8(action));
        QVERIFY(item != nullptr && item->isEnabled());
        item->trigger();
    }
    // Runs the event loop, performs the action inside it and returns the loop's exit code, or 99
    // if nothing ended the loop within five seconds.
    int exitCodeAfter(const std::function<void()> &action);

    // The application's font and style as they were before the test, put back by cleanup() because
    // both outlive the window.
    QFont m_desktopFont;
    QString m_style;
};

// A theme whose buttons, frames and lists keep more room around their text
// than the usual one, as a desktop's theme may.
class RoomyStyle : public QProxyStyle
{
public:
    RoomyStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        const int usual = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ButtonMargin:
            return usual + 16;
        case PM_DefaultFrameWidth:
            return usual + 4;
        default:
            return usual;
        }
    }
};

// The application owns its style, and deletes it when it takes another.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void useRoomyStyle()
{
    QApplication::setStyle(new RoomyStyle);
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void MainWindowTest::init()
{
    // Saved before the window opens, so a test can change either setting freely.
    m_desktopFont = QApplication::font();
    // The name is kept and not the pointer, since setting another style deletes the current one.
    m_style = QApplication::style()->name();
    showWindow();
}

void MainWindowTest::cleanup()
{
    // The window goes first, so it does not have to react to the font and the style changing back.
    m_window.reset();
    QApplication::setFont(m_desktopFont);
    QApplication::setStyle(m_style);
}

// The action must not run before exec(), because a request to quit made while no loop is running
// has no effect. A timer of zero milliseconds fires once the loop has started. Both timers are
// local, so the time limit of one test cannot fire in a later one.
int MainWindowTest::exitCodeAfter(const std::function<void()> &action)
{
    // Timers owned here rather than QTimer::singleShot: the analyzer cannot follow
    // a slot object handed to Qt and reports it as leaked.
    QTimer act;
    act.setSingleShot(true);
    // The window is the context object: if it is destroyed first, the connection goes with it and
    // the action does not run.
    connect(&act, &QTimer::timeout, m_window.get(), action);
    act.start(0);
    // A window that stays open would hang the test; give up after a while instead.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // 99 becomes the return value of exec(), so a test that expects 0 fails instead of hanging.
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    return QApplication::exec();
}

void MainWindowTest::shouldHaveDefaultValues_data()
{
    QTest::addColumn<QString>("name");
    // A row carries just the control's name; the test looks up the rest in the table.
    for (const expectations::Control &control : table().controls) {
        QTest::newRow(control.name.c_str()) << qs(control.name);
    }
}

void MainWindowTest::shouldHaveDefaultValues()
{
    QFETCH(QString, name);
    const expectations::Control &expected = table().control(name.toStdString());

    // Looked up by object name and checked for null, so a missing control fails its own row with
    // its name in the message.
    auto *widget = m_window->findChild<QWidget *>(name);
    if (widget == nullptr) {
        QFAIL(qPrintable(name));
    }
    QVERIFY2(widget->inherits(widgetClass(expected.kind)), widget->metaObject()->className());
    // geometry() is relative to the parent, so the expected coordinates hold only for direct
    // children of the window.
    QCOMPARE(widget->parentWidget(), m_window.get());
    QCOMPARE(widget->geometry(),
             QRect(expected.left(), expected.top(), expected.width(), expected.height()));
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    // The policy is a set of bits. Qt::StrongFocus contains the Tab bit and counts as a stop,
    // whereas Qt::ClickFocus lacks it and does not.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), expected.tabStop);

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), qs(expected.text));
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Text boxes must start empty, whatever text the table gives them.
        QCOMPARE(edit->text(), QString());
        QVERIFY(!edit->isReadOnly());
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), qs(expected.text));
    } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
        QCOMPARE(list->currentText(), qs(table().listItems.front()));
    } else if (auto *notes = qobject_cast<NotesLabel *>(widget)) {
        QCOMPARE(notes->lines(), strings(expected.lines));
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
    QCOMPARE(m_window->windowTitle(), qs(table().caption));
    QCOMPARE(m_window->size(), QSize(table().clientWidth, table().clientHeight));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowCloseButtonHint);

    auto *list = child<QComboBox>("组合框1");
    QVERIFY(!list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    QCOMPARE(items, strings(table().listItems));
    // Row 0 is the placeholder, so a new window has no action picked.
    QCOMPARE(list->currentIndex(), 0);

    // Pasted names are not cut at QLineEdit's default 32767 characters.
    for (const char *name : {"编辑框1", "编辑框2", "编辑框4"}) {
        QCOMPARE(child<QLineEdit>(name)->maxLength(), std::numeric_limits<int>::max());
    }
}

void MainWindowTest::everyTextFitsItsControl_data()
{
    // A point size of 0 leaves the desktop's font as it is. The two last columns say whether a
    // control still has that font afterwards or had to take another so that its text fits.
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("roomyTheme");
    QTest::addColumn<bool>("textBoxesKeepTheDesktopFont");
    QTest::addColumn<bool>("listKeepsTheDesktopFont");

    // Text boxes and the list have separate expectations because a theme can take room from one
    // and not from the other, as the last row shows.
    QTest::newRow("desktop default") << 0 << false << true << true;
    QTest::newRow("small desktop font, 7 pt") << 7 << false << true << true;
    QTest::newRow("large desktop font, 16 pt") << 16 << false << false << false;
    QTest::newRow("huge desktop font, 28 pt") << 28 << false << false << false;
    // Thicker frames leave a text box less height; the list's field keeps its own.
    QTest::newRow("a theme with more room around texts") << 0 << true << false << true;
}

void MainWindowTest::everyTextFitsItsControl()
{
    QFETCH(int, pointSize);
    QFETCH(bool, roomyTheme);
    QFETCH(bool, textBoxesKeepTheDesktopFont);
    QFETCH(bool, listKeepsTheDesktopFont);

    if (roomyTheme) {
        // Arrives as a change of the style while the window is open.
        useRoomyStyle();
    }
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
        const FreeInk whole = freeInk(text, control->font(), control->devicePixelRatioF());
        QVERIFY2(!ink.isEmpty(), qPrintable(control->objectName()));
        const QString detail =
            u"%1: %2x%3 shown, %4 to %5 x %6 unclipped"_s.arg(control->objectName())
                .arg(ink.width())
                .arg(ink.height())
                .arg(whole.narrowest)
                .arg(whole.widest)
                .arg(whole.height);
        // Rows are whole pixels: a text cut at its top or bottom is a row short.
        // Sideways, the faint edge of a glyph rounds differently over the
        // shaded face of a list or button than over white: a pixel either way.
        QVERIFY2(ink.width() >= whole.narrowest - 1 && ink.width() <= whole.widest + 1 &&
                     ink.height() == whole.height,
                 qPrintable(detail));
    };

    for (const expectations::Control &control : table().controls) {
        auto *widget = child<QWidget>(control.name);
        // No text is drawn below the smallest size, whatever the desktop's font.
        const int pixels = QFontInfo(widget->font()).pixelSize();
        QVERIFY2(pixels >= table().smallestTextPixels || pixels == QFontInfo(desktop).pixelSize(),
                 qPrintable(u"%1: %2 px"_s.arg(widget->objectName()).arg(pixels)));
        if (control.kind == "label") {
            auto *label = qobject_cast<QLabel *>(widget);
            const QImage shown = label->grab().toImage();
            label->clear();
            expectWhole(label, qs(control.text), label->grab().toImage(), shown);
        } else if (control.kind == "pushButton") {
            auto *button = qobject_cast<QPushButton *>(widget);
            const QImage shown = button->grab().toImage();
            button->setText({});
            expectWhole(button, qs(control.text), button->grab().toImage(), shown);
        } else if (control.kind == "textBox") {
            // Ascenders and descenders from both scripts.
            const QString typed = qs(table().listItems.back()) + u"Wgjy"_s;
            auto *edit = qobject_cast<QLineEdit *>(widget);
            const QImage blank = edit->grab().toImage();
            edit->setText(typed);
            edit->setCursorPosition(0);
            expectWhole(edit, typed, blank, edit->grab().toImage());
            QCOMPARE(edit->font() == desktop, textBoxesKeepTheDesktopFont);
        } else if (control.kind == "dropDownList") {
            auto *list = qobject_cast<QComboBox *>(widget);
            for (int i = 0; i < list->count(); ++i) {
                const QString item = list->itemText(i);
                list->setCurrentIndex(i);
                const QImage shown = list->grab().toImage();
                list->setItemText(i, {});
                expectWhole(list, item, list->grab().toImage(), shown);
                list->setItemText(i, item);
            }
            QCOMPARE(list->font() == desktop, listKeepsTheDesktopFont);
        } else if (control.kind == "output") {
            // The output box scrolls, so it never needs a smaller font.
            QCOMPARE(widget->font(), desktop);
        }
    }
}

void MainWindowTest::usageNotesShowEveryLine()
{
    const expectations::Control &expected = table().control("标签5");
    auto *notes = child<NotesLabel>(expected.name);
    const QImage image = notes->grab().toImage();
    const QColor background = notes->palette().color(QPalette::Window);
    const notesink::Layout ink = notesink::layout(image.width(), image.height(), [&](int x, int y) {
        return image.pixelColor(x, y) != background;
    });
    QVERIFY(ink.inked);

    // The credit line: the last run of inked rows, below two empty lines, whole and
    // inside the label's height. The picture is in device pixels, the table in
    // the window's.
    const qreal scale = notes->devicePixelRatioF();
    const int height = qRound(expected.height() * scale);
    const auto count = static_cast<int>(expected.lines.size());
    QVERIFY2(ink.creditApart, "the credit line runs into the notes above it");
    const int gap = ink.creditTop - ink.lastAboveCredit - 1;
    QVERIFY2(gap >= 2 * 10 * scale,
             qPrintable(u"only %1 empty rows above the credit line"_s.arg(gap)));
    QVERIFY(ink.creditBottom < height);
    // Lines are at most a seventh of the height apart, so this is the seventh.
    QVERIFY(ink.creditTop > height * (count - 2) / count);
    const QString credit = qs(expected.lines.back());
    const FreeInk whole = freeInk(credit.trimmed(), notes->font(), notes->devicePixelRatioF());
    QCOMPARE(ink.creditBottom - ink.creditTop + 1, whole.height);
    // Indented by its leading spaces.
    const auto spaces = credit.size() - credit.trimmed().size();
    QVERIFY(ink.creditLeft >=
            QFontMetrics(notes->font()).horizontalAdvance(QString(spaces, u' ')) * scale - 1);

    // The four lines of instructions fill the rows above.
    QVERIFY(ink.firstRow < height / count);
    QVERIFY(ink.lastAboveCredit >= height * 3 / count);

    // No glyph reaches beyond the box, where the window would cut it: drawn
    // with room around the box (four pixels, whole device pixels at every
    // scale), every pixel outside it stays blank.
    const int margin = 4;
    QImage free((notes->size() + QSize(2 * margin, 2 * margin)) * scale,
                QImage::Format_ARGB32_Premultiplied);
    free.setDevicePixelRatio(scale);
    free.fill(Qt::white);
    QPainter painter(&free);
    notes->render(&painter, {}, QRegion(notes->rect().adjusted(-margin, -margin, margin, margin)),
                  QWidget::RenderFlags());
    painter.end();
    const QRect box(QPoint(qRound(margin * scale), qRound(margin * scale)), image.size());
    int beyond = 0;
    for (int y = 0; y < free.height(); ++y) {
        for (int x = 0; x < free.width(); ++x) {
            const QRgb pixel = free.pixel(x, y);
            if (!box.contains(x, y) &&
                std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 256 - 32) {
                ++beyond;
            }
        }
    }
    QVERIFY2(beyond == 0,
             qPrintable(u"%1 pixels of the notes' text beyond their box"_s.arg(beyond)));
}

void MainWindowTest::textsFollowTheDesktopPalette()
{
    // A dark theme: every text must come out in the palette's light text colour.
    QPalette dark = m_window->palette();
    // The grey has equal red and green, so their difference is 0, while the text colour gives 255.
    // A blend of the two gives 255 times the text's share, so the threshold of 100 is passed once
    // a pixel is about two fifths text.
    const QColor background(0x20, 0x20, 0x20);
    const QColor text(0x00, 0xff, 0x80);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(role, background);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, text);
    }
    // Set on the window alone, so the controls have to inherit it; one that draws in a fixed
    // colour fails.
    m_window->setPalette(dark);
    // Fills in the fields and generates code, so controls that start empty have text to show.
    run(table().find("start"));

    for (const expectations::Control &control : table().controls) {
        const QImage image = child<QWidget>(control.name)->grab().toImage();
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 0; x < image.width() && !found; ++x) {
                // Antialiased edges blend with the background, so any clearly
                // green pixel shows the palette's text colour at work.
                const QColor pixel = image.pixelColor(x, y);
                found = pixel.green() - pixel.red() > 100;
            }
        }
        QVERIFY2(found, control.name.c_str());
    }
}

void MainWindowTest::tabVisitsTheStopsInOrder()
{
    // As many Tabs as there are stops lead back to the first one, so the visited list has one
    // entry more than the table. This checks the wrap-around along with the order.
    const std::vector<std::string> &stops = table().tabOrder;
    child<QWidget>(stops.front())->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // The key goes to whichever control has the focus by then, so each step starts where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, strings(stops) << qs(stops.front()));
}

void MainWindowTest::enterFollowsTheRuleForEachControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("after");
    const std::vector<std::string> &stops = table().tabOrder;
    for (const expectations::Control &control : table().controls) {
        // Where Enter does nothing (the output box), the control ignores it anyway.
        if (control.enter == "next") {
            // The result is used without a check, so a control whose rule is "next" must also be
            // listed in the tab order. The last stop leads back to the first: with stops A, B and
            // C, Enter in C goes to A.
            const auto at = std::find(stops.begin(), stops.end(), control.name);
            const std::string next = at + 1 == stops.end() ? stops.front() : *(at + 1);
            QTest::newRow(control.name.c_str()) << qs(control.name) << qs(next);
        }
    }
}

void MainWindowTest::enterFollowsTheRuleForEachControl()
{
    QFETCH(QString, name);
    QFETCH(QString, after);

    // Starts from a box that already holds code, so an Enter that wrongly generated would make it
    // longer and show up in the last comparison.
    run(table().find("start"));
    const QByteArray code = output();
    auto *control = m_window->findChild<QWidget *>(name);
    // Return and the keypad's Enter are different keys in Qt, and both have to follow the rule.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The first key moved the focus away, so it is set again for the second.
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, key);
        QCOMPARE(QApplication::focusWidget()->objectName(), after);
    }
    // The list stays closed, and nothing is generated.
    QVERIFY(!child<QComboBox>("组合框1")->view()->isVisible());
    QCOMPARE(output(), code);
}

void MainWindowTest::ctrlASelectsTheWholeText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("whole");
    const expectations::Case &start = table().find("start");
    for (const expectations::Control &control : table().controls) {
        if (control.ctrlA == "selectsAll") {
            QTest::newRow(control.name.c_str())
                << qs(control.name) << qs(start.textIn(control.name));
        }
    }
}

void MainWindowTest::ctrlASelectsTheWholeText()
{
    QFETCH(QString, name);
    QFETCH(QString, whole);

    run(table().find("start"));
    auto *control = m_window->findChild<QWidget *>(name);
    QTest::mouseClick(control, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), control);
    QApplication::clipboard()->clear();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), whole);
}

void MainWindowTest::escapeKeepsTheWindowOpen()
{
    // Escape goes first to the focused field and then to the window itself. Neither may close the
    // window, as a dialog would by default, or clear what was typed.
    typeInto("编辑框1", u"btn"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>("编辑框1")->text(), u"btn"_s);
}

void MainWindowTest::generatesTheSnippetForEachAction_data()
{
    addCaseRows(table().actions);
}

void MainWindowTest::generatesTheSnippetForEachAction()
{
    QFETCH(expectations::Case, testCase);
    run(testCase);
    QCOMPARE(output(), QByteArray::fromStdString(testCase.code));
    expectShown(testCase.code);
}

void MainWindowTest::sharedCasesGiveTheirCode_data()
{
    addCaseRows(table().windowCases);
}

void MainWindowTest::sharedCasesGiveTheirCode()
{
    QFETCH(expectations::Case, testCase);
    // Picking alone generates nothing.
    for (int row = 0; row < static_cast<int>(table().listItems.size()); ++row) {
        pickAction(row);
    }
    QCOMPARE(output(), QByteArray());

    run(testCase);
    QCOMPARE(output(), QByteArray::fromStdString(testCase.code));
    expectShown(testCase.code);
}

void MainWindowTest::copyingGivesTheExactCode()
{
    const expectations::Case &c = table().find("appendsOnePerClick");
    run(c);
    const QByteArray expected = QByteArray::fromStdString(c.code);

    QCOMPARE(copyAll(), expected);
    auto *view = child<CodeView>("编辑框3");
    // Copying has to leave the focus in the output box, where the user made the selection.
    QCOMPARE(QApplication::focusWidget(), view);

    // The context menu's Select All, then, opened again, its Copy.
    QApplication::clipboard()->clear();
    // A new cursor has no selection, so what is copied next must come from the menu's Select All
    // and not from copyAll().
    view->setTextCursor(QTextCursor(view->document()));
    copyFromMenu("select-all");
    copyFromMenu("edit-copy");
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), expected);
}

void MainWindowTest::copyingPartOfTheCodeKeepsItsLineEnds()
{
    const expectations::Case &pause = table().find("pause");
    run(pause);

    auto *view = child<CodeView>("编辑框3");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {10, 10});
    // Going to the start of the document makes the exact spot of the click irrelevant; the click
    // just gives the box the focus.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    // Down moves by displayed rows, so these keys reach the second and third lines of the code as
    // long as the first ones are not wrapped.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The second line and the third, with the CR LF between them.
    const QStringList lines = codeLines(pause.code);
    QCOMPARE(QApplication::clipboard()->text(), lines.at(1) + u"\r\n"_s + lines.at(2));
}

// Whether the output box shows a line of the code whole.
static bool showsWhole(const CodeView *view, int line)
{
    // The cursor stands at the start of the line, so for a wrapped line this judges its first
    // displayed row. A line past the visible area gives a rectangle outside the viewport and
    // counts as not shown.
    const QTextCursor at(view->document()->findBlockByNumber(line));
    return view->viewport()->rect().contains(view->cursorRect(at));
}

void MainWindowTest::newestSnippetIsInView()
{
    const expectations::Case &start = table().find("start");
    run(start);
    auto *view = child<CodeView>("编辑框3");
    const auto shows = [view](int line) { return showsWhole(view, line); };
    // Leaves out the empty string after the last CR LF, so a snippet of four lines splits into
    // five strings and counts as 4.
    const auto lines = static_cast<int>(codeLines(start.code).size()) - 1;
    for (int click = 2; click <= 10; ++click) {
        clickGenerate();
        // The snippet of this click is lines 4 * (click - 1) to 4 * click - 1.
        QVERIFY2(shows(lines * (click - 1)) && shows(lines * click - 1),
                 qPrintable(QString::number(click)));
    }
    // Shows that the box really scrolled; if all the code fitted, the checks above would prove
    // nothing.
    QVERIFY(!shows(0));
}

void MainWindowTest::newestSnippetEndsAtTheBottom()
{
    const expectations::NewestSnippet &newest = table().newestSnippet;
    run(table().find(newest.action));
    // run() has already generated once, so the loop adds the remaining clicks - 1.
    for (int click = 1; click < newest.clicks; ++click) {
        clickGenerate();
    }
    const auto *view = child<CodeView>("编辑框3");
    // The two checks together fix the scroll position: one row too far up fails the first, and one
    // too far down fails the second.
    QVERIFY(showsWhole(view, newest.lastShownLine));
    QVERIFY(!showsWhole(view, newest.lastShownLine + 1));
}

void MainWindowTest::newestSnippetTallerThanTheBoxShowsItsFirstLine()
{
    // Both cases run in the same window, so the second snippet is added after the four lines of
    // the first.
    run(table().find("start"));
    run(table().find("longName"), true);
    auto *view = child<CodeView>("编辑框3");
    // The newest snippet starts on the fifth line of the code, wrapped over many rows.
    const QTextBlock first = view->document()->findBlockByNumber(4);
    // The scroll bar of a QPlainTextEdit counts displayed rows, and firstLineNumber() is the
    // number of such rows before the block. Equal values put the block's first row at the top of
    // the box.
    QCOMPARE(view->verticalScrollBar()->value(), first.firstLineNumber());
    const QRect shown = view->cursorRect(QTextCursor(first));
    QVERIFY2(shown.top() >= 0 && shown.top() < shown.height(),
             qPrintable(u"the first line is at %1 px"_s.arg(shown.top())));
}

void MainWindowTest::selectionSurvivesNewSnippets_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::newRow("lines selected with the keyboard") << false;
    QTest::newRow("everything, with Ctrl+A") << true;
}

// Selects code, generates twice more and then copies, without touching the selection in between.
void MainWindowTest::selectionSurvivesNewSnippets()
{
    QFETCH(bool, selectAll);

    const expectations::Case &start = table().find("start");
    run(start);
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

    pickAction(table().find("pause").items.front());
    // Two clicks, so the selection has to survive an update that follows another one.
    clickGenerate();
    clickGenerate();
    const std::string &pause = table().find("pause").code;
    // The new snippets must go to the end and must not replace the selected text.
    QCOMPARE(output(), QByteArray::fromStdString(start.code + pause + pause));
    // Emptied first, so an older copy cannot pass for the new one.
    QApplication::clipboard()->clear();
    copyFromMenu("edit-copy");
    const QStringList lines = codeLines(start.code);
    // Selecting everything covers the code there was at that time, so the copy is the first
    // snippet alone and has not grown with the new ones.
    QCOMPARE(QApplication::clipboard()->text(),
             selectAll ? qs(start.code) : lines.at(1) + u"\r\n"_s + lines.at(2));
}

// An author who has scrolled up to copy an older snippet, and clicks with the
// placeholder picked: the box is not touched, its scroll, selection and text
// cursor stay where they were.
void MainWindowTest::placeholderClickLeavesTheBoxAsItWas()
{
    const expectations::Case &start = table().find("start");
    run(start);
    // Nine more snippets make the code taller than the box, which the check on the scroll range
    // confirms.
    for (int click = 0; click < 9; ++click) {
        clickGenerate();
    }
    auto *view = child<CodeView>("编辑框3");
    QScrollBar *scroll = view->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {10, 10});
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    // Down a little with the wheel, the selection still in view at the top.
    QWheelEvent wheel({10, 10}, view->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, -240},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers at once, so the new scroll position can be read on the next line. The
    // delta of -240 is two usual wheel steps of 120, downwards.
    QApplication::sendEvent(view->viewport(), &wheel);
    const int scrolled = scroll->value();
    // A position strictly between the ends, so a jump to the top or to the bottom would be
    // noticed.
    QVERIFY(scrolled > 0 && scrolled < scroll->maximum());
    const QTextCursor selection = view->textCursor();
    QVERIFY(selection.hasSelection());
    const QByteArray code = output();

    pickAction(table().listItems.front());
    clickGenerate();
    // Gives any scrolling or repainting left for the event loop its chance to happen before the
    // comparison.
    QApplication::processEvents();
    QCOMPARE(scroll->value(), scrolled);
    QCOMPARE(view->textCursor().anchor(), selection.anchor());
    QCOMPARE(view->textCursor().position(), selection.position());
    QCOMPARE(output(), code);
}

void MainWindowTest::longPastedNameGoesThroughWhole()
{
    const expectations::Case &c = table().find("longName");
    run(c, true);
    QCOMPARE(child<QLineEdit>("编辑框1")->text(), qs(c.button));
    QVERIFY(output() == QByteArray::fromStdString(c.code));
}

void MainWindowTest::keyboardAloneGeneratesAndExits()
{
    const expectations::Case &start = table().find("start");
    child<QLineEdit>("编辑框1")->setFocus();
    // Looks up the focused control at each press, so a key after Tab goes to the control that Tab
    // reached.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QTest::keyClicks(QApplication::focusWidget(), qs(start.button));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), qs(start.function));
    // The second of these two Tabs passes over a field without typing, so it stays empty, and
    // lands on the list.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // The list starts at row 0, so the item's index is also the number of presses needed to reach
    // it.
    for (int i = 0; i < table().itemIndex(start.items.front()); ++i) {
        press(Qt::Key_Down);
    }
    // One step down and one back up ends on the same row, provided that the item is not the last
    // one, where Down would have nowhere to go.
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮1"));
    press(Qt::Key_Space);
    QCOMPARE(output(), QByteArray::fromStdString(start.code));

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("按钮2"));
    // Space on the exit button has to end the loop with code 0; 99 would mean that the time limit
    // ran out.
    QCOMPARE(exitCodeAfter([press] { press(Qt::Key_Space); }), 0);
}

void MainWindowTest::controlsCarryAccessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    for (const expectations::Control &control : table().controls) {
        // Controls with neither a name in the table nor the kind "notes" get no row. Notes without
        // a name of their own are expected to be read out as their lines joined with LF.
        if (!control.accessibleName.empty()) {
            QTest::newRow(control.name.c_str()) << qs(control.name) << qs(control.accessibleName);
        } else if (control.kind == "notes") {
            QTest::newRow(control.name.c_str())
                << qs(control.name) << strings(control.lines).join(u'\n');
        }
    }
}

void MainWindowTest::controlsCarryAccessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);

    auto *widget = m_window->findChild<QWidget *>(name);
    // Qt keeps and owns the interface, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    if (accessible->role() == QAccessible::ComboBox) {
        // On Linux a list announces its current item as its name, as the shared
        // rule allows; the program's name for it, and a relation, tie it to its label.
        QCOMPARE(widget->accessibleName(), accessibleName);
        // Each relation pairs an interface with its kind. An empty list makes any_of() false, so a
        // list that is not tied to a label fails.
        const auto labels = accessible->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const auto &relation) {
            return relation.first->text(QAccessible::Name) == qs(table().control("标签3").text);
        }));
    } else {
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }
    const expectations::Control &expected = table().control(name.toStdString());
    if (expected.kind == "output") {
        QCOMPARE(accessible->text(QAccessible::Description), qs(expected.description));
        QVERIFY(accessible->state().readOnly);
    }
}

void MainWindowTest::exitButtonEndsTheEventLoop()
{
    // Text typed beforehand shows that leaving does not stop to ask about unfinished input.
    typeInto("编辑框1", u"btn"_s);
    const int code =
        exitCodeAfter([this] { QTest::mouseClick(child<QPushButton>("按钮2"), Qt::LeftButton); });
    QCOMPARE(code, 0);
    QVERIFY(!m_window->isVisible());
}

void MainWindowTest::closingTheWindowEndsTheEventLoop()
{
    // By default Qt quits the application when its last window closes, which is what ends the loop
    // here.
    const int code = exitCodeAfter([this] { m_window->close(); });
    QCOMPARE(code, 0);
    QVERIFY(!m_window->isVisible());
}

// Provides main(), which creates the QApplication that the window needs and runs the tests. The
// moc output included after it holds the meta-object code for the class declared in this source.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
