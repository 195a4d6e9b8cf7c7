/*
 * Draws a label's text one line at a time instead of through QLabel's own layout, splitting the
 * text afresh for each paint and step calculation.
 */
#include "instructionslabel.h"

#include <QPainter>
#include <QStyle>

QStringList InstructionsLabel::lines() const
{
    QStringList result = text().split(u'\n');
    for (QString &line : result) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // A final line end splits off one empty string too many, which would take a share of the
    // height; blank lines before it stay.
    if (result.size() > 1 && result.constLast().isEmpty()) {
        result.removeLast();
    }
    return result;
}

int InstructionsLabel::lineStep() const
{
    const auto count = static_cast<int>(std::max<qsizetype>(lines().size(), 1));
    // Seven lines in 86 pixels get at most 12 each.
    return std::min(fontMetrics().lineSpacing(), contentsRect().height() / count);
}

void InstructionsLabel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const int step = lineStep();
    int top = area.top();
    for (const QString &line : lines()) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, palette(),
                              isEnabled(), line, foregroundRole());
        top += step;
    }
}
