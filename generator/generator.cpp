#include "generator.h"

#include <array>
#include <initializer_list>

namespace brevanta {
namespace {

// The tail of a snippet after the function name. The jump row places the scene
// name between its two pieces; every other row is complete in `head`.
struct Action
{
    std::string_view key;
    std::string_view head;
    std::string_view afterScene;
    bool takesScene;
};

constexpr std::string_view coverScene =
    "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"封面\")\r\n}\r\n";

// Looked up in this order; the keys are distinct, so the order never changes a result.
constexpr std::array actions{
    Action{"暂停", "(event:MouseEvent):void{\r\n    stop();\r\n}\r\n", {}, false},
    Action{"开始", "(event:MouseEvent):void{\r\nplay();\r\n}\r\n", {}, false},
    Action{"返回", coverScene, {}, false},
    Action{"停止", coverScene, {}, false},
    Action{"退出", "(event:MouseEvent):void{\r\nfscommand(\"quit\")\r\n}\r\n", {}, false},
    Action{"跳转", "(event:MouseEvent):void{\r\ngotoAndPlay(1,\"", "\")\r\n}\r\n", true},
};

constexpr std::string_view addListener = ".addEventListener(MouseEvent.CLICK,";
constexpr std::string_view listenerEnd = " );\r\nfunction ";

} // namespace

std::optional<std::string> generateSnippet(std::string_view actionText,
                                           std::string_view currentOutput,
                                           std::string_view buttonName,
                                           std::string_view functionName,
                                           std::string_view sceneName)
{
    for (const Action &action : actions) {
        if (action.key != actionText) {
            continue;
        }
        const std::string_view scene = action.takesScene ? sceneName : std::string_view{};
        const std::initializer_list<std::string_view> pieces{
            currentOutput, buttonName,  addListener, functionName,      listenerEnd,
            functionName,  action.head, scene,       action.afterScene,
        };
        std::size_t total = 0;
        for (const std::string_view piece : pieces) {
            total += piece.size();
        }
        std::string result;
        result.reserve(total);
        for (const std::string_view piece : pieces) {
            result.append(piece);
        }
        return result;
    }
    return std::nullopt;
}

} // namespace brevanta
