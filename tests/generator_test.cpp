/*
 * Runs generateSnippet over the cases in the table of expectations and compares the code byte for
 * byte. Each case starts from its own output text, and its items are fed through one after
 * another. A second suite gives texts close to a key, or plainly not one, and wants no snippet at
 * all.
 */
#include "expectations.h"
#include "generator.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using brevanta::generateSnippet;
using expectations::Case;
using expectations::table;

namespace {

// What the output box holds after each item of the case is generated in turn,
// each result fed back as the current output, as the window does.
std::string generateInTurn(const Case &c)
{
    std::string output = c.output;
    for (const std::string &item : c.items) {
        // An item that makes no snippet yields an empty result and leaves the output as it was, so
        // later items still append to the earlier code.
        if (auto result = generateSnippet(item, output, c.button, c.function, c.scene)) {
            output = std::move(*result);
        }
    }
    return output;
}

// GoogleTest builds the test's name from this, so a case's name must be unique within its list and
// hold only ASCII letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

class GenerateSnippet : public testing::TestWithParam<Case>
{
};

TEST_P(GenerateSnippet, writesTheExactBytes)
{
    const std::string code = generateInTurn(GetParam());
    // A megabyte's difference printed in full would bury the failure.
    if (code.size() > 10'000) {
        EXPECT_EQ(code.size(), GetParam().code.size());
        EXPECT_TRUE(code == GetParam().code);
    } else {
        EXPECT_EQ(code, GetParam().code);
    }
}

INSTANTIATE_TEST_SUITE_P(EachAction, GenerateSnippet, testing::ValuesIn(table().actions), caseName);
INSTANTIATE_TEST_SUITE_P(SharedCases, GenerateSnippet, testing::ValuesIn(table().cases), caseName);
INSTANTIATE_TEST_SUITE_P(GeneratorCases, GenerateSnippet, testing::ValuesIn(table().generatorCases),
                         caseName);
INSTANTIATE_TEST_SUITE_P(UnusualNames, GenerateSnippet, testing::ValuesIn(table().unusualNames),
                         caseName);

struct OtherAction
{
    const char *name;
    std::string_view text;
};

void PrintTo(const OtherAction &a, std::ostream *os)
{
    *os << a.name;
}

class NoSnippet : public testing::TestWithParam<OtherAction>
{
};

TEST_P(NoSnippet, forAnyOtherActionText)
{
    EXPECT_EQ(generateSnippet(GetParam().text, "kept", "b", "f", "s"), std::nullopt);
}

// The last text needs its explicit length: two characters of three bytes each and the NUL make 7,
// while a plain literal would end before the NUL and equal the real key.
INSTANTIATE_TEST_SUITE_P(
    NotAKey, NoSnippet,
    testing::Values(OtherAction{"placeholder", "——"}, OtherAction{"empty", ""},
                    OtherAction{"leadingSpace", " 开始"}, OtherAction{"trailingSpace", "开始 "},
                    OtherAction{"trailingFullWidthSpace", "开始\u3000"},
                    OtherAction{"leadingFullWidthSpace", "\u3000暂停"},
                    OtherAction{"prefixOfKey", "跳"}, OtherAction{"keyTwice", "跳转跳转"},
                    OtherAction{"englishGloss", "start"},
                    OtherAction{"trailingLineEnd", "开始\r\n"},
                    OtherAction{"trailingNul", std::string_view("开始\0", 7)}),
    [](const testing::TestParamInfo<OtherAction> &info) { return std::string(info.param.name); });

} // namespace
