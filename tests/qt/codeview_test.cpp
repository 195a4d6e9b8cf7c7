// The output box hands out the exact code, whatever the display made of its line
// breaks: every selection, copied with Ctrl+C, gives exactly the bytes it covers.
#include "codeview.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// A place in the display: a line as the document shows it, and a column in
// UTF-16 code units.
struct Place
{
    int line;
    int column;
};
Q_DECLARE_METATYPE(Place)

class CodeViewTest : public QObject
{
    Q_OBJECT

private slots:
    void copiesExactlyTheSelectedCode_data();
    void copiesExactlyTheSelectedCode();
};

void CodeViewTest::copiesExactlyTheSelectedCode_data()
{
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<Place>("from");
    QTest::addColumn<Place>("to");
    QTest::addColumn<QByteArray>("expected");

    // Shown as the lines "a", "b", "c", "d", "e😀f" and "g".
    const QByteArrayList mixed{"a\rb\nc\r\nd\xe2\x80\xa9"
                               "e\xf0\x9f\x98\x80"
                               "f\r\ng"};

    QTest::newRow("inside one line") << mixed << Place{4, 0} << Place{4, 3} << QByteArray("e😀");
    QTest::newRow("across a lone CR") << mixed << Place{0, 0} << Place{1, 1} << QByteArray("a\rb");
    QTest::newRow("across a lone LF") << mixed << Place{1, 1} << Place{2, 1} << QByteArray("\nc");
    QTest::newRow("across CR LF") << mixed << Place{2, 0} << Place{3, 1} << QByteArray("c\r\nd");
    QTest::newRow("across U+2029") << mixed << Place{3, 1} << Place{4, 1}
                                   << QByteArray("\xe2\x80\xa9"
                                                 "e");
    QTest::newRow("the line after a lone CR")
        << mixed << Place{1, 0} << Place{1, 1} << QByteArray("b");
    QTest::newRow("the line after U+2029")
        << mixed << Place{4, 1} << Place{4, 4} << QByteArray("😀f");
    QTest::newRow("after an astral character")
        << mixed << Place{4, 3} << Place{5, 1} << QByteArray("f\r\ng");
    QTest::newRow("across every kind of break") << mixed << Place{0, 1} << Place{5, 0}
                                                << QByteArray("\rb\nc\r\nd\xe2\x80\xa9"
                                                              "e😀f\r\n");
    QTest::newRow("backwards") << mixed << Place{2, 1} << Place{1, 0} << QByteArray("b\nc");

    // Code that grows by a tail, as clicks make it grow.
    QTest::newRow("a tail after CR LF") << QByteArrayList{"x\r\n", "x\r\ny\r\nz"} << Place{1, 0}
                                        << Place{2, 1} << QByteArray("y\r\nz");
    // The old text ends in a lone CR and the tail starts with LF: together they
    // are one CR LF, one line break.
    QTest::newRow("a tail completing CR LF")
        << QByteArrayList{"a\r", "a\r\nb\r\nc"} << Place{1, 0} << Place{1, 1} << QByteArray("b");
    QTest::newRow("new text that does not extend the old")
        << QByteArrayList{"old\rtext", "a\rb"} << Place{1, 0} << Place{1, 1} << QByteArray("b");
}

void CodeViewTest::copiesExactlyTheSelectedCode()
{
    QFETCH(QByteArrayList, texts);
    QFETCH(Place, from);
    QFETCH(Place, to);
    QFETCH(QByteArray, expected);

    CodeView view;
    view.resize(386, 293);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const QByteArray &text : texts) {
        view.setCode(text.toStdString());
    }
    QCOMPARE(view.code(), texts.constLast().toStdString());

    const auto position = [&view](Place place) {
        const QTextBlock block = view.document()->findBlockByNumber(place.line);
        return block.position() + place.column;
    };
    QTextCursor selection(view.document());
    selection.setPosition(position(from));
    selection.setPosition(position(to), QTextCursor::KeepAnchor);
    view.setTextCursor(selection);

    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), expected);
}

QTEST_MAIN(CodeViewTest)
#include "codeview_test.moc"
