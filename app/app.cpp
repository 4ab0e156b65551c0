#include "app/app.h"

#include <cmath>
#include <iostream>

#include "app/driver.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/script.h"
#include "content/level_catalog.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preference_store.h"

namespace app {
namespace {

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

  if (o.checkContent) {
    const auto dir = o.contentDir.empty() ? content::defaultLevelsDir() : o.contentDir;
    return content::checkContent(dir, std::cout) > 0 ? 3 : 0;
  }

  if (!o.headless) {
    std::cerr << "velmora: this build has no window yet; run with --headless\n";
    return 2;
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

  engine::RuntimeOptions ro;
  ro.engine.frameDelta = o.frameDelta;
  ro.engine.seed = o.seed;
  ro.engine.headless = true;
  ro.dataDir = o.dataDir;
  ro.logToFile = true;
  engine::Runtime rt(ro);
  if (o.freshData) {
    rt.store().deleteAll();
    rt.store().flush();
  }
  content::registerScenes(rt.engine());

  const std::string first =
      o.startScene.empty() ? rt.engine().buildList().front() : o.startScene;
  if (!rt.engine().hasScene(first)) {
    std::cerr << "velmora: --start-scene: no scene named \"" << first << "\"\n";
    return 2;
  }
  rt.engine().loadNow(first);
  if (script) {
    engine::Engine& e = rt.engine();
    Driver driver(e, [&e] { e.frame(); }, std::cerr);
    return driver.run(*script);
  }
  if (o.monkey > 0) {
    MonkeyOptions mo;
    mo.steps = o.monkey;
    mo.seed = o.seed;
    std::vector<content::ContentError> errors;
    mo.levelCount = static_cast<int>(
        content::loadLevels(o.contentDir.empty() ? content::defaultLevelsDir() : o.contentDir, errors)
            .size());
    return runMonkey(rt.engine(), mo, std::cout);
  }
  return runHeadless(o, rt);
}

}  // namespace app
