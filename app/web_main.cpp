// Entry point of the browser build: the page shell (web/shell/index.html) mounts the saves,
// fetches a script when the address asks for one, and calls main with the command line it makes
// of the address (`--data-dir`, `--fresh-data`, `--script`). The same options as the desktop
// program apply; a script's "# velmora: ARGS" lines add theirs, as the scenario tests do.
#include <emscripten/emscripten.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
#include "app/script.h"
#include "app/systems.h"
#include "app/window_ads.h"
#include "content/game_sounds.h"
#include "content/level_catalog.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "kits/adsim/ad_sim_system.h"
#include "web/web_host.h"
#include "web/web_page.h"

namespace {

// The options of a script's "# velmora: ARGS" lines, split at spaces.
std::vector<std::string> directiveArgs(const std::string& file) {
  std::vector<std::string> args;
  std::ifstream in(file);
  std::string line;
  const std::string tag = "# velmora: ";
  while (std::getline(in, line)) {
    if (line.rfind(tag, 0) != 0) continue;
    std::istringstream words(line.substr(tag.size()));
    for (std::string w; words >> w;) args.push_back(w);
  }
  return args;
}

// What lives for the whole page: the interactive loop keeps running after main returns.
struct Game {
  std::unique_ptr<web::WebHost> host;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<app::Driver> inspector;  // resolves selectors for velmora_web_inspect
};
Game* gGame = nullptr;

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// The last console line of a script run, which the page's tests wait for.
int finishScript(const std::string& name, int status) {
  std::cout.flush();
  std::cerr.flush();
  velmora_web_script_done(name.c_str(), status);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // --keep-playing (the page's &keep=1): after a script, the game goes on in the page's own
  // loop with real input (the measuring script uses it). Not an option of the desktop program.
  std::vector<std::string> args;
  bool keepPlaying = false;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--keep-playing")
      keepPlaying = true;
    else
      args.emplace_back(argv[i]);
  }
  std::vector<char*> given;
  for (auto& a : args) given.push_back(a.data());
  app::Options o;
  if (auto status = app::parseOptions(static_cast<int>(given.size()), given.data(), o))
    return *status;
  const std::string scriptName = o.script.filename().string();
  if (!o.script.empty()) {
    for (auto& a : directiveArgs(o.script.string())) args.push_back(a);
    std::vector<char*> all;
    for (auto& a : args) all.push_back(a.data());
    o = app::Options{};
    if (auto status = app::parseOptions(static_cast<int>(all.size()), all.data(), o))
      return finishScript(scriptName, *status);
  }
  engine::Log::setEchoLevel(o.logLevel);
  engine::Log::info("WEB: main started " + std::to_string(static_cast<int>(velmora_web_page_ms())) +
                    " ms after the page started loading");
  content::ContentSettings scenes;
  if (!o.contentDir.empty()) scenes.levelsDir = o.contentDir;

  auto* game = new Game;  // lives as long as the page
  gGame = game;
  game->host = std::make_unique<web::WebHost>();
  std::string why;
  // The font's bake is kept with the saves (and so in the browser's storage) for the next visit.
  if (!game->host->open(why, o.dataDir.string())) {
    velmora_web_notice(
        ("Velmora Strike cannot start: " + why + ". Open it in a browser with WebGL2 turned on.")
            .c_str(),
        1);
    std::cerr << "velmora: " << why << "\n";
    return o.script.empty() ? 3 : finishScript(scriptName, 3);
  }

  std::optional<app::Script> script;
  if (!o.script.empty()) {
    app::ScriptError err;
    script = app::loadScript(o.script, err);
    if (!script) {
      std::cerr << scriptName << ":" << err.line << ": " << err.message << "\n";
      return finishScript(scriptName, 2);
    }
  }

  app::SystemSettings systems;
  systems.ads.fillRate = o.adFill;
  systems.ads.latencySeconds = o.adLatency;
  systems.ads.adLengthSeconds = o.adLength;
  systems.ads.seed = o.seed;
  // A script meets the ads as the desktop's scenario runs do: a full-screen ad closes itself
  // when it has run, as nobody is there to tap its close button.
  if (script) systems.ads.autoClose = true;

  engine::RuntimeOptions ro = app::gameRuntimeOptions(systems);
  ro.engine.frameDelta = o.frameDelta;
  ro.engine.seed = o.seed;
  ro.engine.headless = false;
  ro.dataDir = o.dataDir;
  // Storage refused: the saves live in memory for this visit (the page says so once).
  ro.memoryStore = velmora_web_storage_failed() != 0;
  ro.logToFile = false;
  game->runtime = std::make_unique<engine::Runtime>(ro);
  engine::Runtime& rt = *game->runtime;
  if (o.freshData) {
    rt.store().deleteAll();
    rt.store().flush();
    velmora_web_sync_store();
  }
  content::registerScenes(rt.engine(), scenes);
  content::addGameSounds();  // the game's sounds, made before the page plays any
  web::WebHost& host = *game->host;
  if (!host.attach(rt.engine(), why)) {
    velmora_web_notice(("Velmora Strike cannot start: the renderer failed: " + why).c_str(), 1);
    return o.script.empty() ? 3 : finishScript(scriptName, 3);
  }
  host.renderer().addOverlay(&app::WindowAds::draw);
  host.setPointerFilter(&app::WindowAds::consume);
  // The page hidden in the middle of a level (another app, the lock screen): the game pauses,
  // so the player comes back to the pause panel, not to a fight that went on.
  host.setHiddenHandler([] {
    game::GameManager* gm = game::GameManager::instance.get();
    if (gm && gm->pnGamePlay && gm->pnGamePlay->activeInHierarchy()) gm->btn_pause();
  });

  engine::Engine& e = rt.engine();
  const std::string first = o.startScene.empty() ? e.buildList().front() : o.startScene;
  if (!e.hasScene(first)) {
    std::cerr << "velmora: --start-scene: no scene named \"" << first << "\"\n";
    return o.script.empty() ? 2 : finishScript(scriptName, 2);
  }
  e.loadNow(first);
  game->inspector = std::make_unique<app::Driver>(
      e, [] {}, std::cerr);

  if (script) {
    // A script steps at the fixed frame delta as fast as it can, as headless on the desktop, in
    // one go: the page's loop starts after it (or not at all). Frames are not drawn, except for
    // a screenshot command, which draws the frame it writes.
    host.setFeedInput(false);
    host.renderer().setDrawing(false);
    std::function<void()> step = [&e, &host] { host.step(e.config().frameDelta); };
    std::function<bool(const std::string&, std::string&)> shot =
        [&host](const std::string& f, std::string& reason) { return host.screenshot(f, reason); };
    app::Driver driver(e, step, std::cerr, shot);
    const int status = driver.run(*script);
    host.renderer().setDrawing(true);
    rt.store().flush();
    rt.store().checkpointNow();
    velmora_web_sync_store();
    finishScript(scriptName, status);
    if (!keepPlaying) return status;
    host.setFeedInput(true);
  }
  host.run();
  return 0;
}

// For the page's tests and tools: what a selector of the automation scripts finds, as JSON —
// {"ok":true,"path":...,"x":..,"y":..,"w":..,"h":..} with the element's centre and size in CSS
// pixels (UI elements), "text" (texts) and "position" (the object's world position), or
// {"ok":false,"why":...}. It only reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_web_inspect(const char* selector) {
  static std::string out;
  if (!gGame || !gGame->inspector) return "{\"ok\":false,\"why\":\"the game has not started\"}";
  std::string why;
  engine::GameObject* g = gGame->inspector->resolveOne(selector, why);
  if (!g) {
    out = "{\"ok\":false,\"why\":" + jsonString(why) + "}";
    return out.c_str();
  }
  std::ostringstream json;
  json << "{\"ok\":true,\"path\":" << jsonString(g->path());
  if (auto* rt = g->getComponent<engine::RectTransform>()) {
    const engine::Rect r = rt->screenRect();
    const glm::vec2 c = gGame->host->uiToCss(r.center());
    const glm::vec2 lo = gGame->host->uiToCss(r.min);
    const glm::vec2 hi = gGame->host->uiToCss(r.max());
    json << ",\"x\":" << c.x << ",\"y\":" << c.y << ",\"w\":" << std::abs(hi.x - lo.x)
         << ",\"h\":" << std::abs(hi.y - lo.y);
  }
  if (auto* t = g->getComponent<engine::Text>()) json << ",\"text\":" << jsonString(t->text());
  const glm::vec3 p = g->transform().position();
  json << ",\"position\":[" << p.x << "," << p.y << "," << p.z << "]}";
  out = json.str();
  return out.c_str();
}

// For the measuring script: the time step() has taken, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_web_stats() {
  static std::string out;
  if (!gGame || !gGame->host) return "{}";
  const web::WebHost::Stats& s = gGame->host->stats();
  std::ostringstream json;
  json << "{\"quietFrames\":" << s.quietFrames << ",\"quietMs\":" << s.quietMs
       << ",\"drawnFrames\":" << s.drawnFrames << ",\"drawnMs\":" << s.drawnMs << "}";
  out = json.str();
  return out.c_str();
}
