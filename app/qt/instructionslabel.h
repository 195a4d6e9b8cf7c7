#pragma once

#include <QWidget>

// The usage notes: plain text whose lines are spread evenly over the widget's
// height, closer than the font's own line spacing when that is needed for every
// line to show. CJK fonts carry generous line gaps, and the notes have seven
// lines in a small space. Each line is drawn left-aligned, unwrapped, from the
// widget's top edge.
class InstructionsLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    explicit InstructionsLabel(QString text, QWidget *parent = nullptr);

    // The text as given, line ends included.
    [[nodiscard]] QString text() const { return m_text; }
    // Its lines, without their line ends; a final line end starts no line.
    [[nodiscard]] QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
