#pragma once

#include <QLabel>

// A plain-text label that spreads its lines evenly over its height, closer than the
// font's own line spacing when that is needed for every line to show. CJK fonts
// carry generous line gaps, and the usage notes have seven lines in a small space.
class InstructionsLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] int lineStep() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
