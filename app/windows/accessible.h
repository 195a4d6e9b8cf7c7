#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace brevanta::windows {

// What a screen reader asks of a control's client area, for WM_GETOBJECT: the
// control's standard accessible object, with a description, which the system's
// controls take from nowhere else. Returns what the message returns: 0 for any
// other object, so that the control answers it as usual.
LRESULT describedAccessible(HWND control, WPARAM wParam, LPARAM lParam, std::wstring description);

} // namespace brevanta::windows
