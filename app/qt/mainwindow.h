/*
 * Declares the window that owns the form's widgets and handles its clicks, key presses and font
 * changes.
 */
#pragma once

#include "form.h"

#include <QWidget>
#include <array>

class CodeView;
class QComboBox;
class QLineEdit;
class QPushButton;

class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void generate();

    // Every control of the form, in its order.
    const std::array<QWidget *, brevanta::form::controls.size()> m_controls;
    // These point to the same widgets as m_controls, cast once in the constructor to the types
    // whose methods generate() and the signal connections need.
    QComboBox *const m_actionList;
    QLineEdit *const m_buttonNameEdit;
    QLineEdit *const m_functionNameEdit;
    QLineEdit *const m_sceneNameEdit;
    QPushButton *const m_generateButton;
    QPushButton *const m_exitButton;
    CodeView *const m_output;
};
