#pragma once

// Sizes at a window's DPI: each monitor's on Windows 10 and later, the system's
// on Windows 7 and 8, which have one for the whole desktop.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Windows 10's, answered where it comes; the headers for Windows 7 lack it.
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace brevanta::windows {

UINT systemDpi();
// The DPI of a window's monitor, where the system tells one; the system's otherwise.
UINT dpiOf(HWND window);
int systemMetric(int index, UINT dpi);
// Pixels at 96 DPI, at `dpi`.
int scaled(int pixels, UINT dpi);
// The outer size of a window of `style` whose client area is `client` at `dpi`.
SIZE outerSize(SIZE client, DWORD style, UINT dpi);
// The system's message font, at `dpi`.
LOGFONTW messageFont(UINT dpi);

} // namespace brevanta::windows
