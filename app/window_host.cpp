// Window, context and run loop.
#include "app/window_host.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/window_ads.h"
#include "content/game_sounds.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "kits/touch/touch_axes.h"

namespace app {

double secondsSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  unsigned long long start = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) start = std::stoull(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double boot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return boot - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

WindowHost::WindowHost(WindowOptions options) : options_(std::move(options)) {}

WindowHost::~WindowHost() {
  gamepad_.close();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last part of SDL in use releases what SDL shares between them (its desktop-bus link).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool WindowHost::open(std::string& why) {
  // The font bakes while the window, the context and the first scene are made.
  engine::FontAtlas::prepare(engine::FontAtlas::defaultFont(), options_.fontCacheDir);
  // Fingers arrive as touch events; SDL's copies of them as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a display SDL falls back to drawing off screen: a window nobody sees is no window,
  // unless that driver was asked for by name. A display that is there but busy (a loaded virtual
  // server) can refuse a connection now and then, so the fallback is retried a few times.
  const bool named = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      why = std::string("no display: ") + SDL_GetError();
      return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (named || (driver != "offscreen" && driver != "dummy")) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!displayNamed || attempt == 4) {
      why = "no display found";
      return false;
    }
    SDL_Delay(40);
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!options_.visible) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where the driver has it, else plain vsync.
  if (options_.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  // The first frame shows as soon as the driver is up: the backdrop colour every screen of the
  // game starts from, while the store, the renderer's shaders and the first scene are made.
  const glm::ivec2 drawable = drawableSize();
  glViewport(0, 0, drawable.x, drawable.y);
  glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Whether a present copies the drawable and keeps it as it was (software drivers do) or leaves
  // it undefined (a flip): one corner pixel a step bluer than the backdrop, which nobody sees, is
  // read back after the present. Kept, a changed menu is drawn again only where it changed.
  constexpr std::uint8_t kMark[3] = {13, 18, 27};
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glClearColor(kMark[0] / 255.0f, kMark[1] / 255.0f, kMark[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  SDL_GL_SwapWindow(window_);
  firstFrame_ = secondsSinceProcessStart();
  std::uint8_t px[4] = {0, 0, 0, 0};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  presentKeeps_ = px[0] == kMark[0] && px[1] == kMark[1] && px[2] == kMark[2];
  engine::Log::debug(std::string("WINDOW: a present ") +
                     (presentKeeps_ ? "keeps" : "does not keep") + " the drawable");
  return true;
}

glm::ivec2 WindowHost::uiSizeFor(glm::ivec2 drawable) {
  const glm::vec2 d = glm::max(glm::vec2(drawable), glm::vec2(1.0f));
  const float scale = std::min(d.x / kReferenceUi.x, d.y / kReferenceUi.y);
  return glm::max(glm::ivec2(glm::round(d / scale)), glm::ivec2(1));
}

glm::ivec2 WindowHost::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void WindowHost::resized() {
  const glm::ivec2 drawable = drawableSize();
  const glm::ivec2 ui = uiSizeFor(drawable);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  input_.setSizes({ww, wh}, ui);
  if (renderer_) renderer_->setDrawableSize(drawable);
  if (engine_) engine_->setScreenSize(ui.x, ui.y);
}

bool WindowHost::attach(engine::Engine& engine, std::string& why) {
  engine_ = &engine;
  auto renderer = std::make_unique<engine::Renderer>();
  if (!renderer->init(why)) return false;
  renderer->painter().presentKeeps(presentKeeps_);
  renderer->addOverlay(&WindowAds::draw);
  renderer_ = &engine.addSystem(std::move(renderer));
  input_.setPointerFilter(&WindowAds::consume);
  input_.setCaptureHandler([this](bool captured) {
    // Without relative mode (some virtual displays) the motion still looks around; the cursor
    // just stays visible and free.
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0 && captured)
      engine::Log::warning(std::string("WINDOW: no pointer capture: ") + SDL_GetError());
    if (engine_)
      if (auto* axes = engine_->system<touch::TouchAxes>()) axes->setPointerCaptured(captured);
  });
  // Texts that name the controls start with the keys and the mouse; a finger switches them.
  if (auto* axes = engine.system<touch::TouchAxes>()) axes->setInputKind(touch::InputKind::Desktop);
  resized();
  // The game plays on without pads if the controller layer cannot start.
  if (std::string padWhy; !gamepad_.open(padWhy)) engine::Log::warning("PAD: " + padWhy);
  if (auto* audio = engine.system<engine::AudioSystem>()) {
    content::addGameSounds();  // the game's sounds, made before the device plays any
    audio->setBackend(std::make_unique<engine::SdlAudioBackend>());
  }
  engine::Platform::setScreenSleepListener([](engine::SleepTimeout t) {
    if (t == engine::SleepTimeout::NeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  });
  return true;
}

void WindowHost::pumpEvents(bool feedInput) {
  SDL_Event e;
  engine::InputSystem* input = engine::InputSystem::active();
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      if (engine_) engine_->requestQuit();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          resized();
          mustPresent_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          mustPresent_ = true;  // the window system may have lost what was shown
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          input_.setPointerCaptured(false);  // the mouse is the desktop's again
          if (engine_) engine_->notifyFocusLost();
          break;
        default:
          break;
      }
      continue;
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND) {
      input_.setPointerCaptured(false);
      if (engine_) engine_->notifyFocusLost();
      continue;
    }
    if (gamepad_.handle(e, feedInput ? input : nullptr)) continue;
    if (feedInput && input) input_.handle(e, *input);
  }
}

bool WindowHost::step(float dt) {
  engine_->frame(dt);
  // A level that ends, or a pause, swaps the in-play controls for a panel of buttons: a pointer
  // still captured for looking could not click them, so it is let go (Tab captures it again).
  if (input_.pointerCaptured())
    if (auto* axes = engine_->system<touch::TouchAxes>(); axes && !axes->controlsOnScreen())
      input_.setPointerCaptured(false);
  // A still frame (the picture on the screen again) is not presented: the screen already shows
  // it and the drawable still holds it, so the next still frame draws nothing at all.
  const bool still = renderer_ && renderer_->painter().reusedLastFrame();
  if (still && !mustPresent_ && firstScene_ != 0.0) {
    renderer_->painter().screenKept(true);
    return false;
  }
  mustPresent_ = false;
  SDL_GL_SwapWindow(window_);
  if (renderer_) renderer_->painter().screenKept(presentKeeps_);
  if (firstScene_ == 0.0) {
    firstScene_ = secondsSinceProcessStart();
    const auto ms = [](double seconds) {
      return std::to_string(static_cast<int>(seconds * 1000.0 + 0.5));
    };
    engine::Log::info("WINDOW: first frame shown " + ms(firstFrame_) +
                      " ms after start; the first scene drawn at " + ms(firstScene_) + " ms");
  }
  return true;
}

void WindowHost::run(std::optional<long> frameLimit, std::optional<double> seconds) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto began = last;
  for (long n = 0; !engine_->quitRequested(); ++n) {
    if (frameLimit && n >= *frameLimit) break;
    if (seconds && std::chrono::duration<double>(Clock::now() - began).count() >= *seconds) break;
    pumpEvents(true);
    if (engine_->quitRequested()) break;
    const auto now = Clock::now();
    // A long stall (a dragged window, a breakpoint) counts as one slow frame, not a jump.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
    last = now;
    const bool presented = step(dt);
    // Without vsync (some drivers, virtual displays), or with a still frame not presented, the
    // loop would spin as fast as it can: hold it near 120 frames a second instead.
    if (!presented || SDL_GL_GetSwapInterval() == 0) {
      const auto spent = Clock::now() - now;
      const auto budget = std::chrono::microseconds(1000000 / kUnsyncedFps);
      if (spent < budget)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
    }
  }
}

bool WindowHost::screenshot(const std::string& file, std::string& why) {
  if (!renderer_ || !engine_) {
    why = "no window to capture";
    return false;
  }
  return renderer_->screenshot(*engine_, file, why);
}

}  // namespace app
