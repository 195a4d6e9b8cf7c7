#include "mainwindow.h"

#include "codeview.h"
#include "generator.h"
#include "instructionslabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

void identifyApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral(BREVANTA_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVANTA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(BREVANTA_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brevanta.png")));
}

template <typename Widget> Widget *place(Widget *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit *nameEdit(QWidget *parent, const char *name, QRect geometry)
{
    auto *edit = place(new QLineEdit(parent), name, geometry);
    // Names of any length reach the code whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QLabel *label(QWidget *parent, const char *name, QRect geometry, const char *text)
{
    return place(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

// Screen readers announce the field by its label, without the label's colon.
void nameBy(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    QString name = label->text();
    if (name.endsWith(u'：')) {
        name.chop(1);
    }
    field->setAccessibleName(name);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(identifyApplication)

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent),
      // Created in the order the Tab key visits them; labels and the output box
      // are no stops.
      m_buttonNameLabel(label(this, "标签1", {2, 18, 56, 24}, "按钮名称：")),
      m_buttonNameEdit(nameEdit(this, "编辑框1", {62, 17, 96, 24})),
      m_functionNameLabel(label(this, "标签2", {2, 58, 56, 24}, "函数名称：")),
      m_functionNameEdit(nameEdit(this, "编辑框2", {62, 57, 96, 24})),
      m_sceneNameLabel(label(this, "标签4", {2, 99, 56, 24}, "跳转名称：")),
      m_sceneNameEdit(nameEdit(this, "编辑框4", {62, 99, 96, 24})),
      m_actionLabel(label(this, "标签3", {2, 140, 56, 25}, "代码分类：")),
      m_actionList(place(new QComboBox(this), "组合框1", {63, 141, 98, 20})),
      m_generateButton(
          place(new QPushButton(QStringLiteral("一键生成"), this), "按钮1", {9, 177, 61, 32})),
      m_exitButton(
          place(new QPushButton(QStringLiteral("退出"), this), "按钮2", {97, 177, 61, 32})),
      m_instructions(
          place(new InstructionsLabel(QStringLiteral("使用说明\r\n"
                                                     "生成代码后复制到代码编辑窗口\r\n"
                                                     "选中粘贴的代码使用格式套用\r\n"
                                                     "即可完成代码制作\r\n"
                                                     "\r\n"
                                                     "\r\n"
                                                     "                By:Orvek、Dulme\r\n"),
                                      this),
                "标签5", {2, 216, 168, 86})),
      m_output(place(new CodeView(this), "编辑框3", {175, 10, 386, 293}))
{
    setWindowTitle(QStringLiteral("Brevanta"));

    m_actionList->addItems({QStringLiteral("——"), QStringLiteral("开始"), QStringLiteral("暂停"),
                            QStringLiteral("停止"), QStringLiteral("返回"), QStringLiteral("跳转"),
                            QStringLiteral("退出")});
    m_output->setFocusPolicy(Qt::ClickFocus);

    nameBy(m_buttonNameLabel, m_buttonNameEdit);
    nameBy(m_functionNameLabel, m_functionNameEdit);
    nameBy(m_sceneNameLabel, m_sceneNameEdit);
    nameBy(m_actionLabel, m_actionList);
    m_output->setAccessibleName(QStringLiteral("生成的代码"));
    m_output->setAccessibleDescription(
        QStringLiteral("一键生成的 ActionScript 3.0 代码，选中后复制到代码编辑窗口"));

    for (QLineEdit *edit : {m_buttonNameEdit, m_functionNameEdit, m_sceneNameEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(m_generateButton, &QPushButton::clicked, this, &MainWindow::generate);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

    fitFontToControls();
    move(50, 50);
    setFixedSize(566, 308);
}

void MainWindow::generate()
{
    const std::string action = m_actionList->currentText().toStdString();
    const std::string &output = m_output->code();
    const std::string buttonName = m_buttonNameEdit->text().toStdString();
    const std::string functionName = m_functionNameEdit->text().toStdString();
    const std::string sceneName = m_sceneNameEdit->text().toStdString();
    if (auto result = generateSnippet(action, output, buttonName, functionName, sceneName)) {
        m_output->setCode(std::move(*result));
    }
}

// The controls keep their fixed geometry on every desktop, so the window's font
// shrinks from the desktop's default until every label and button text fits.
void MainWindow::fitFontToControls()
{
    const auto fits = [this](const QFont &font) {
        constexpr int buttonPadding = 8;
        const QFontMetrics metrics(font);
        const auto fitsWidth = [&metrics](const QString &text, int width) {
            return metrics.horizontalAdvance(text) <= width;
        };
        const QStringList lines = m_instructions->lines();
        // Ideographs fill about one em, so a line step of one em keeps them apart.
        bool result = QFontInfo(font).pixelSize() * lines.size() <= m_instructions->height();
        for (const QString &line : lines) {
            result = result && fitsWidth(line, m_instructions->width());
        }
        for (const QLabel *label :
             {m_buttonNameLabel, m_functionNameLabel, m_sceneNameLabel, m_actionLabel}) {
            result = result && fitsWidth(label->text(), label->width());
        }
        for (const QPushButton *button : {m_generateButton, m_exitButton}) {
            result = result && fitsWidth(button->text(), button->width() - buttonPadding);
        }
        return result;
    };

    constexpr int smallestPixelSize = 9;
    QFont candidate = font();
    for (int pixelSize = QFontInfo(candidate).pixelSize() - 1;
         !fits(candidate) && pixelSize >= smallestPixelSize; --pixelSize) {
        candidate.setPixelSize(pixelSize);
    }
    setFont(candidate);
}
