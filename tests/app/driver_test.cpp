// The automation driver against a small screen: every error path says what was expected and what
// was found, and the good paths act through the real event system.
#include <sstream>

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/store/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "tests/support/ui_world.h"

using namespace engine;
namespace L = engine::ui::layout;

namespace {

// Runs short scripts through the parser and the driver against a hand-built menu, then checks the
// returned status, the text written to `out` and the effects on the menu. The fixture builds one
// button for each situation a tap can meet: usable, sharing its name, inactive, not interactable
// or covered. Its `run` parses the text, hands the driver a callback that steps the world, and
// gives back the driver's status. Googletest makes a new fixture for each test, so counters and
// preferences start afresh.
class Menu : public Component {
  VM_COMPONENT(Menu)
 public:
  int plays = 0;
  int selected = 0;
  // The strings registered here are the ones click bindings, `button:` selectors and `call` use. A
  // method left out cannot be reached by name, which is how the `btn_Pause` case gets its error.
  static void methods(MethodTable<Menu>& t) {
    t.add("btn_Play", &Menu::btn_Play);
    t.add("btnSelectLevel", &Menu::btnSelectLevel);
  }
  void btn_Play() {
    ++plays;
    Log::info("play pressed");
  }
  void btnSelectLevel(int n) { selected = n; }
};

struct DriverTest : ::testing::Test {
  testing_support::UiWorld world;
  std::unique_ptr<PreferenceStore> store = PreferenceStore::inMemory();
  // Points at the component added to the canvas in SetUp; the fixture does not own it.
  Menu* menu = nullptr;
  std::ostringstream out;

  void SetUp() override {
    world.loadScene("Menu", [&] {
      GameObject& root = L::canvas("Canvas");
      menu = &root.addComponent<Menu>();
      L::onClick(L::button(root, "Play", L::Anchor::Center, {0, 0}, {200, 80}, "Play"), *menu,
                 "btn_Play");
      // Two buttons share the name "Level" on purpose: a tap by name is ambiguous, while the bound
      // argument, 1 or 2, still tells them apart. Their x offsets are -150 and 150, so at 120 wide
      // they do not overlap.
      for (int i = 1; i <= 2; ++i) {
        L::onClick(L::button(root, "Level", L::Anchor::Top, {-150.0f + 300.0f * (i - 1), -60},
                             {120, 80}, std::to_string(i)),
                   *menu, "btnSelectLevel", MethodArg{i});
      }
      GameObject& hidden = L::button(root, "Hidden", L::Anchor::Left, {100, 0}, {120, 80}, "x");
      hidden.setActive(false);
      GameObject& locked = L::button(root, "Locked", L::Anchor::Right, {-100, 0}, {120, 80}, "x");
      locked.getComponent<Button>()->setInteractable(false);
      L::button(root, "Covered", L::Anchor::Bottom, {0, 100}, {120, 80}, "x");
      // Has the same anchor and offset as "Covered" but is larger, 300x200 against 120x80, so the
      // button's centre lies under it and a tap there is refused.
      L::panel(root, "Cover", L::Anchor::Bottom, {0, 100}, {300, 200});
      L::label(root, "Title", L::Anchor::Top, {0, -200}, {400, 60}, "Velmora");
    });
    world.frame();
  }

  int run(const std::string& text) {
    app::ScriptError err;
    auto script = app::parseScript(text, "t.vms", err);
    EXPECT_TRUE(script) << err.message;
    // EXPECT_TRUE records the failure but carries on, so this return keeps the null script from
    // being dereferenced. The -1 differs from the 0 and 1 the tests expect of the driver.
    if (!script) return -1;
    app::Driver d(
        world.engine(), [this] { world.frame(); }, out);
    return d.run(*script);
  }
};

// The first `expect log` uses up the "play pressed" line, so the negated check right after it
// passes. The selector with (2) picks one button; without an argument it counts both.
TEST_F(DriverTest, TapsGoThroughTheEventSystemAndExpectationsPass) {
  EXPECT_EQ(run("tap Play\n"
                "tap button:btnSelectLevel(2)\n"
                "expect log \"play pressed\"\n"
                "expect not log \"play pressed\"\n"  // already matched
                "expect text Title \"Velmora\"\n"
                "expect count button:btnSelectLevel >= 2\n"
                "expect interactable Play\n"
                "expect not interactable Locked\n"
                "expect not active Hidden\n"
                "set-pref int score 7\n"
                "expect pref score == 7\n"
                "expect scene Menu\n"),
            0)
      << out.str();
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(menu->selected, 2);
}

struct Failure {
  const char* script;
  const char* message;
  // Names the case by its command in test listings.
  friend void PrintTo(const Failure& f, std::ostream* os) {
    const std::string s(f.script);
    *os << s.substr(0, s.find('\n'));
  }
};

// DriverTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DriverFailures : public DriverTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(DriverFailures, StopAtTheFirstFailedCommandWithFileLineAndReason) {
  EXPECT_EQ(run(std::string("wait 0.1\n") + GetParam().script), 1);
  EXPECT_EQ(out.str(), std::string("t.vms:2: ") + GetParam().message + "\n");
}

// The points in the messages follow from the layout on a 1280x720 screen. "Covered" starts 100 up
// and is 80 high, so its centre is y = 140; "Title" hangs 200 below the top and is 60 high, giving
// 720 - 200 - 30 = 490.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverFailures,
    ::testing::Values(
        Failure{"tap Nowhere\n", "no active object named \"Nowhere\""},
        Failure{"tap Level\n",
                "\"Level\" is ambiguous: 2 active objects (Canvas/Level, Canvas/Level)"},
        Failure{"tap Hidden\n", "no active object named \"Hidden\""},
        Failure{"tap Locked\n", "Canvas/Locked is not interactable"},
        Failure{"tap Covered\n", "Canvas/Covered is covered at (640, 140) by Canvas/Cover"},
        Failure{"tap Title\n", "Canvas/Title is covered at (640, 490) by nothing that takes taps"},
        Failure{"tap button:btn_Quit\n", "no active button is bound to btn_Quit"},
        Failure{"expect scene MainMenu\n", "expected scene MainMenu, found scene Menu"},
        Failure{"expect text Title \"Velmora Strike\"\n",
                "expected text \"Velmora Strike\", found text \"Velmora\""},
        Failure{"expect pref score > 0\n", "expected score > 0, found score = 0"},
        Failure{"expect count tag:Flesh == 1\n", "expected count == 1, found count 0"},
        Failure{"call Canvas Menu.btn_Pause\n",
                "Menu has no method 'btn_Pause' that can be called by name"},
        Failure{"call Canvas Menu.btnSelectLevel \"x\"\n",
                "Menu.btnSelectLevel takes int, given string"},
        Failure{"key hyperspace\n", "unknown key \"hyperspace\""},
        Failure{"screenshot shot.png\n", "screenshot needs the window; this run is headless"}));

}  // namespace
