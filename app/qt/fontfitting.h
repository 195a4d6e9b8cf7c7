#pragma once

class QWidget;

// The controls keep their fixed boxes on every desktop. Each one whose text does
// not fit its box in the window's font gets the largest smaller pixel size at
// which it does, never below the shared smallest size; every other control, the
// output box first of all, keeps the window's font. Looks the controls up in
// `window` by their object names.
void fitFonts(QWidget *window);
