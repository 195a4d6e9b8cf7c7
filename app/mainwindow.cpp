#include "mainwindow.h"

#include "codeview.h"
#include "generator.h"
#include "instructionslabel.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <limits>

namespace {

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

    fitFonts();
    move(50, 50);
    // The controls were laid out for a 572 x 333 window on Windows, whose classic
    // frame (3 px borders, a 22 px caption) leaves this client area.
    setFixedSize(566, 308);
    // A window of fixed size has nothing to maximize to.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void MainWindow::generate()
{
    const std::string action = m_actionList->currentText().toStdString();
    const std::string &output = m_output->code();
    const std::string buttonName = m_buttonNameEdit->text().toStdString();
    const std::string functionName = m_functionNameEdit->text().toStdString();
    const std::string sceneName = m_sceneNameEdit->text().toStdString();
    if (auto result =
            brevanta::generateSnippet(action, output, buttonName, functionName, sceneName)) {
        m_output->setCode(std::move(*result));
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also how a change of the desktop's font arrives.
    if (event->type() == QEvent::FontChange) {
        fitFonts();
    }
}

// The controls keep their fixed boxes on every desktop. Each one whose text does
// not fit its box at the window's font gets the largest smaller size at which it
// does; every other control, the output box first of all, keeps the window's font.
void MainWindow::fitFonts()
{
    const QFont windowFont = font();
    const auto fit = [&windowFont](QWidget *widget, const auto &fits) {
        constexpr int smallestPixelSize = 9;
        const int windowPixelSize = QFontInfo(windowFont).pixelSize();
        QFont candidate = windowFont;
        int pixelSize = windowPixelSize;
        while (pixelSize > smallestPixelSize && !fits(candidate)) {
            candidate.setPixelSize(--pixelSize);
        }
        // Only the size is set, so the family and the rest follow the window.
        QFont smaller;
        if (pixelSize < windowPixelSize) {
            smaller.setPixelSize(pixelSize);
        }
        widget->setFont(smaller);
    };

    for (QLabel *label :
         {m_buttonNameLabel, m_functionNameLabel, m_sceneNameLabel, m_actionLabel}) {
        const QSize box = label->contentsRect().size();
        fit(label, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            return metrics.horizontalAdvance(label->text()) <= box.width() &&
                   metrics.height() <= box.height();
        });
    }

    for (QPushButton *button : {m_generateButton, m_exitButton}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect box =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        fit(button, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            return metrics.horizontalAdvance(button->text()) + margin <= box.width() &&
                   metrics.height() <= box.height();
        });
    }

    // Typed names scroll sideways, so only the height of a line has to fit.
    for (QLineEdit *edit : {m_buttonNameEdit, m_functionNameEdit, m_sceneNameEdit}) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect box = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        fit(edit, [&](const QFont &font) { return QFontMetrics(font).height() <= box.height(); });
    }
    {
        QStyleOptionComboBox option;
        option.initFrom(m_actionList);
        const QRect box = m_actionList->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_actionList);
        fit(m_actionList, [&](const QFont &font) {
            const QFontMetrics metrics(font);
            for (int i = 0; i < m_actionList->count(); ++i) {
                if (metrics.horizontalAdvance(m_actionList->itemText(i)) > box.width()) {
                    return false;
                }
            }
            return metrics.height() <= box.height();
        });
    }

    const QStringList lines = m_instructions->lines();
    const QSize notes = m_instructions->size();
    fit(m_instructions, [&](const QFont &font) {
        // Ideographs fill about one em, so lines one em apart keep them apart.
        if (QFontInfo(font).pixelSize() * lines.size() > notes.height()) {
            return false;
        }
        const QFontMetrics metrics(font);
        return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return metrics.horizontalAdvance(line) <= notes.width();
        });
    });
}
