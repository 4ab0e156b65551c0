// A real window for the window tests: the game's Runtime (store in memory) with the SDL window,
// the renderer and the scenes attached, stepped at a fixed delta, and its frames read back as
// pixels. Runs under Xvfb with Mesa's software renderer (scripts/ctest.sh starts one).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "app/systems.h"
#include "app/window_host.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

#if defined(VELMORA_SANITIZED)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// A captured frame: RGBA rows from the top, with lookups in UI units (origin bottom-left).
struct Capture {
  int width = 0, height = 0;
  float scale = 1.0f;  // pixels per UI unit
  std::vector<std::uint8_t> rgba;

  glm::vec3 pixel(int x, int y) const {  // image pixels, top-left origin
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  glm::vec3 at(glm::vec2 ui) const {
    const int x = std::clamp(static_cast<int>(ui.x * scale), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(ui.y * scale), 0, height - 1);
    return pixel(x, y);
  }
};

class WindowWorld {
 public:
  explicit WindowWorld(int width = 1280, int height = 720) {
#if defined(VELMORA_SANITIZED)
    // The GL driver and the desktop-bus client SDL starts keep allocations until the process
    // ends, and the driver is unloaded before the leak check, so its frames cannot even be named
    // in a suppression. Allocations of the main thread are not leak-checked while a window is
    // open; the renderer's own parts (font, meshes, mixer) are leak-checked by the engine tests.
    __lsan_disable();
#endif
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    app::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    host_ = std::make_unique<app::WindowHost>(wo);
    std::string why;
    opened_ = host_->open(why);
    if (!opened_) {
      error_ = why;
      return;
    }
    engine::RuntimeOptions ro = app::gameRuntimeOptions();
    ro.memoryStore = true;
    ro.engine.headless = false;
    runtime_ = std::make_unique<engine::Runtime>(ro);
    content::registerScenes(runtime_->engine());
    opened_ = host_->attach(runtime_->engine(), why);
    if (!opened_) error_ = why;
  }
  ~WindowWorld() {
    runtime_.reset();
    host_.reset();
#if defined(VELMORA_SANITIZED)
    __lsan_enable();
#endif
  }

  // False (with the reason in error()) when no window could be opened.
  bool ok() const {
    return opened_;
  }
  const std::string& error() const {
    return error_;
  }
  engine::Engine& engine() {
    return runtime_->engine();
  }
  app::WindowHost& host() {
    return *host_;
  }
  engine::Renderer& renderer() {
    return host_->renderer();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      host_->pumpEvents(false);
      host_->step(1.0f / 60.0f);
    }
  }
  void seconds(double s) {
    frames(static_cast<int>(s * 60.0 + 0.5));
  }
  void load(const std::string& scene) {
    engine().loadNow(scene);
    frames(2);
  }
  // Draws the current state and reads it back.
  Capture capture() {
    renderer().draw(engine());
    return shown();
  }
  // Reads back what the drawable holds now, drawing nothing.
  Capture shown() {
    Capture c;
    renderer().readPixels(c.rgba);
    c.width = renderer().drawableSize().x;
    c.height = renderer().drawableSize().y;
    c.scale = static_cast<float>(c.height) / static_cast<float>(engine().screenHeight());
    return c;
  }

 private:
  std::unique_ptr<app::WindowHost> host_;
  std::unique_ptr<engine::Runtime> runtime_;
  bool opened_ = false;
  std::string error_;
};

// Fails the test (it does not skip: CI must have a display) when the window did not open.
#define VM_REQUIRE_WINDOW(world) \
  ASSERT_TRUE((world).ok()) << "no window (run under xvfb-run): " << (world).error()

}  // namespace testing_support
