// The real window under abuse: thousands of clicks, megabyte names, and text that
// is anything but plain. Every byte must come out as it went in.
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

class AbuseTest : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tenThousandMixedClicksLoseNothing();
    void megabyteNamesGoThroughWhole();
    void unusualTextComesOutByteForByte_data();
    void unusualTextComesOutByteForByte();
};

void AbuseTest::init()
{
    showWindow();
}

void AbuseTest::cleanup()
{
    m_window.reset();
}

void AbuseTest::tenThousandMixedClicksLoseNothing()
{
    // Indexed by the list's rows, 1 to 6.
    const std::array<QByteArray, 7> snippets{
        QByteArray(),
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "play();\r\n}\r\n",
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "    stop();\r\n}\r\n",
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "gotoAndPlay(1,\"封面\")\r\n}\r\n",
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "gotoAndPlay(1,\"封面\")\r\n}\r\n",
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "gotoAndPlay(1,\"s\")\r\n}\r\n",
        "b.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\n"
        "fscommand(\"quit\")\r\n}\r\n",
    };
    paste("编辑框1", u"b"_s);
    paste("编辑框2", u"f"_s);
    paste("编辑框4", u"s"_s);
    auto *generate = child<QPushButton>("按钮1");

    QByteArray expected;
    int action = 0;
    for (int click = 0; click < 10'000; ++click) {
        // Every row, the placeholder included, in an order that does not repeat quickly.
        action = (action * 5 + 3) % 7;
        pickAction(action);
        QTest::mouseClick(generate, Qt::LeftButton);
        expected += snippets.at(static_cast<std::size_t>(action));
    }
    QCOMPARE(expected.size() > 700'000, true);
    QCOMPARE(QByteArray::fromStdString(child<CodeView>("编辑框3")->code()), expected);
    QCOMPARE(copyAll(), expected);
}

void AbuseTest::megabyteNamesGoThroughWhole()
{
    const QString button = u"按钮"_s.repeated(250'000) + u"b"_s.repeated(500'000);
    const QString function = u"f"_s.repeated(1'000'000);
    const QString scene = u"场"_s.repeated(1'000'000);
    paste("编辑框1", button);
    paste("编辑框2", function);
    paste("编辑框4", scene);
    QCOMPARE(child<QLineEdit>("编辑框1")->text().size(), 1'000'000);
    pickAction(5);
    clickGenerate();

    const QByteArray expected = button.toUtf8() + ".addEventListener(MouseEvent.CLICK," +
                                function.toUtf8() + " );\r\nfunction " + function.toUtf8() +
                                "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"" + scene.toUtf8() +
                                "\")\r\n}\r\n";
    QCOMPARE(QByteArray::fromStdString(child<CodeView>("编辑框3")->code()), expected);
    QCOMPARE(copyAll(), expected);
}

void AbuseTest::unusualTextComesOutByteForByte_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("emoji and other astral characters") << u"按钮😀🎬𝄞🀄"_s;
    QTest::newRow("combining marks") << u"e\u0301n\u0303Z\u0324\u0354\u0367"_s;
    QTest::newRow("right-to-left text") << u"زر_التشغيل כפתור"_s;
    QTest::newRow("zero-width characters") << u"a\u200bb\u200cc\u200dd\ufeffe"_s;
    QTest::newRow("full-width and no-break spaces") << u"\u3000按钮\u3000\u00a0x"_s;
    QTest::newRow("tabs") << u"\tbtn\t\t"_s;
    QTest::newRow("quotes and backslashes") << u"\"b\\n\"'"_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s;
    QTest::newRow("pasted line breaks") << u"a\r\nb\rc\nd\r"_s;
}

void AbuseTest::unusualTextComesOutByteForByte()
{
    QFETCH(QString, name);
    paste("编辑框1", name);
    paste("编辑框2", name);
    paste("编辑框4", name);
    pickAction(5);
    clickGenerate();
    pickAction(1);
    clickGenerate();

    const QByteArray n = name.toUtf8();
    const QByteArray expected = n + ".addEventListener(MouseEvent.CLICK," + n + " );\r\nfunction " +
                                n + "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"" + n +
                                "\")\r\n}\r\n" + n + ".addEventListener(MouseEvent.CLICK," + n +
                                " );\r\nfunction " + n +
                                "(event:MouseEvent):void{\r\nplay();\r\n}\r\n";
    QCOMPARE(QByteArray::fromStdString(child<CodeView>("编辑框3")->code()), expected);
    QCOMPARE(copyAll(), expected);
}

QTEST_MAIN(AbuseTest)
#include "abuse_test.moc"
