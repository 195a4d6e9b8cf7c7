/*
 * Draws the usage notes one line under another and gives screen readers the same lines, joined by
 * line feeds, as the widget's name. The spacing comes from the shared rule in notesLineStep(). The
 * first widget built registers the accessible factory.
 */
#include "noteslabel.h"

#include "behaviour.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace {

// Screen readers read the notes as static text, as they would a label's.
class AccessibleNotes : public QAccessibleWidget
{
public:
    explicit AccessibleNotes(NotesLabel *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {}

    [[nodiscard]] QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            return qobject_cast<const NotesLabel *>(widget())->lines().join(u'\n');
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *accessibleNotes(const QString &className, QObject *object)
{
    auto *notes = qobject_cast<NotesLabel *>(object);
    // Qt also offers the factory objects of other classes. A null result leaves those to other
    // factories or to Qt's defaults.
    return className == u"NotesLabel" && notes != nullptr ? new AccessibleNotes(notes) : nullptr;
}

} // namespace

NotesLabel::NotesLabel(QStringList lines, QWidget *parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    // A static local is initialized once, so further widgets do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleNotes);
        return true;
    }();
    Q_UNUSED(installed);
}

void NotesLabel::paintEvent(QPaintEvent * /*event*/)
{
    const int step = brevanta::form::notesLineStep(fontMetrics().lineSpacing(), height(),
                                                   static_cast<std::size_t>(m_lines.size()));
    QPainter painter(this);
    int top = 0;
    for (const QString &line : m_lines) {
        // Line i starts at i * step: with a step of 15 the third is at 30. TextDontClip lets
        // letters taller than the step reach past their row instead of being cut.
        style()->drawItemText(&painter, QRect(0, top, width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, palette(),
                              isEnabled(), line, foregroundRole());
        top += step;
    }
}
