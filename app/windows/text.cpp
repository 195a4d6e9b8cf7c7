/*
 * Converts by calling the system twice, first with no buffer to learn the length and then to fill
 * a string of that length.
 */
#include "text.h"

namespace brevanta::windows {

std::wstring utf16(std::string_view text)
{
    // The system's conversion fails on a length of zero, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The length is passed explicitly, so the text needs no terminator and the size counts none:
    // the two bytes of "é" give 1.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

std::string utf8(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring windowText(HWND window)
{
    // The extra character is room for the terminator that GetWindowTextW writes; the resize then
    // cuts the string to the characters really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace brevanta::windows
