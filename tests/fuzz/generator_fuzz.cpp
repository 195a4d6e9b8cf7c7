// Checks what must hold for every input of generateSnippet.
#include "expectations.h"
#include "generator.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

using brevanta::generateSnippet;

namespace {

struct Key
{
    std::string text;
    std::size_t fixedBytes; // the snippet's own bytes around the names
};

// Each action's key and its snippet's own bytes, from the table's cases: what is
// left of the expected code without the names that went into it.
const std::vector<Key> &keys()
{
    static const std::vector<Key> found = [] {
        std::vector<Key> result;
        const std::string &jump = expectations::table().find("jump").items.front();
        for (const expectations::Case &c : expectations::table().actions) {
            const std::string &key = c.items.front();
            const std::size_t scene = key == jump ? c.scene.size() : 0;
            result.push_back(
                {key, c.code.size() - c.button.size() - 2 * c.function.size() - scene});
        }
        return result;
    }();
    return found;
}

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
        action = keys()[input.ConsumeIntegralInRange<std::size_t>(0, keys().size() - 1)].text;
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
    for (const Key &candidate : keys()) {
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
    const bool jump = action == expectations::table().find("jump").items.front();
    const std::size_t sceneBytes = jump ? scene.size() : 0;
    check(result->size() ==
          output.size() + button.size() + 2 * function.size() + sceneBytes + key->fixedBytes);
    check(result->ends_with("\r\n}\r\n"));
    if (!jump) {
        check(generateSnippet(action, output, button, function, otherScene) == result);
    }
    return 0;
}
