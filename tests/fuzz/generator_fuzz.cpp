// Checks what must hold for every input of generateSnippet.
#include "generator.h"

#include <array>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>

using brevanta::generateSnippet;

namespace {

struct Key
{
    std::string_view text;
    std::size_t fixedBytes; // the snippet's own bytes around the names
};

// ".addEventListener(MouseEvent.CLICK," and " );\r\nfunction " are 49 bytes; the
// rest is each action's tail.
constexpr std::array<Key, 6> keys{{{"开始", 49 + 38},
                                   {"暂停", 49 + 42},
                                   {"停止", 49 + 54},
                                   {"返回", 49 + 54},
                                   {"退出", 49 + 48},
                                   {"跳转", 49 + 48}}};
constexpr std::string_view jump = "跳转";

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Mostly real actions, sometimes an arbitrary text, which then matches only
    // when it happens to be a key.
    std::string action;
    if (input.ConsumeBool()) {
        action =
            std::string(keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)].text);
    } else {
        action = input.ConsumeRandomLengthString(16);
    }
    const std::string output = input.ConsumeRandomLengthString(4096);
    const std::string button = input.ConsumeRandomLengthString(256);
    const std::string function = input.ConsumeRandomLengthString(256);
    const std::string scene = input.ConsumeRandomLengthString(256);
    const std::string otherScene = input.ConsumeRemainingBytesAsString();

    const auto result = generateSnippet(action, output, button, function, scene);
    const Key *key = nullptr;
    for (const Key &candidate : keys) {
        if (candidate.text == action) {
            key = &candidate;
        }
    }
    check(result.has_value() == (key != nullptr));
    if (!result) {
        return 0;
    }

    check(result->starts_with(output));
    check(result->compare(output.size(), button.size(), button) == 0);
    const std::size_t sceneBytes = action == jump ? scene.size() : 0;
    check(result->size() ==
          output.size() + button.size() + 2 * function.size() + sceneBytes + key->fixedBytes);
    check(result->ends_with("\r\n}\r\n"));
    if (action != jump) {
        check(generateSnippet(action, output, button, function, otherScene) == result);
    }
    return 0;
}
