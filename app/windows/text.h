#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace brevanta::windows {

// The program's texts are UTF-8; the system's are UTF-16.
std::wstring utf16(std::string_view text);
std::string utf8(std::wstring_view text);
// A window's whole text.
std::wstring windowText(HWND window);

} // namespace brevanta::windows
