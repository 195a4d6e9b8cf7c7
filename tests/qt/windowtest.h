#pragma once

#include "codeview.h"
#include "expectations.h"
#include "mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

inline QString qs(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The ground of the window tests: one real window per test function, its controls
// found by name and driven through real keyboard, mouse and clipboard input.
class WindowTest : public QObject
{
protected:
    void showWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    template <typename T> T *child(const std::string &name) const
    {
        auto *widget = m_window->findChild<T *>(qs(name));
        if (widget == nullptr) {
            qFatal("no control named %s", name.c_str());
        }
        return widget;
    }

    // Clicks into the box and replaces its text: ASCII from the keyboard, anything
    // else the way Chinese is typed, committed by an input method.
    void typeInto(const std::string &editName, const QString &text) const
    {
        auto *edit = child<QLineEdit>(editName);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        if (std::all_of(text.cbegin(), text.cend(),
                        [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7f; })) {
            QTest::keyClicks(edit, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        }
    }

    // Replaces the box's text with the clipboard's, as Ctrl+A, Ctrl+V does.
    void paste(const std::string &editName, const QString &text) const
    {
        QApplication::clipboard()->setText(text);
        auto *edit = child<QLineEdit>(editName);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // Picks a row of the action list from the keyboard.
    void pickAction(int index) const
    {
        auto *list = child<QComboBox>("组合框1");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(list->currentIndex(), index);
    }
    void pickAction(const std::string &item) const
    {
        pickAction(expectations::table().itemIndex(item));
    }

    void clickGenerate() const { QTest::mouseClick(child<QPushButton>("按钮1"), Qt::LeftButton); }

    // Enters a case's names, typed or pasted, then picks each of its items in
    // turn and clicks 一键生成 after each.
    void run(const expectations::Case &c, bool pasted = false) const
    {
        for (const auto &[edit, text] :
             {std::pair{"编辑框1", &c.button}, std::pair{"编辑框2", &c.function},
              std::pair{"编辑框4", &c.scene}}) {
            if (pasted) {
                paste(edit, qs(*text));
            } else {
                typeInto(edit, qs(*text));
            }
        }
        for (const std::string &item : c.items) {
            pickAction(item);
            clickGenerate();
        }
    }

    [[nodiscard]] QByteArray output() const
    {
        return QByteArray::fromStdString(child<CodeView>("编辑框3")->code());
    }

    // Clicks into the output box, selects all and copies, all from the keyboard.
    [[nodiscard]] QByteArray copyAll() const
    {
        auto *view = child<CodeView>("编辑框3");
        QApplication::clipboard()->clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {5, 5});
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text().toUtf8();
    }

    std::unique_ptr<MainWindow> m_window;
};
