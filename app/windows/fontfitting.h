#pragma once

// The DPI and the fonts: sizes at a window's DPI, and each control's font fitted
// to its box, as the shared rules say.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <span>
#include <utility>
#include <vector>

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

// The fonts that the controls use, made once for each whole description and
// freed once no control uses them any more.
class FontCache
{
public:
    FontCache() = default;
    FontCache(const FontCache &) = delete;
    FontCache &operator=(const FontCache &) = delete;
    ~FontCache();

    HFONT font(const LOGFONTW &description);
    // Frees every font but those given.
    void keepOnly(std::span<const HFONT> used);
    [[nodiscard]] std::size_t size() const { return m_fonts.size(); }

private:
    std::vector<std::pair<LOGFONTW, HFONT>> m_fonts;
};

// Gives each control of the form, `controls[i]` being the window of the form's
// control i, the message font at `dpi`, or where its text does not fit its box in
// that font, the largest smaller size at which it does, never below the shared
// smallest size. The output box always keeps the message font.
void fitFonts(std::span<const HWND> controls, UINT dpi, FontCache &fonts);

} // namespace brevanta::windows
