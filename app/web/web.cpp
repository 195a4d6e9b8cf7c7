// The page's side of the generator: the exact code lives here, beside the page's
// display of it, and each click sends the new snippet back alone, so that no click
// copies the whole text across to the page.
#include "behaviour.h"
#include "generator.h"

#include <cstddef>
#include <emscripten/emscripten.h>
#include <string>
#include <string_view>

namespace {

// The page's one form: its code, and where the newest snippet starts in it.
std::string code;          // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::size_t tailStart = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

extern "C" {

// Appends the snippet for the action to the code, from four UTF-8 texts given as
// pointer and size. Returns the size of the new tail, which brevanta_tail() points
// at, or -1 when the action is not one of the six.
EMSCRIPTEN_KEEPALIVE long brevanta_generate(const char *action, std::size_t actionSize,
                                            const char *buttonName, std::size_t buttonNameSize,
                                            const char *functionName, std::size_t functionNameSize,
                                            const char *sceneName, std::size_t sceneNameSize)
{
    auto result =
        brevanta::generateSnippet({action, actionSize}, code, {buttonName, buttonNameSize},
                                  {functionName, functionNameSize}, {sceneName, sceneNameSize});
    if (!result) {
        return -1;
    }
    tailStart = code.size();
    code = std::move(*result);
    return static_cast<long>(code.size() - tailStart);
}

EMSCRIPTEN_KEEPALIVE const char *brevanta_tail()
{
    return code.data() + tailStart;
}

// Where the output box scrolls to, by the shared rule, to show the newest
// snippet: `top` and `bottom` are where it starts and ends in the box's content,
// `view` the height the box shows, in pixels.
EMSCRIPTEN_KEEPALIVE int brevanta_scroll_to_show(int top, int bottom, int view)
{
    return brevanta::form::scrollToShow(top, bottom, view);
}

// Closing the form: its text is gone.
EMSCRIPTEN_KEEPALIVE void brevanta_end()
{
    std::string().swap(code);
    tailStart = 0;
}
}
