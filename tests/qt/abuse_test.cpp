// The real window under abuse: thousands of clicks, megabyte names, and text that
// is anything but plain. Every byte must come out as it went in.
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using expectations::table;

Q_DECLARE_METATYPE(expectations::Case)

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

private:
    // The code and what the output box shows of it, line by line.
    void expectCode(const std::string &code) const
    {
        const QByteArray expected = QByteArray::fromStdString(code);
        QVERIFY(output() == expected);
        QVERIFY(copyAll() == expected);
        // The display holds the same characters, every kind of line break shown
        // as a paragraph break of its own.
        QString shown = qs(code);
        shown.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
        shown.replace(u'\r', QChar::ParagraphSeparator);
        shown.replace(u'\n', QChar::ParagraphSeparator);
        QVERIFY(child<CodeView>("编辑框3")->document()->toRawText() == shown);
    }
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
    // Every row of the list, the placeholder too, with the names the actions share.
    std::vector<std::string> snippets(table().listItems.size());
    for (const expectations::Case &action : table().actions) {
        snippets.at(static_cast<std::size_t>(table().itemIndex(action.items.front()))) =
            action.code;
    }
    const expectations::Case &names = table().actions.front();
    paste("编辑框1", qs(names.button));
    paste("编辑框2", qs(names.function));
    paste("编辑框4", qs(names.scene));
    auto *generate = child<QPushButton>("按钮1");

    std::string expected;
    int row = 0;
    const auto rows = static_cast<int>(snippets.size());
    for (int click = 0; click < 10'000; ++click) {
        // Three rows on each time: three and the list's seven rows have no common
        // factor, so every row comes in turn, never two alike in a row.
        row = (row + 3) % rows;
        pickAction(row);
        QTest::mouseClick(generate, Qt::LeftButton);
        expected += snippets.at(static_cast<std::size_t>(row));
    }
    expectCode(expected);
}

void AbuseTest::megabyteNamesGoThroughWhole()
{
    const expectations::Case &c = table().find("megabyteNames");
    run(c, true);
    QCOMPARE(child<QLineEdit>("编辑框1")->text().size(), qs(c.button).size());
    expectCode(c.code);
}

void AbuseTest::unusualTextComesOutByteForByte_data()
{
    QTest::addColumn<expectations::Case>("testCase");
    for (const expectations::Case &c : table().unusualNames) {
        QTest::newRow(c.name.c_str()) << c;
    }
}

void AbuseTest::unusualTextComesOutByteForByte()
{
    QFETCH(expectations::Case, testCase);
    run(testCase, true);
    expectCode(testCase.code);
}

QTEST_MAIN(AbuseTest)
#include "abuse_test.moc"
