/*
 * Finds the action whose key equals the action text, byte for byte, then joins the current output
 * and the parts of the snippet into one new string.
 */
#include "generator.h"

#include <initializer_list>

namespace brevanta {
namespace {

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
        // With button "b" and function "f" the snippet starts
        // "b.addEventListener(MouseEvent.CLICK,f );", and the next line declares "function f"
        // followed by the action's tail. The pieces are views, so nothing is copied yet.
        const std::initializer_list<std::string_view> pieces{
            currentOutput, buttonName,  addListener, functionName,      listenerEnd,
            functionName,  action.tail, scene,       action.afterScene,
        };
        // Summing the sizes first lets one reservation hold everything, so a long output is copied
        // once and not again as the string grows.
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
