// The window's speed under the software renderer: frames of the heaviest play level and of the
// main menu at 1280x720 (engine frame, 3D and UI passes, buffer swap), and the time from the
// process's start to its first frame shown. Beside them the floor: a bare SDL window with an
// OpenGL 3.3 context that only clears and swaps, whose frame and first frame the others are
// divided by (the "x_bare" counters). Without a display the benchmarks say so and skip, so
// `make bench` passes on any machine.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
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

// False, with the window's error as the benchmark's, when the window or its GL context failed.
bool opened(benchmark::State& state, const testing_support::WindowWorld& w) {
  if (w.ok()) return true;
  state.SkipWithError(w.error().c_str());
  return false;
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time per frame of the bare clear-and-swap window, measured once per run (the ratios'
// denominator), and of its first frame from process start.
double& bareFrameCpuMs() {
  static double ms = 0.0;
  return ms;
}

// The graphics quality the play frame is measured at ("graphicsQuality": 0 low, 1 high; a store
// without the key plays at high).
constexpr engine::PrefKey<int> kGraphicsQuality{"graphicsQuality", 1,
                                                "0: low graphics quality, 1: high"};

// Opens a level's play scene at a graphics quality, closes the briefing with a tap, as a player
// would, and lets it settle.
void openLevel(testing_support::WindowWorld& w, int level, int quality) {
  engine::Prefs::set(kGraphicsQuality, quality);
  engine::Prefs::set(game::kLevelUnlock, level);
  engine::Prefs::set(game::kLevel, level);
  w.load("GamePlay");
  w.seconds(0.5);
  if (engine::GameObject* b = engine::GameObject::find("btnCloseBriefing")) {
    const glm::vec2 c = b->getComponent<engine::RectTransform>()->screenRect().center();
    engine::InputSystem::active()->queueMouseButton(0, true, c.x, c.y);
    w.frames(1);
    engine::InputSystem::active()->queueMouseButton(0, false, c.x, c.y);
    w.frames(1);
  }
  w.seconds(0.5);
}

// The heaviest level of all the level files, lamps' cost included. The play scene builds only
// the level it plays, so it is loaded once per level to count that level's meshes and lamps;
// the levels with the most meshes, and the ones with the most meshes among those that hang
// lamps, are then played a few frames at high quality, and the one whose frames cost the most
// CPU time (the least of three samples) is the heaviest.
int heaviestLevel(testing_support::WindowWorld& w, int& meshes) {
  struct Count {
    int level, meshes, lamps;
  };
  std::vector<Count> counts;
  for (int n = 1; n <= 99; ++n) {
    engine::Prefs::set(game::kLevelUnlock, n);
    engine::Prefs::set(game::kLevel, n);
    w.load("GamePlay");
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", n);
    engine::GameObject* root = nullptr;
    w.engine().forEachObject([&](engine::GameObject& g) {
      if (!g.parent() && g.name() == name) root = &g;
    });
    // Past the last level the scene plays the nearest one, whose root has another name.
    if (!root) break;
    std::vector<engine::MeshRenderer*> found;
    root->getComponentsInChildren(found, true);
    std::vector<engine::PointLight*> lamps;
    root->getComponentsInChildren(lamps, true);
    counts.push_back({n, static_cast<int>(found.size()), static_cast<int>(lamps.size())});
  }
  meshes = 0;
  if (counts.empty()) return 1;
  std::sort(counts.begin(), counts.end(),
            [](const Count& a, const Count& b) { return a.meshes > b.meshes; });
  std::vector<Count> candidates;
  int withLamps = 0;
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (i < 3 || (counts[i].lamps > 0 && withLamps < 3)) {
      candidates.push_back(counts[i]);
      if (counts[i].lamps > 0) ++withLamps;
    }
  int best = candidates.front().level;
  double worst = -1.0;
  for (const Count& c : candidates) {
    openLevel(w, c.level, 1);
    w.frames(5);
    glFinish();
    // The least of three samples: on a busy machine the others' work only ever adds.
    double cpu = 1.0e9;
    for (int sample = 0; sample < 3; ++sample) {
      const double cpu0 = cpuSeconds();
      w.frames(8);
      glFinish();
      cpu = std::min(cpu, cpuSeconds() - cpu0);
    }
    if (cpu > worst) {
      worst = cpu;
      best = c.level;
      meshes = c.meshes;
    }
  }
  return best;
}

// A bare SDL window with an OpenGL 3.3 core context that clears and swaps: the floor of a frame.
void BM_BareClearSwap1280x720(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError(SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  const auto frame = [&] {
    glClearColor(0.05f, 0.07f, 0.10f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_PumpEvents();
  };
  for (int i = 0; i < 10; ++i) frame();
  const double cpu0 = cpuSeconds();
  for (auto _ : state) {
    frame();
    glFinish();
  }
  const double cpuMs = (cpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  bareFrameCpuMs() = cpuMs;
  state.counters["cpu_ms"] = cpuMs;
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareClearSwap1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Runs frames for the benchmark and reports their CPU time (every thread of the process: the
// software renderer draws on threads of its own) and its ratio to the bare window's.
void measureFrames(benchmark::State& state, testing_support::WindowWorld& w) {
  const std::uint64_t shadows0 = w.renderer().scene().shadowPasses();
  const double cpu0 = cpuSeconds();
  for (auto _ : state) {
    w.frames(1);
    glFinish();
  }
  const double cpuMs = (cpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = cpuMs;
  if (bareFrameCpuMs() > 0.0) state.counters["x_bare"] = cpuMs / bareFrameCpuMs();
  state.counters["ui_draw_calls"] = static_cast<double>(w.renderer().painter().drawCalls());
  // How many frames in a hundred drew the sun's shadow map again.
  state.counters["shadow_redraws_pct"] =
      100.0 * static_cast<double>(w.renderer().scene().shadowPasses() - shadows0) /
      static_cast<double>(state.iterations());
}

void BM_MainMenuFrame1280x720(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  testing_support::WindowWorld w(1280, 720);
  if (!opened(state, w)) return;
  w.load("MainMenu");
  w.seconds(1.0);
  measureFrames(state, w);
}
BENCHMARK(BM_MainMenuFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The main menu redrawn every frame: the pointer goes on and off the play button, so its
// highlight changes and no frame is the one before it again.
void BM_MainMenuChangingFrame1280x720(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  testing_support::WindowWorld w(1280, 720);
  if (!opened(state, w)) return;
  w.load("MainMenu");
  w.seconds(1.0);
  engine::GameObject* play = engine::GameObject::find("btnPlay");
  if (!play) {
    state.SkipWithError("no play button");
    return;
  }
  const glm::vec2 on = play->getComponent<engine::RectTransform>()->screenRect().center();
  const glm::vec2 off{40.0f, 360.0f};
  bool over = false;
  double share = 0.0;
  const double cpu0 = cpuSeconds();
  for (auto _ : state) {
    over = !over;
    const glm::vec2 at = over ? on : off;
    engine::InputSystem::active()->queueMouseMove(at.x, at.y);
    w.frames(1);
    glFinish();
    if (w.renderer().painter().reusedLastFrame()) {
      state.SkipWithError("a frame was the one before it again");
      return;
    }
    share += w.renderer().painter().redrawnShare();
  }
  // How much of the screen a changing frame drew again, on average.
  state.counters["redrawn_share"] = share / static_cast<double>(state.iterations());
  const double cpuMs = (cpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpuMs;
  if (bareFrameCpuMs() > 0.0) state.counters["x_bare"] = cpuMs / bareFrameCpuMs();
  state.counters["ui_draw_calls"] = static_cast<double>(w.renderer().painter().drawCalls());
}
BENCHMARK(BM_MainMenuChangingFrame1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The heaviest level's play frame; the argument is the graphics quality (0 low, 1 high).
void BM_PlayFrame1280x720(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  testing_support::WindowWorld w(1280, 720);
  if (!opened(state, w)) return;
  // Found once per run: the benchmark is called again for each quality and iteration count.
  static int meshes = 0;
  // VELMORA_BENCH_LEVEL names the level and skips the search (to compare changes on one level).
  static const int level = std::getenv("VELMORA_BENCH_LEVEL")
                               ? std::atoi(std::getenv("VELMORA_BENCH_LEVEL"))
                               : heaviestLevel(w, meshes);
  openLevel(w, level, static_cast<int>(state.range(0)));
  measureFrames(state, w);
  state.counters["level"] = level;
  state.counters["meshes"] = meshes;
  const engine::SceneRenderer& scene = w.renderer().scene();
  state.counters["drawn"] = scene.drawnLastFrame();
  // The 3D pass of the last frame: its draw calls and binds (the shadow map's when redrawn).
  state.counters["draw_calls_3d"] = scene.drawCallsLastFrame();
  state.counters["state_changes_3d"] = scene.stateChangesLastFrame();
}
BENCHMARK(BM_PlayFrame1280x720)
    ->ArgName("graphicsQuality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Starts a program and reads the log line it writes when its first frame is on screen: the
// milliseconds from its start, or a negative number when it showed none. `sceneMs`, when given,
// gets the milliseconds to its first frame of a scene (the game's first frame is the backdrop,
// shown as soon as the driver is up), or a negative number when the line gives none.
double firstFrameMs(const std::vector<std::string>& args, const char* bareEnv,
                    double* sceneMs = nullptr) {
  int out[2];
  if (pipe(out) != 0) return -1.0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> strings = args;
  std::vector<char*> argv;
  for (auto& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  if (bareEnv) envStrings.emplace_back(bareEnv);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1.0;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::smatch m;
  if (sceneMs) {
    *sceneMs = -1.0;
    if (std::regex_search(text, m, std::regex("first scene drawn at (\\d+(\\.\\d+)?) ms")))
      *sceneMs = std::stod(m[1]);
  }
  if (!std::regex_search(text, m, std::regex("first frame shown (\\d+(\\.\\d+)?) ms"))) return -1.0;
  return std::stod(m[1]);
}

std::filesystem::path besideMe(const char* name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

double& bareFirstFrameMs() {
  static double ms = 0.0;
  return ms;
}

// The floor of a start: this program started again as a bare window (see main) that clears and
// swaps once.
void BM_BareStartToFirstFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  double total = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const double ms = firstFrameMs({besideMe("window_bench").string()}, "VELMORA_BARE_WINDOW=1");
    if (ms < 0.0) {
      state.SkipWithError("the bare window showed no frame");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    ++runs;
  }
  bareFirstFrameMs() = runs ? total / runs : 0.0;
  state.counters["first_frame_ms"] = bareFirstFrameMs();
}
BENCHMARK(BM_BareStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Starts the real program and reads the log line it writes when its first frame is on screen. The
// data folder is kept between runs, as a player's is between two starts.
void BM_StartToFirstFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-bench";
  double total = 0.0, sceneTotal = 0.0;
  int runs = 0;
  for (auto _ : state) {
    // The program is built next to the benchmarks.
    double sceneMs = -1.0;
    const double ms = firstFrameMs({besideMe("velmora").string(), "--frames", "2", "--window",
                                    "1280x720", "--data-dir", data.string(), "--log-level", "info"},
                                   nullptr, &sceneMs);
    if (ms < 0.0) {
      state.SkipWithError("velmora showed no frame");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    sceneTotal += sceneMs;
    ++runs;
  }
  state.counters["first_frame_ms"] = runs ? total / runs : 0.0;
  // The first frame of the splash screen itself (its text and band), beside the backdrop's.
  state.counters["first_scene_ms"] = runs ? sceneTotal / runs : 0.0;
  if (bareFirstFrameMs() > 0.0) {
    state.counters["x_bare"] = total / runs / bareFirstFrameMs();
    state.counters["scene_x_bare"] = sceneTotal / runs / bareFirstFrameMs();
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The bare window on its own: opens, clears, swaps once, prints when, and quits.
int bareWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  glClearColor(0.05f, 0.07f, 0.10f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "first frame shown %.1f ms\n", app::secondsSinceProcessStart() * 1000.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("VELMORA_BARE_WINDOW")) return bareWindow();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
