// Script parsing: every line is checked before anything runs, and a bad line is reported with its
// number and what was expected.
#include <ostream>

#include <gtest/gtest.h>

#include "app/script.h"

using app::parseScript;
using app::ScriptError;

namespace {

// Only lines that hold a command produce an entry, so the seven lines of this script give five
// commands: the first two lines, a comment and a blank one, leave nothing behind.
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
  // The parse result is dereferenced from here on, so a failed parse has to end the test with the
  // parser's message.
  ASSERT_TRUE(s) << err.message;
  ASSERT_EQ(s->commands.size(), 5u);
  // Lines are counted from 1 in the source text, skipped ones included: the first command, wait,
  // stands on the third line.
  EXPECT_EQ(s->commands[0].line, 3);
  // The arguments leave out the command word, and the trailing comment with the spaces before it
  // is gone too.
  EXPECT_EQ(s->commands[0].args[0], "3.5");
  // args[0] is the word log; the quoted text counts as one argument, keeping its space and losing
  // its quotes.
  EXPECT_EQ(s->commands[2].args[1], "Level Complete");
  // The word not becomes this flag and takes no place in args: args[0] is text, args[1] the
  // object's path and args[2] the wanted text, where each \" has turned into a plain quote.
  EXPECT_TRUE(s->commands[3].negated);
  EXPECT_EQ(s->commands[3].args[2], "a \"quoted\" text");
}

// One refused script: its text, the 1-based line the error must name, and the complete message
// expected.
struct BadLine {
  const char* text;
  int line;
  const char* message;
  // GoogleTest finds this friend through argument-dependent lookup and uses it to describe a
  // failing row; without it the row would show as raw bytes.
  friend void PrintTo(const BadLine& b, std::ostream* os) {
    *os << "line " << b.line << ": " << b.message;
  }
};

class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

// Runs once for each row of the table below. The message is compared in full, so rewording an
// error in the parser means changing its row here as well.
TEST_P(ScriptParseErrors, ReportTheLineAndWhatWasExpected) {
  ScriptError err;
  EXPECT_FALSE(parseScript(GetParam().text, "x.vms", err));
  EXPECT_EQ(err.line, GetParam().line);
  EXPECT_EQ(err.message, GetParam().message);
}

// GoogleTest numbers the cases by position, so a row inserted in the middle renames those after
// it. The rows tell two refusals apart: nan and inf are not numbers at all, while 1e300 is a
// number outside the range, and the message then gives the limits.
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
        BadLine{"tap button:btnSelectLevel(3\n", 1,
                "button:btnSelectLevel(3: expected ')' at the end"},
        BadLine{"expect pref score >> 3\n", 1,
                "expected an operator (== != < <= > >=), found \">>\""},
        BadLine{"expect log Level\n", 1, "expect log: the text must be double-quoted"},
        BadLine{
            "expect colour red\n", 1,
            "expect: unknown check \"colour\"; expected scene, active, interactable, log, text, "
            "count, pref, timescale or position"},
        BadLine{"expect text \"unterminated\n", 1, "unterminated string: expected a closing \""},
        BadLine{"set-pref int score lots\n", 1,
                "set-pref int: expected a 32-bit whole number, found \"lots\""},
        BadLine{"pointer press 1 2\n", 1, "pointer: expected down, move or up, found \"press\""},
        BadLine{"call GameManager btn_pause\n", 1,
                "call: expected CLASS.METHOD, found \"btn_pause\""},
        // Values that would overflow a conversion or never end are refused when read.
        BadLine{"touch 3000000000 down 10 10\n", 1,
                "touch: expected a finger number from 0 to 2147483647, found \"3000000000\""},
        BadLine{"touch -1 down 10 10\n", 1, "touch: expected a finger number, found \"-1\""},
        BadLine{"teleport Player 1e300 1e300 1e300\n", 1,
                "teleport: expected a number from -1000000 to 1000000, found \"1e300\""},
        BadLine{"teleport Player 0 nan 0\n", 1, "teleport: expected a number, found \"nan\""},
        BadLine{"drag Stick inf 0\n", 1, "drag X: expected a number, found \"inf\""},
        BadLine{"pointer down 1 -inf\n", 1, "Y: expected a number, found \"-inf\""},
        BadLine{"damage Enemy 1e300\n", 1,
                "damage: expected a number from -3.402823466e+38 to 3.402823466e+38, found "
                "\"1e300\""},
        BadLine{"wait nan\n", 1, "wait: expected seconds (a number, 0 or more), found \"nan\""},
        BadLine{"wait 1e300\n", 1, "wait: expected at most 1000000 seconds, found \"1e300\""},
        BadLine{"set-pref float Volume 1e39\n", 1,
                "set-pref float: expected a number from -3.402823466e+38 to 3.402823466e+38, "
                "found \"1e39\""},
        BadLine{"expect position Player 0 0 1e7\n", 1,
                "position: expected a number from -1000000 to 1000000, found \"1e7\""},
        BadLine{"expect timescale == nan\n", 1, "timescale: expected a number, found \"nan\""},
        // The pad's commands: known names, down or up, values within the axis's range.
        BadLine{"pad axis leftx 1.5\n", 1,
                "pad axis: expected a number from -1 to 1, found \"1.5\""},
        BadLine{"pad axis righttrigger -0.5\n", 1,
                "pad axis: expected a number from 0 to 1, found \"-0.5\""},
        BadLine{"pad axis lefty nan\n", 1, "pad axis: expected a number, found \"nan\""},
        BadLine{"pad axis wheel 0\n", 1,
                "pad axis: unknown axis \"wheel\"; expected leftx, lefty, rightx, righty, "
                "lefttrigger or righttrigger"},
        BadLine{"pad button righttrigger down\n", 1,
                "pad button: unknown button \"righttrigger\"; expected a, b, x, y, back, start, "
                "leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft or "
                "dpright (the triggers are axes)"},
        BadLine{"pad button a pressed\n", 1,
                "pad button: expected down or up after the button name, found \"pressed\""},
        BadLine{"pad button a\n", 1, "wrong number of arguments: usage pad button NAME down|up"},
        BadLine{"pad rumble 1\n", 1,
                "pad: expected pad button NAME down|up or pad axis NAME VALUE"}));

// The accepted side of the limits in the table above: several values sit exactly on an end of
// their range, so a check that wrongly excluded the end would fail here.
TEST(ScriptParse, EachLineIsReadIntoItsTypedCommand) {
  ScriptError err;
  auto s = parseScript(
      "touch 2147483647 move 1.5 -2\n"
      "teleport Player 1000000 -1000000 3\n"
      "call Canvas Menu.btnSelectLevel 3\n"
      "expect not count tag:Flesh >= 2\n"
      "pad button DPUP up\n"
      "pad axis lefty -1\n",
      "x.vms", err);
  ASSERT_TRUE(s) << err.message;
  // std::get by type throws if the line was read as another kind of command, so each of these
  // calls also checks the kind. The references point into s, which must outlive them.
  const auto& touch = std::get<app::cmd::Touch>(s->commands[0].action);
  // The largest finger number allowed, which is also the largest 32-bit signed int; the table has
  // 3000000000 refused.
  EXPECT_EQ(touch.finger, 2147483647);
  EXPECT_EQ(touch.phase, app::cmd::Phase::Move);
  EXPECT_FLOAT_EQ(touch.y, -2.0f);
  // Exact comparison works because a float holds 1000000 and 3 without rounding.
  EXPECT_EQ(std::get<app::cmd::Teleport>(s->commands[1].action).position,
            glm::vec3(1e6f, -1e6f, 3.0f));
  // Two nested choices: the action must be a Call, and its argument 3 must be held as an int, not
  // as text.
  EXPECT_EQ(std::get<int>(std::get<app::cmd::Call>(s->commands[2].action).arg), 3);
  const auto& expect = std::get<app::cmd::Expect>(s->commands[3].action);
  // The negation belongs to the Expect as a whole; the count check inside it still holds the
  // number as written, 2.
  EXPECT_TRUE(expect.negated);
  EXPECT_EQ(std::get<app::cmd::ExpectCount>(expect.check).count, 2);
  const auto& button = std::get<app::cmd::PadButton>(s->commands[4].action);
  // The script says DPUP and the table's error lists dpup, so button names match whatever their
  // case.
  EXPECT_EQ(button.button, engine::PadButton::DPadUp);
  EXPECT_FALSE(button.down);
  const auto& axis = std::get<app::cmd::PadAxis>(s->commands[5].action);
  EXPECT_EQ(axis.axis, engine::PadAxis::LeftY);
  // A stick axis accepts -1 as its lowest value, whereas the table shows a trigger starting at 0
  // and refusing -0.5.
  EXPECT_EQ(axis.value, -1.0f);
}

}  // namespace
