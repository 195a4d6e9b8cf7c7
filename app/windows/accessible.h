#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "form.h"

#include <windows.h>

namespace brevanta::windows {

// Gives a field of the form, for screen readers, the name and the description
// that the shared rules give it: its client area answers WM_GETOBJECT with the
// control's standard accessible object, but for those two. Fields with neither
// are left as they are.
void annotate(HWND control, const form::Control &field);

} // namespace brevanta::windows
