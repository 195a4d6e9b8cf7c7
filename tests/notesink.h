#pragma once

// Where the usage notes' ink lies in a picture of their box: the same reading
// for the window tests of every front end, over whatever their pictures are
// made of. The credit line is the last run of rows with ink; the instructions
// are the rows above it.

#include <algorithm>
#include <functional>
#include <vector>

namespace notesink {

struct Layout
{
    bool inked = false;
    // The first row with ink, and the last above the credit line.
    int firstRow = 0;
    int lastAboveCredit = 0;
    // The credit line's first and last rows, and its leftmost inked column.
    int creditTop = 0;
    int creditBottom = 0;
    int creditLeft = 0;
    // Whether empty rows part it from the lines above.
    bool creditApart = false;
};

// `ink(x, y)` says whether the pixel at x, y holds ink.
inline Layout layout(int width, int height, const std::function<bool(int, int)> &ink)
{
    std::vector<int> rows;
    std::vector<int> leftmost;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink(x, y)) {
                rows.push_back(y);
                leftmost.push_back(x);
                break;
            }
        }
    }
    Layout found;
    if (rows.empty()) {
        return found;
    }
    std::size_t first = rows.size() - 1;
    while (first > 0 && rows[first - 1] == rows[first] - 1) {
        --first;
    }
    found.inked = true;
    found.firstRow = rows.front();
    found.creditTop = rows[first];
    found.creditBottom = rows.back();
    found.creditLeft =
        *std::min_element(leftmost.begin() + static_cast<std::ptrdiff_t>(first), leftmost.end());
    found.creditApart = first > 0;
    found.lastAboveCredit = first > 0 ? rows[first - 1] : found.creditTop;
    return found;
}

} // namespace notesink
