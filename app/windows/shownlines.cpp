#include "shownlines.h"

#include <algorithm>

namespace brevanta::windows {

std::wstring ShownLines::append(std::wstring_view exact)
{
    std::wstring shown;
    shown.reserve(exact.size() + 2 * (exact.size() / longest + 1));
    for (const wchar_t ch : exact) {
        const bool endsLine = ch == L'\n' && m_last == L'\r';
        // Never between the halves of a surrogate pair, nor before a CR, which may
        // end the line anyway, nor after one, which the control would join to the
        // break.
        const bool lowSurrogate = ch >= 0xDC00 && ch <= 0xDFFF;
        if (!endsLine && !lowSurrogate && ch != L'\r' && m_last != L'\r' && m_column >= longest) {
            m_breaks.push_back(m_shownLength + shown.size());
            shown += L"\r\n";
            m_column = 0;
        }
        m_column = endsLine ? 0 : m_column + 1;
        shown += ch;
        m_last = ch;
    }
    m_shownLength += shown.size();
    return shown;
}

std::size_t ShownLines::exactPosition(std::size_t shown) const
{
    // The breaks that start before this position, the last one perhaps around it.
    const auto before = static_cast<std::size_t>(
        std::lower_bound(m_breaks.begin(), m_breaks.end(), shown) - m_breaks.begin());
    if (before > 0 && shown < m_breaks[before - 1] + 2) {
        return m_breaks[before - 1] - 2 * (before - 1);
    }
    return shown - 2 * before;
}

} // namespace brevanta::windows
