// Script parsing: every line is checked before anything runs, and a bad line is reported with its
// number and what was expected.
#include <ostream>

#include <gtest/gtest.h>

#include "app/script.h"

using app::parseScript;
using app::ScriptError;

namespace {

TEST(ScriptParse, CommentsBlankLinesAndQuotedTextsAreHandled) {
  ScriptError err;
  auto s = parseScript(
      "# a fresh install\n"
      "\n"
      "wait 3.5   # the splash\n"
      "tap button:btnSelectLevel(1)\n"
      "expect log \"Level Complete\"\n"
      "expect not text pnGamePlay/txtTimer \"a \\\"quoted\\\" text\"\n"
      "set-pref string Customized1 true\n",
      "x.vms", err);
  ASSERT_TRUE(s) << err.message;
  ASSERT_EQ(s->commands.size(), 5u);
  EXPECT_EQ(s->commands[0].line, 3);
  EXPECT_EQ(s->commands[0].args[0], "3.5");
  EXPECT_EQ(s->commands[2].args[1], "Level Complete");
  EXPECT_TRUE(s->commands[3].negated);
  EXPECT_EQ(s->commands[3].args[2], "a \"quoted\" text");
}

struct BadLine {
  const char* text;
  int line;
  const char* message;
  friend void PrintTo(const BadLine& b, std::ostream* os) { *os << "line " << b.line << ": " << b.message; }
};

class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, ReportTheLineAndWhatWasExpected) {
  ScriptError err;
  EXPECT_FALSE(parseScript(GetParam().text, "x.vms", err));
  EXPECT_EQ(err.line, GetParam().line);
  EXPECT_EQ(err.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseErrors,
    ::testing::Values(
        BadLine{"wait 1\njump high\n", 2, "unknown command \"jump\""},
        BadLine{"tap\n", 1, "wrong number of arguments: usage tap SELECTOR"},
        BadLine{"wait soon\n", 1, "wait: expected seconds (a number, 0 or more), found \"soon\""},
        BadLine{"wait -1\n", 1, "wait: expected seconds (a number, 0 or more), found \"-1\""},
        BadLine{"frames 2.5\n", 1, "frames: expected a whole number, 0 or more, found \"2.5\""},
        BadLine{"teleport Player 1 2 z\n", 1, "teleport: expected a number, found \"z\""},
        BadLine{"tap widget:Play\n", 1,
                "unknown selector kind in \"widget:Play\"; expected NAME, a/b/c, button:, "
                "component: or tag:"},
        BadLine{"tap button:btnSelectLevel(3\n", 1, "button:btnSelectLevel(3: expected ')' at the end"},
        BadLine{"expect pref score >> 3\n", 1,
                "expected an operator (== != < <= > >=), found \">>\""},
        BadLine{"expect log Level\n", 1, "expect log: the text must be double-quoted"},
        BadLine{"expect colour red\n", 1,
                "expect: unknown check \"colour\"; expected scene, active, interactable, log, text, "
                "count, pref, timescale or position"},
        BadLine{"expect text \"unterminated\n", 1, "unterminated string: expected a closing \""},
        BadLine{"set-pref int score lots\n", 1,
                "set-pref int: expected a 32-bit whole number, found \"lots\""},
        BadLine{"pointer press 1 2\n", 1, "pointer: expected down, move or up, found \"press\""},
        BadLine{"call GameManager btn_pause\n", 1,
                "call: expected CLASS.METHOD, found \"btn_pause\""}));

}  // namespace
