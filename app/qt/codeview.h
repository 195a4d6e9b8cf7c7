#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

// The read-only output box. A text document turns every CR LF into a paragraph
// break, so the exact text (CR LF line ends, any characters the user typed) is
// kept beside the display and is what reads and copies hand out.
class CodeView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CodeView(QWidget *parent = nullptr);

    // The exact UTF-8 text last set.
    [[nodiscard]] const std::string &code() const { return m_code; }

    // Shows only the new tail when the text extends the current one, which is how
    // the output grows; redisplaying megabytes of text on every click would not
    // keep up. The new text is then scrolled into view, as the shared rule says.
    void setCode(std::string code);

protected:
    [[nodiscard]] QMimeData *createMimeDataFromSelection() const override;

private:
    // Scrolls the text from `position` to the end into view.
    void showFrom(int position);
    // The exact text between two positions of the displayed document.
    [[nodiscard]] QString codeBetween(int from, int to) const;

    std::string m_code;
};
