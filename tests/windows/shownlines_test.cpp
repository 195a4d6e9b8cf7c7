// The output box shows long lines in pieces; what is copied must still be the
// exact code.
#include "shownlines.h"

#include <gtest/gtest.h>
#include <string>

using brevanta::windows::ShownLines;

namespace {

std::wstring repeated(wchar_t ch, std::size_t count)
{
    return std::wstring(count, ch);
}

TEST(ShownLines, showsShortLinesAsTheyAre)
{
    ShownLines lines;
    const std::wstring code =
        L"a short line;\r\n" + repeated(L'x', 1000) + L"\r\n" + repeated(L'y', 999) + L"\r\n";
    EXPECT_EQ(lines.append(code), code);
    EXPECT_FALSE(lines.hasBreaks());
    EXPECT_EQ(lines.exactPosition(0), 0u);
    EXPECT_EQ(lines.exactPosition(code.size()), code.size());
}

TEST(ShownLines, breaksALongLineEveryThousandCharacters)
{
    ShownLines lines;
    const std::wstring shown = lines.append(repeated(L'长', 2500) + L"\r\nend");
    EXPECT_EQ(shown, repeated(L'长', 1000) + L"\r\n" + repeated(L'长', 1000) + L"\r\n" +
                         repeated(L'长', 500) + L"\r\nend");
    EXPECT_TRUE(lines.hasBreaks());
    // Before, inside and after the first added break, then after the second.
    EXPECT_EQ(lines.exactPosition(999), 999u);
    EXPECT_EQ(lines.exactPosition(1000), 1000u);
    EXPECT_EQ(lines.exactPosition(1001), 1000u);
    EXPECT_EQ(lines.exactPosition(1002), 1000u);
    EXPECT_EQ(lines.exactPosition(1003), 1001u);
    EXPECT_EQ(lines.exactPosition(2004), 2000u);
    EXPECT_EQ(lines.exactPosition(shown.size()), 2505u);
}

TEST(ShownLines, keepsPairsWhole)
{
    ShownLines surrogates;
    // An emoji is two UTF-16 units; the break goes after both.
    EXPECT_EQ(surrogates.append(repeated(L'x', 999) + L"\U0001F600" + L"y"),
              repeated(L'x', 999) + L"\U0001F600" + L"\r\ny");

    ShownLines lineEnd;
    // A lone CR followed by the added break would read as one; it waits a character.
    EXPECT_EQ(lineEnd.append(repeated(L'x', 1000) + L"\ryz"), repeated(L'x', 1000) + L"\ry\r\nz");

    ShownLines crlf;
    EXPECT_EQ(crlf.append(repeated(L'x', 1000) + L"\r\n" + L"z"),
              repeated(L'x', 1000) + L"\r\n" + L"z");
    EXPECT_FALSE(crlf.hasBreaks());
}

TEST(ShownLines, appendingInPartsShowsWhatAppendingAtOnceShows)
{
    const std::wstring code = L"a\r" + repeated(L'b', 1500) + L"\r\n" + repeated(L'c', 2100);
    ShownLines once;
    const std::wstring whole = once.append(code);
    ShownLines parts;
    std::wstring pieced;
    for (std::size_t at = 0; at < code.size(); at += 333) {
        pieced += parts.append(std::wstring_view(code).substr(at, 333));
    }
    EXPECT_EQ(pieced, whole);
    for (std::size_t shown = 0; shown <= whole.size(); shown += 97) {
        EXPECT_EQ(parts.exactPosition(shown), once.exactPosition(shown)) << shown;
    }
}

} // namespace
