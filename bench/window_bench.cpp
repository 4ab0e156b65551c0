// The window's speed under the software renderer: frames per second of the heaviest play level
// at 1280x720 (engine frame, 3D and UI passes, buffer swap), and the time from the process's
// start to its first frame shown. Targets: at least 60 frames a second, under 300 ms. Without a
// display the benchmarks say so and skip, so `make bench` passes on any machine.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/keys.h"
#include "tests/window/window_fixture.h"

extern char** environ;

namespace {

bool haveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run (scripts/bench.sh does when it can)");
  return false;
}

// The level with the most meshes, by building the play scene once and counting.
int heaviestLevel(testing_support::WindowWorld& w, int& meshes) {
  w.load("GamePlay");
  int best = 1;
  meshes = 0;
  for (int n = 1; n <= 12; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", n);
    engine::GameObject* root = nullptr;
    w.engine().forEachObject([&](engine::GameObject& g) {
      if (!g.parent() && g.name() == name) root = &g;
    });
    if (!root) continue;
    std::vector<engine::MeshRenderer*> found;
    root->getComponentsInChildren(found, true);
    if (static_cast<int>(found.size()) > meshes) {
      meshes = static_cast<int>(found.size());
      best = n;
    }
  }
  return best;
}

void BM_PlayFrame1280x720(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  testing_support::WindowWorld w(1280, 720);
  if (!w.ok()) {
    state.SkipWithError(w.error().c_str());
    return;
  }
  int meshes = 0;
  const int level = heaviestLevel(w, meshes);
  engine::Prefs::set(game::kLevelUnlock, 12);
  engine::Prefs::set(game::kLevel, level);
  w.load("GamePlay");
  w.seconds(0.5);
  // Close the briefing with a tap, as a player would, and look across the level.
  if (engine::GameObject* b = engine::GameObject::find("btnCloseBriefing")) {
    const glm::vec2 c = b->getComponent<engine::RectTransform>()->screenRect().center();
    engine::InputSystem::active()->queueMouseButton(0, true, c.x, c.y);
    w.frames(1);
    engine::InputSystem::active()->queueMouseButton(0, false, c.x, c.y);
    w.frames(1);
  }
  w.seconds(0.5);
  for (auto _ : state) {
    w.frames(1);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["level"] = level;
  state.counters["meshes"] = meshes;
  state.counters["drawn"] = w.renderer().scene().drawnLastFrame();
  state.counters["ui_draw_calls"] = static_cast<double>(w.renderer().painter().drawCalls());
}
BENCHMARK(BM_PlayFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Starts the real program and reads the log line it writes when its first frame is on screen. The
// data folder is kept between runs, as a player's is between two starts.
void BM_StartToFirstFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-bench";
  double total = 0.0;
  int runs = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dataDir = data.string();
    // The program is built next to the benchmarks.
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "velmora").string();
    std::vector<std::string> args = {program,    "--frames",   "2",    "--window",
                                     "1280x720", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      state.SkipWithError("cannot start velmora");
      return;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("first frame shown (\\d+) ms"))) {
      state.SkipWithError("velmora showed no frame");
      return;
    }
    const double ms = std::stod(m[1]);
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    ++runs;
  }
  state.counters["first_frame_ms"] = runs ? total / runs : 0.0;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
