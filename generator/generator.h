#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brevanta {

// One of the six actions: the text that picks it, and the tail of its snippet
// after the function name. The jump places the scene name between `tail` and
// `afterScene`; every other action's tail is complete in `tail`.
struct Action
{
    std::string_view key;
    std::string_view tail;
    std::string_view afterScene;
    bool takesScene;
};

inline constexpr std::string_view coverSceneTail =
    "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"封面\")\r\n}\r\n";

// The six actions, in the order the window offers them. An action text matches
// at most one key, as the keys are distinct.
inline constexpr std::array actions{
    Action{"开始", "(event:MouseEvent):void{\r\nplay();\r\n}\r\n", {}, false},
    Action{"暂停", "(event:MouseEvent):void{\r\n    stop();\r\n}\r\n", {}, false},
    Action{"停止", coverSceneTail, {}, false},
    Action{"返回", coverSceneTail, {}, false},
    Action{"跳转", "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"", "\")\r\n}\r\n", true},
    Action{"退出", "(event:MouseEvent):void{\r\nfscommand(\"quit\")\r\n}\r\n", {}, false},
};

// Builds the new content of the output box: the current output followed by one
// ActionScript 3.0 click-handler snippet for the chosen action. Returns nothing
// when the action text is not one of the six keys. All texts are UTF-8 and are
// copied verbatim: nothing is trimmed, validated or escaped.
std::optional<std::string> generateSnippet(std::string_view actionText,
                                           std::string_view currentOutput,
                                           std::string_view buttonName,
                                           std::string_view functionName,
                                           std::string_view sceneName);

} // namespace brevanta
