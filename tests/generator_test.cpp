#include "generator.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using brevanta::generateSnippet;

namespace {

struct SnippetCase
{
    const char *name;
    std::string_view action;
    std::string_view output;
    std::string_view button;
    std::string_view function;
    std::string_view scene;
    std::string_view expected;
};

void PrintTo(const SnippetCase &c, std::ostream *os)
{
    *os << c.name;
}

class GenerateSnippet : public testing::TestWithParam<SnippetCase>
{
};

TEST_P(GenerateSnippet, writesTheExactBytes)
{
    const SnippetCase &c = GetParam();
    const auto result = generateSnippet(c.action, c.output, c.button, c.function, c.scene);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
}

// One row per action, with a scene name filled in for all of them: only the jump uses it.
INSTANTIATE_TEST_SUITE_P(
    EachAction, GenerateSnippet,
    testing::Values(SnippetCase{"start", "开始", "", "btnPlay", "onPlay", "第二幕",
                                "btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\n"
                                "function onPlay(event:MouseEvent):void{\r\n"
                                "play();\r\n"
                                "}\r\n"},
                    SnippetCase{"pause", "暂停", "", "btnPause", "onPause", "第二幕",
                                "btnPause.addEventListener(MouseEvent.CLICK,onPause );\r\n"
                                "function onPause(event:MouseEvent):void{\r\n"
                                "    stop();\r\n"
                                "}\r\n"},
                    SnippetCase{"stop", "停止", "", "btnStop", "onStop", "第二幕",
                                "btnStop.addEventListener(MouseEvent.CLICK,onStop );\r\n"
                                "function onStop(event:MouseEvent):void{\r\n"
                                "gotoAndPlay(1,\"封面\")\r\n"
                                "}\r\n"},
                    SnippetCase{"back", "返回", "", "btnBack", "onBack", "第二幕",
                                "btnBack.addEventListener(MouseEvent.CLICK,onBack );\r\n"
                                "function onBack(event:MouseEvent):void{\r\n"
                                "gotoAndPlay(1,\"封面\")\r\n"
                                "}\r\n"},
                    SnippetCase{"jump", "跳转", "", "btnGo", "onGo", "第二幕",
                                "btnGo.addEventListener(MouseEvent.CLICK,onGo );\r\n"
                                "function onGo(event:MouseEvent):void{\r\n"
                                "gotoAndPlay(1,\"第二幕\")\r\n"
                                "}\r\n"},
                    SnippetCase{"quit", "退出", "", "btnQuit", "onQuit", "第二幕",
                                "btnQuit.addEventListener(MouseEvent.CLICK,onQuit );\r\n"
                                "function onQuit(event:MouseEvent):void{\r\n"
                                "fscommand(\"quit\")\r\n"
                                "}\r\n"}),
    [](const testing::TestParamInfo<SnippetCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GenerateSnippet,
    testing::Values(
        SnippetCase{"emptyNames", "开始", "", "", "", "",
                    ".addEventListener(MouseEvent.CLICK, );\r\n"
                    "function (event:MouseEvent):void{\r\n"
                    "play();\r\n"
                    "}\r\n"},
        SnippetCase{"jumpWithEmptyScene", "跳转", "", "b", "f", "",
                    "b.addEventListener(MouseEvent.CLICK,f );\r\n"
                    "function f(event:MouseEvent):void{\r\n"
                    "gotoAndPlay(1,\"\")\r\n"
                    "}\r\n"},
        SnippetCase{"keepsCurrentOutputInFront", "退出", "// 已有代码\r\n", "b", "f", "",
                    "// 已有代码\r\n"
                    "b.addEventListener(MouseEvent.CLICK,f );\r\n"
                    "function f(event:MouseEvent):void{\r\n"
                    "fscommand(\"quit\")\r\n"
                    "}\r\n"},
        SnippetCase{"currentOutputWithoutLineEnd", "暂停", "x", "b", "f", "",
                    "xb.addEventListener(MouseEvent.CLICK,f );\r\n"
                    "function f(event:MouseEvent):void{\r\n"
                    "    stop();\r\n"
                    "}\r\n"},
        SnippetCase{"spacesAndQuotesVerbatim", "跳转", "", " my btn ", "on\"Go\"", " \"场景 2\" ",
                    " my btn .addEventListener(MouseEvent.CLICK,on\"Go\" );\r\n"
                    "function on\"Go\"(event:MouseEvent):void{\r\n"
                    "gotoAndPlay(1,\" \"场景 2\" \")\r\n"
                    "}\r\n"},
        SnippetCase{"chineseAndEmojiNames", "跳转", "", "按钮😀", "点击\u3000处理", "🎬片头",
                    "按钮😀.addEventListener(MouseEvent.CLICK,点击\u3000处理 );\r\n"
                    "function 点击\u3000处理(event:MouseEvent):void{\r\n"
                    "gotoAndPlay(1,\"🎬片头\")\r\n"
                    "}\r\n"},
        SnippetCase{"lineBreaksAndTabsInNames", "开始", "", "a\r\nb", "\tf\n", "",
                    "a\r\nb.addEventListener(MouseEvent.CLICK,\tf\n );\r\n"
                    "function \tf\n(event:MouseEvent):void{\r\n"
                    "play();\r\n"
                    "}\r\n"}),
    [](const testing::TestParamInfo<SnippetCase> &info) { return std::string(info.param.name); });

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

TEST(GenerateSnippetBehaviour, stopAndBackWriteTheSameSnippet)
{
    EXPECT_EQ(generateSnippet("停止", "", "b", "f", "s"),
              generateSnippet("返回", "", "b", "f", "s"));
}

TEST(GenerateSnippetBehaviour, sceneNameMattersForTheJumpOnly)
{
    for (const std::string_view action : {"开始", "暂停", "停止", "返回", "退出"}) {
        EXPECT_EQ(generateSnippet(action, "o", "b", "f", ""),
                  generateSnippet(action, "o", "b", "f", "第二幕"))
            << action;
    }
    EXPECT_NE(generateSnippet("跳转", "o", "b", "f", ""),
              generateSnippet("跳转", "o", "b", "f", "s"));
}

TEST(GenerateSnippetBehaviour, feedingTheResultBackAppendsTheSnippetAgain)
{
    const std::string_view snippet = "b.addEventListener(MouseEvent.CLICK,f );\r\n"
                                     "function f(event:MouseEvent):void{\r\n"
                                     "gotoAndPlay(1,\"封面\")\r\n"
                                     "}\r\n";
    const auto once = generateSnippet("返回", "", "b", "f", "");
    ASSERT_TRUE(once.has_value());
    const auto twice = generateSnippet("返回", *once, "b", "f", "");
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(*twice, std::string(snippet) + std::string(snippet));
}

TEST(GenerateSnippetBehaviour, lengthIsTheSumOfThePieces)
{
    const std::string output(100'000, 'o');
    const std::string button(70'000, 'b');
    const std::string function(50'000, 'f');
    const std::string scene(30'000, 's');
    // ".addEventListener(MouseEvent.CLICK," is 35 bytes, " );\r\nfunction " 14, and the
    // jump's tail 41 before the scene name and 7 after it.
    constexpr std::size_t fixedJump = 35 + 14 + 41 + 7;
    const auto jump = generateSnippet("跳转", output, button, function, scene);
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->size(),
              output.size() + button.size() + 2 * function.size() + scene.size() + fixedJump);
    EXPECT_EQ(jump->compare(0, output.size(), output), 0);

    constexpr std::size_t fixedStart = 35 + 14 + 38;
    const auto start = generateSnippet("开始", output, button, function, scene);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->size(), output.size() + button.size() + 2 * function.size() + fixedStart);
}

} // namespace
