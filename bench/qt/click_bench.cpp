// Prints CSV: the time of one real click on the generate button when the output box already holds
// many snippets, against replacing the whole display on every click, and the
// window's heap at each size. Runs on any Qt platform; offscreen by default.
#include "codeview.h"
#include "expectations.h"
#include "generator.h"
#include "mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every click makes the snippet of the table's "start" case.
const expectations::Case &start = expectations::table().find("start");

double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

template <typename F> double medianMs(int runs, F &&run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        QApplication::processEvents();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

std::string repeated(std::size_t count)
{
    std::string text;
    text.reserve(count * start.code.size());
    for (std::size_t i = 0; i < count; ++i) {
        text.append(start.code);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    // Fonts, styles and caches that the first window loads stay for the process; load
    // them before measuring so that each row counts the window and its text only.
    std::make_unique<MainWindow>()->show();
    QApplication::processEvents();

    std::cout << "snippets,bytes,click_ms,replace_ms,heap_mib\n" << std::fixed;
    for (const std::size_t count : {0UL, 1'000UL, 10'000UL, 100'000UL}) {
        const double heapBefore = heapMiB();
        auto window = std::make_unique<MainWindow>();
        window->show();
        QApplication::processEvents();
        window->findChild<QLineEdit *>(QStringLiteral("编辑框1"))
            ->setText(QString::fromStdString(start.button));
        window->findChild<QLineEdit *>(QStringLiteral("编辑框2"))
            ->setText(QString::fromStdString(start.function));
        window->findChild<QComboBox *>(QStringLiteral("组合框1"))
            ->setCurrentIndex(expectations::table().itemIndex(start.items.front()));
        auto *output = window->findChild<CodeView *>(QStringLiteral("编辑框3"));
        output->setCode(repeated(count));
        QApplication::processEvents();
        const double heap = heapMiB() - heapBefore;

        auto *generate = window->findChild<QPushButton *>(QStringLiteral("按钮1"));
        const double click = medianMs(count >= 100'000 ? 41 : 101,
                                      [&] { QTest::mouseClick(generate, Qt::LeftButton); });
        const std::size_t bytes = output->code().size();

        // The straightforward way: a second box of the same size whose whole text is
        // set again on every click.
        QPlainTextEdit full(window.get());
        full.setGeometry(output->geometry());
        full.setReadOnly(true);
        full.setUndoRedoEnabled(false);
        full.setPlainText(QString::fromStdString(output->code()));
        full.show();
        std::string exact = output->code();
        const double replace = medianMs(count >= 10'000 ? 3 : 11, [&] {
            exact = *brevanta::generateSnippet(start.items.front(), exact, start.button,
                                               start.function, start.scene);
            full.setPlainText(QString::fromStdString(exact));
        });

        std::cout << count << ',' << bytes << ',' << std::setprecision(3) << click << ','
                  << std::setprecision(1) << replace << ',' << heap << std::endl;
    }
    return 0;
}
