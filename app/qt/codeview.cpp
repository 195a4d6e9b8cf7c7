#include "codeview.h"

#include "behaviour.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// How many characters at `i` the document folds into one paragraph break, as
// QTextCursor::insertText does: CR LF, a lone CR or LF, U+2029 and the frame marks.
qsizetype breakLength(QStringView text, qsizetype i)
{
    const QChar ch = text[i];
    if (ch == u'\r') {
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    }
    if (ch == u'\n' || ch == QChar::ParagraphSeparator || ch == QChar(0xfdd0) ||
        ch == QChar(0xfdd1)) {
        return 1;
    }
    return 0;
}

// Within a paragraph the document holds the exact UTF-16 text, so a position maps
// to the paragraph's start in the exact text plus its column.
qsizetype exactOffset(QStringView text, const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int paragraph = block.blockNumber();
    qsizetype offset = 0;
    for (int seen = 0; seen < paragraph && offset < text.size();) {
        const qsizetype length = breakLength(text, offset);
        offset += length > 0 ? length : 1;
        seen += length > 0 ? 1 : 0;
    }
    return std::min(offset + (position - block.position()), text.size());
}

} // namespace

CodeView::CodeView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaking at word boundaries first takes time quadratic in the length of an
    // unbreakable run, and a pasted name can be megabytes long.
    setWordWrapMode(QTextOption::WrapAnywhere);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
}

void CodeView::setCode(std::string code)
{
    // A lone CR at the end would join a leading LF of the tail into one break in the
    // exact text but not in the display, so that case is shown afresh.
    const bool extends =
        code.starts_with(m_code) &&
        !(m_code.ends_with('\r') && code.size() > m_code.size() && code[m_code.size()] == '\n');
    int tailStart = 0;
    if (extends) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        tailStart = end.position();
        const std::string_view tail = std::string_view(code).substr(m_code.size());
        if (!tail.empty()) {
            // The user's selection ends where the tail goes in, and would grow with it.
            const QTextCursor selection = textCursor();
            const int anchor = selection.anchor();
            const int position = selection.position();
            end.insertText(QString::fromUtf8(tail.data(), static_cast<qsizetype>(tail.size())));
            if (selection.hasSelection()) {
                QTextCursor kept(document());
                kept.setPosition(anchor);
                kept.setPosition(position, QTextCursor::KeepAnchor);
                setTextCursor(kept);
            }
        }
    } else {
        setPlainText(QString::fromStdString(code));
    }
    m_code = std::move(code);
    showFrom(tailStart);
}

void CodeView::showFrom(int position)
{
    // In the scroll bar's unit, lines as laid out: where the new text starts, and
    // the line after its last one.
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout *layout = block.layout();
    const int line = layout != nullptr && layout->lineCount() > 0
                         ? layout->lineForTextPosition(position - block.position()).lineNumber()
                         : 0;
    const int top = block.firstLineNumber() + std::max(line, 0);
    // A final line end leaves an empty last block, whose line the document counts.
    const QTextBlock last = document()->lastBlock();
    const int bottom = brevanta::form::snippetEnd(
        last.firstLineNumber() + std::max(last.lineCount(), 1), last.length() == 1);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(brevanta::form::scrollToShow(top, bottom, bar->pageStep()));
}

QString CodeView::codeBetween(int from, int to) const
{
    const QString text = QString::fromStdString(m_code);
    const qsizetype start = exactOffset(text, *document(), std::min(from, to));
    const qsizetype end = exactOffset(text, *document(), std::max(from, to));
    return text.sliced(start, end - start);
}

QMimeData *CodeView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(codeBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
