#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanta {

// Builds the new content of the output box: the current output followed by one
// ActionScript 3.0 click-handler snippet for the chosen action. Returns nothing
// when the action text is not one of the six actions. All texts are UTF-8 and are
// copied verbatim: nothing is trimmed, validated or escaped.
std::optional<std::string> generateSnippet(std::string_view actionText,
                                           std::string_view currentOutput,
                                           std::string_view buttonName,
                                           std::string_view functionName,
                                           std::string_view sceneName);

} // namespace brevanta
