/*
 * Draws a text line by line down the widget's height and gives screen readers the same lines as
 * its name. Painting and reading both take their lines from lines(), so the two agree on line
 * ends. The first widget built also registers the factory that makes the accessible object.
 */
#include "instructionslabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace {

// Screen readers read the notes as static text, as they would a label's.
class AccessibleInstructions : public QAccessibleWidget
{
public:
    explicit AccessibleInstructions(InstructionsLabel *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {}

    [[nodiscard]] QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            return qobject_cast<const InstructionsLabel *>(widget())->lines().join(u'\n');
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *accessibleInstructions(const QString &className, QObject *object)
{
    auto *notes = qobject_cast<InstructionsLabel *>(object);
    return className == u"InstructionsLabel" && notes != nullptr ? new AccessibleInstructions(notes)
                                                                 : nullptr;
}

} // namespace

InstructionsLabel::InstructionsLabel(QString text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text))
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInstructions);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList InstructionsLabel::lines() const
{
    QStringList result = m_text.split(u'\n');
    for (QString &line : result) {
        // Splitting at the line feed leaves the carriage return of a "\r\n" pair at the end of the
        // piece.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped. An empty text stays one empty
    // line.
    if (result.size() > 1 && result.constLast().isEmpty()) {
        result.removeLast();
    }
    return result;
}

void InstructionsLabel::paintEvent(QPaintEvent * /*event*/)
{
    const QStringList shown = lines();
    const auto count = static_cast<int>(std::max<qsizetype>(shown.size(), 1));
    // Seven lines in a height of 105 with a line spacing of 20 give min(20, 105 / 7) = 15, so the
    // last line ends at 105.
    const int step = std::min(fontMetrics().lineSpacing(), height() / count);
    QPainter painter(this);
    int top = 0;
    for (const QString &line : shown) {
        style()->drawItemText(&painter, QRect(0, top, width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, palette(),
                              isEnabled(), line, foregroundRole());
        top += step;
    }
}
