#pragma once

// Each control's font fitted to its box at a DPI, as the shared rules say.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <span>
#include <utility>
#include <vector>

namespace brevanta::windows {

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
