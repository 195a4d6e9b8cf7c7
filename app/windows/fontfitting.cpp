/*
 * Picks a font for each control by measuring its text on a screen device context and lowering the
 * height a pixel at a time until the text fits the control's scaled box. Candidates come from the
 * cache, so controls that settle on the same height share one handle. The handles chosen are
 * collected on the way, and once each control has its new font, the cache frees the rest.
 */
#include "fontfitting.h"

#include "behaviour.h"
#include "dpi.h"
#include "form.h"
#include "text.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <windowsx.h>

namespace form = brevanta::form;

namespace brevanta::windows {
namespace {

// What a control needs around its text besides its edges (SM_CXEDGE on each
// side), as the system's controls draw it, in pixels at 96 DPI: between a push
// button's edge and its text, on each side; a drop-down list's text inset and
// the gap to its arrow, together.
constexpr int buttonTextMargin = 3;
constexpr int listTextMargins = 4;
// The room that a text box keeps about its line inside its edges, in device
// pixels: the same at every DPI.
constexpr int textBoxLineRoom = 2;

// Compared field by field, since the characters behind the face name's terminating null may differ
// between two descriptions of one font.
bool sameFont(const LOGFONTW &a, const LOGFONTW &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

struct TextSize
{
    SIZE extent;
    TEXTMETRICW metrics;
};

// Empty text gives a width of zero but still the font's metrics, which is enough where only the
// height matters. The old font is selected back because a font cannot be deleted properly while a
// device context holds it.
TextSize measure(HDC dc, HFONT font, std::wstring_view text)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TextSize size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size.extent);
    GetTextMetricsW(dc, &size.metrics);
    SelectObject(dc, old);
    return size;
}

} // namespace

FontCache::~FontCache()
{
    keepOnly({});
}

HFONT FontCache::font(const LOGFONTW &description)
{
    for (const auto &[made, font] : m_fonts) {
        if (sameFont(made, description)) {
            return font;
        }
    }
    HFONT created = CreateFontIndirectW(&description);
    m_fonts.emplace_back(description, created);
    return created;
}

// Entries are matched by handle, not by description. The window must have been given its new font
// first: a control does not own the font it is set to, and would go on drawing with a deleted one.
void FontCache::keepOnly(std::span<const HFONT> used)
{
    std::erase_if(m_fonts, [used](const std::pair<LOGFONTW, HFONT> &entry) {
        if (std::find(used.begin(), used.end(), entry.second) != used.end()) {
            return false;
        }
        DeleteObject(entry.second);
        return true;
    });
}

void fitFonts(std::span<const HWND> controls, UINT dpi, FontCache &fonts)
{
    const LOGFONTW message = messageFont(dpi);
    // The message font's height may be negative, which means character height without internal
    // leading; the search counts in positive pixels, and the sign is put back for each candidate.
    const int messageHeight = std::abs(message.lfHeight);
    const int smallest = scaled(form::smallestTextPixels, dpi);
    const auto sized = [&](int height) {
        LOGFONTW description = message;
        description.lfHeight = -height;
        return fonts.font(description);
    };
    HDC dc = GetDC(nullptr);
    std::vector<HFONT> used;

    // The smallest height is taken untested. With a message height of 18 and a smallest of 15, it
    // tries 18, 17 and 16, then settles for 15 even if the text is still too large. A message font
    // already at or below the smallest is kept as it is.
    const auto fit = [&](HWND control, const auto &fits) {
        int height = messageHeight;
        while (height > smallest && !fits(sized(height))) {
            --height;
        }
        used.push_back(sized(height));
        SetWindowFont(control, used.back(), TRUE);
    };
    const int edge = systemMetric(SM_CXEDGE, dpi);

    for (std::size_t i = 0; i < form::controls.size(); ++i) {
        const form::Control &control = *form::controls[i];
        const std::wstring text = utf16(control.text);
        const SIZE box{scaled(control.geometry.width, dpi), scaled(control.geometry.height, dpi)};
        switch (control.kind) {
        case form::Kind::Label:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                return needed.extent.cx <= box.cx && needed.metrics.tmHeight <= box.cy;
            });
            break;
        case form::Kind::PushButton:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize needed = measure(dc, candidate, text);
                // With an edge of 2 at 96 DPI, the text must leave 2 * (2 + 3) = 10 pixels of the
                // box's width free.
                return needed.extent.cx + 2 * (edge + scaled(buttonTextMargin, dpi)) <= box.cx &&
                       needed.metrics.tmHeight + 2 * edge <= box.cy;
            });
            break;
        case form::Kind::TextBox:
            // Typed names scroll sideways, so only the height of a line has to fit.
            fit(controls[i], [&](HFONT candidate) {
                return measure(dc, candidate, L"").metrics.tmHeight + 2 * edge + textBoxLineRoom <=
                       box.cy;
            });
            break;
        case form::Kind::DropDownList:
            fit(controls[i], [&](HFONT candidate) {
                // The arrow is as wide as a vertical scroll bar. A box of 120 with a scroll bar of
                // 17, edges of 2 and margins of 4 leaves 120 - 17 - 4 - 4 = 95 pixels, and the
                // longest item has to fit in that, not just the selected one.
                const int room = box.cx - systemMetric(SM_CXVSCROLL, dpi) - 2 * edge -
                                 scaled(listTextMargins, dpi);
                return std::all_of(form::listItems.begin(), form::listItems.end(),
                                   [&](std::string_view item) {
                                       const TextSize needed = measure(dc, candidate, utf16(item));
                                       return needed.extent.cx <= room &&
                                              needed.metrics.tmHeight + 2 * edge <= box.cy;
                                   });
            });
            break;
        case form::Kind::Notes:
            fit(controls[i], [&](HFONT candidate) {
                const TextSize em = measure(dc, candidate, L"");
                // The height without internal leading is that of the characters themselves. This
                // check needs one measurement, so it comes before the one that measures each line.
                if (!form::notesFitHeight(em.metrics.tmHeight - em.metrics.tmInternalLeading,
                                          box.cy, control.lines.size())) {
                    return false;
                }
                return std::all_of(
                    control.lines.begin(), control.lines.end(), [&](std::string_view line) {
                        return measure(dc, candidate, utf16(line)).extent.cx <= box.cx;
                    });
            });
            break;
        case form::Kind::Output:
            // It scrolls, so it never needs a smaller font.
            used.push_back(sized(messageHeight));
            SetWindowFont(controls[i], used.back(), TRUE);
            break;
        }
    }
    ReleaseDC(nullptr, dc);
    fonts.keepOnly(used);
}

} // namespace brevanta::windows
