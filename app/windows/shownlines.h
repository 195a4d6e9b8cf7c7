#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevanta::windows {

// What the output box shows of the code: the code itself, but with a line break
// put into every line longer than `longest` characters. The system's multi-line
// edit control lays a line out in time that grows with the square of its length,
// and a pasted megabyte name would take it hours; in pieces it takes seconds.
// Copying maps what is selected back to the exact code. Texts are UTF-16, as the
// control holds them, and only CR LF ends a line there.
class ShownLines
{
public:
    static constexpr std::size_t longest = 1000;

    // Adds exact text at the end; returns what to add to the shown text.
    std::wstring append(std::wstring_view exact);
    void clear() { *this = ShownLines(); }

    // Whether anything shown differs from the code.
    [[nodiscard]] bool hasBreaks() const { return !m_breaks.empty(); }
    // The position in the code of a position in the shown text; a position inside
    // an added break maps to where the break was added.
    [[nodiscard]] std::size_t exactPosition(std::size_t shown) const;

private:
    std::vector<std::size_t> m_breaks; // where each added CR LF starts in the shown text
    std::size_t m_shownLength = 0;
    std::size_t m_column = 0;
    wchar_t m_last = L'\0';
};

} // namespace brevanta::windows
