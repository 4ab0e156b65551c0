#include "app/app.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/demo.h"
#include "app/driver.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/script.h"
#include "app/systems.h"
#include "app/window_host.h"
#include "content/level_catalog.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preference_store.h"
#include "game/play/enemy_tuning.h"
#include "kits/adsim/ad_sim_system.h"

#if defined(VELMORA_SANITIZED)
#include <sanitizer/lsan_interface.h>
#endif

namespace app {
namespace {

// The sanitized build checks for leaks at exit. The GL driver that a window loads keeps
// allocations for the life of the process and is unloaded before the check, so its frames
// cannot be named in a suppression: while a window is open, what the main thread allocates is
// left out of the check, as in the window tests (headless runs are checked in full, and the
// renderer's own parts by the engine tests).
struct NoLeakCheckWhileWindowed {
#if defined(VELMORA_SANITIZED)
  NoLeakCheckWhileWindowed() {
    __lsan_disable();
  }
  ~NoLeakCheckWhileWindowed() {
    __lsan_enable();
  }
#endif
};

int runHeadless(const Options& o, engine::Runtime& rt) {
  engine::Engine& e = rt.engine();
  long frameLimit = -1;
  if (o.frames) frameLimit = *o.frames;
  if (o.seconds) {
    const long fromSeconds = std::lround(*o.seconds / o.frameDelta);
    frameLimit = frameLimit < 0 ? fromSeconds : std::min(frameLimit, fromSeconds);
  }
  for (long i = 0; (frameLimit < 0 || i < frameLimit) && !e.quitRequested(); ++i) e.frame();
  return 0;
}

}  // namespace

int run(int argc, char** argv) {
  Options o;
  if (auto status = parseOptions(argc, argv, o)) return *status;
  engine::Log::setEchoLevel(o.logLevel);
  // Line by line even into a pipe, so the program's own lines and the log's (on the unbuffered
  // error stream) come out in the order they were written.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // One folder of levels for the whole run: the scenes, the check and the bot read the same.
  content::ContentSettings scenes;
  if (!o.contentDir.empty()) scenes.levelsDir = o.contentDir;
  if (o.checkContent) return content::checkContent(scenes.levelsDir, std::cout) > 0 ? 3 : 0;

  // The window opens before anything else, so a machine without a display says so at once.
  std::optional<NoLeakCheckWhileWindowed> windowed;  // outlives the window
  std::unique_ptr<WindowHost> window;
  if (!o.headless) {
    windowed.emplace();
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    const engine::RuntimeOptions names = gameRuntimeOptions();
    wo.fontCacheDir = engine::dataDirectory(o.dataDir, names.productName, names.dataDirVariable);
    window = std::make_unique<WindowHost>(wo);
    std::string why;
    if (!window->open(why)) {
      std::cerr << "velmora: " << why << "; run with --headless\n";
      return 2;
    }
  }

  // A script that does not parse stops everything before the game starts.
  std::optional<Script> script;
  if (!o.script.empty()) {
    ScriptError err;
    script = loadScript(o.script, err);
    if (!script) {
      std::cerr << o.script.string() << ":" << err.line << ": " << err.message << "\n";
      return 2;
    }
  }

  SystemSettings systems;
  systems.ads.fillRate = o.adFill;
  systems.ads.latencySeconds = o.adLatency;
  systems.ads.adLengthSeconds = o.adLength;
  systems.ads.seed = o.seed;
  // For this run only: the stored setting is read again by the next run without the option.
  game::setRunDifficulty(game::difficultyFromName(o.difficulty));

  engine::RuntimeOptions ro = gameRuntimeOptions(systems);
  ro.engine.frameDelta = o.frameDelta;
  ro.engine.seed = o.seed;
  ro.engine.headless = !window;
  // A headless run lays its screens out as a window of --window's size would (a window sets its
  // own on attach): the same user-interface units, so taps and layouts match.
  const glm::ivec2 ui = WindowHost::uiSizeFor({o.windowWidth, o.windowHeight});
  ro.engine.screenWidth = ui.x;
  ro.engine.screenHeight = ui.y;
  ro.dataDir = o.dataDir;
  ro.logToFile = true;
  // Held by pointer: the monkey's relaunch replaces it with a new one, as a new process would.
  auto runtime = std::make_unique<engine::Runtime>(ro);
  engine::Runtime& rt = *runtime;
  if (o.freshData) {
    rt.store().deleteAll();
    rt.store().flush();
  }
  content::registerScenes(rt.engine(), scenes);
  if (window) {
    std::string why;
    if (!window->attach(rt.engine(), why)) {
      std::cerr << "velmora: the renderer cannot start: " << why << "\n";
      return 3;
    }
  }

  const std::string first = o.startScene.empty() ? rt.engine().buildList().front() : o.startScene;
  if (!rt.engine().hasScene(first)) {
    std::cerr << "velmora: --start-scene: no scene named \"" << first << "\"; the scenes are";
    for (const std::string& name : rt.engine().buildList()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  if (!o.autoplay) rt.engine().loadNow(first);  // the bot loads the play scene itself
  engine::Engine& e = rt.engine();
  // Scripts and the demo step at the fixed frame delta, window or not, so their runs repeat.
  std::function<void()> step = [&e] { e.frame(); };
  if (window)
    step = [&e, w = window.get()] {
      w->pumpEvents(false);
      w->step(e.config().frameDelta);
    };
  if (script) {
    std::function<bool(const std::string&, std::string&)> shot;
    if (window)
      shot = [w = window.get()](const std::string& f, std::string& why) {
        return w->screenshot(f, why);
      };
    Driver driver(e, step, std::cerr, shot);
    return driver.run(*script);
  }
  if (o.demo) return runDemo(e, step, std::cout);
  if (o.autoplay) {
    AutoplayOptions ao;
    ao.levelsDir = scenes.levelsDir;
    ao.level = *o.autoplay;
    if (o.seconds) ao.limitSeconds = *o.seconds;
    ao.verbose = o.logLevel == engine::LogLevel::Debug;
    return runAutoplay(e, step, ao, std::cout);
  }
  if (o.monkey > 0) {
    MonkeyOptions mo;
    mo.steps = o.monkey;
    mo.seed = o.seed;
    std::vector<content::ContentError> errors;
    mo.levelCount = static_cast<int>(content::loadLevels(scenes.levelsDir, errors).size());
    if (!window)
      mo.relaunch = [&runtime, &ro, &scenes, first]() -> engine::Engine& {
        runtime.reset();  // the old process ends (its store flushed and closed) first
        runtime = std::make_unique<engine::Runtime>(ro);
        content::registerScenes(runtime->engine(), scenes);
        runtime->engine().loadNow(first);
        return runtime->engine();
      };
    return runMonkey(rt.engine(), mo, std::cout);
  }
  if (window) {
    window->run(o.frames, o.seconds);
    return 0;
  }
  return runHeadless(o, rt);
}

}  // namespace app
