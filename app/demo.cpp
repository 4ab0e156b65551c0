// The demo's route, as an automation script run by the driver: every move is a tap through the
// event system, and every expectation a check of where the game went.
#include "app/demo.h"

#include <ostream>
#include <string>

#include "app/driver.h"
#include "app/script.h"
#include "engine/core/engine.h"

namespace app {

namespace {

constexpr const char* kRoute = R"(# splash -> main menu -> level 1 -> back to the main menu
wait 3.5
expect scene MainMenu
tap button:btn_Play
wait 1
expect scene LevelSelection
tap button:btnSelectLevel(1)
wait 1
tap button:playbutton
wait 6
expect scene GamePlay
tap button:btnCloseBriefing
wait 2
tap button:btn_pause
wait 0.5
tap button:btn_MainMenu
wait 4
expect scene MainMenu
)";

}  // namespace

int runDemo(engine::Engine& engine, const std::function<void()>& step, std::ostream& out) {
  ScriptError error;
  std::optional<Script> script = parseScript(kRoute, "demo", error);
  if (!script) {
    out << "demo: line " << error.line << ": " << error.message << "\n";
    return 1;
  }
  std::string shown = engine.activeSceneName();
  out << "demo: scene " << shown << "\n";
  const auto stepAndReport = [&] {
    step();
    if (engine.activeSceneName() != shown) {
      shown = engine.activeSceneName();
      out << "demo: scene " << shown << "\n";
    }
  };
  Driver driver(engine, stepAndReport, out);
  const int status = driver.run(*script);
  out << (status == 0 ? "demo: there and back again, done\n" : "demo: stopped early\n");
  return status;
}

}  // namespace app
