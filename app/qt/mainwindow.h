#pragma once

#include <QWidget>

class CodeView;
class InstructionsLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void generate();
    void fitFonts();

    QLabel *const m_buttonNameLabel;
    QLineEdit *const m_buttonNameEdit;
    QLabel *const m_functionNameLabel;
    QLineEdit *const m_functionNameEdit;
    QLabel *const m_sceneNameLabel;
    QLineEdit *const m_sceneNameEdit;
    QLabel *const m_actionLabel;
    QComboBox *const m_actionList;
    QPushButton *const m_generateButton;
    QPushButton *const m_exitButton;
    InstructionsLabel *const m_instructions;
    CodeView *const m_output;
};
