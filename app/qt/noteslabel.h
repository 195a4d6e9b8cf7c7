#pragma once

#include <QStringList>
#include <QWidget>

// The usage notes: lines of plain text, each drawn left-aligned and unwrapped
// from the widget's top, one step apart as the shared rule says: the font's own
// line spacing, or closer where that is needed for every line to show. CJK fonts
// carry generous line gaps, and the notes have seven lines in a small space.
class NotesLabel : public QWidget
{
    Q_OBJECT

public:
    explicit NotesLabel(QStringList lines, QWidget *parent = nullptr);

    [[nodiscard]] const QStringList &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
};
