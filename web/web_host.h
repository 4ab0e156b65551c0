// The game in a browser page: a WebGL2 context on the page's canvas (sized to the page with the
// device pixel ratio, following resizes and orientation changes), touch with every finger its
// own, mouse and keys, the page's sound, and the frame loop on requestAnimationFrame. The page
// hidden (visibilitychange, pagehide) counts as focus loss: the game pauses and the store saves
// and checkpoints; every committed save is copied to the browser's persistent storage.
//
// UI scale as on the desktop window: the screens are laid out for 1280x720, and the engine's
// screen is the canvas's pixels scaled so that the smaller of the two ratios to that size is 1.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "engine/platform/haptics.h"
#include "engine/render/renderer.h"

namespace engine {
class Engine;
}

namespace web {

// The browser's vibration as the device's haptics: the strength is the browser's to choose (the
// call has only a length).
class WebHaptics final : public engine::Haptics {
 public:
  bool vibrate(float strength, float seconds) override;
};

class WebHost {
 public:
  static constexpr glm::vec2 kReferenceUi{1280.0f, 720.0f};
  using PointerFilter = std::function<bool(glm::vec2 point, engine::PointerAction action)>;

  WebHost() = default;
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Creates the WebGL2 context on the page's canvas. False, with the reason, without WebGL2. The
  // UI font's bake is kept in `fontCacheDir` (empty: baked each time).
  bool open(std::string& why, const std::string& fontCacheDir = {});
  // Connects an engine: the renderer, the screen size, the sound, the input and page events.
  bool attach(engine::Engine& engine, std::string& why);
  engine::Renderer& renderer() { return *renderer_; }
  // Sees each pointer event (UI units) before the game does; true keeps it from the game.
  void setPointerFilter(PointerFilter filter) { filter_ = std::move(filter); }
  // Called first when the page is hidden: the game pauses itself there.
  void setHiddenHandler(std::function<void()> handler) { hidden_ = std::move(handler); }
  // Real input reaches the game (off while a script drives it).
  void setFeedInput(bool feed) { feedInput_ = feed; }

  static glm::ivec2 uiSizeFor(glm::ivec2 drawable);
  // A point of the UI (bottom-left origin) in the page's CSS pixels (top-left origin).
  glm::vec2 uiToCss(glm::vec2 ui) const {
    return {ui.x * css_.x / ui_.x, css_.y - ui.y * css_.y / ui_.y};
  }
  glm::ivec2 drawableSize() const { return drawable_; }

  // One engine frame of `dt` seconds, drawn.
  void step(float dt);
  // The real-time loop: one frame per animation frame of the page, until the game quits.
  void run();
  bool screenshot(const std::string& file, std::string& why);

  // Time spent in step(), for the measuring script: frames run without drawing (a script's
  // fast frames) and frames drawn, each with the milliseconds they took.
  struct Stats {
    long quietFrames = 0;
    double quietMs = 0.0;
    long drawnFrames = 0;
    double drawnMs = 0.0;
  };
  const Stats& stats() const { return stats_; }

  // Called by the page's event handlers.
  void resized();
  void pageHidden();
  void pointer(int id, engine::PointerAction action, glm::vec2 css, bool touch, int button);

 private:
  static int animationFrame(double now, void* self);

  engine::Engine* engine_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
  int context_ = 0;
  glm::ivec2 drawable_{1, 1};
  glm::vec2 css_{1.0f, 1.0f};
  glm::vec2 ui_{1280.0f, 720.0f};
  PointerFilter filter_;
  std::function<void()> hidden_;
  bool feedInput_ = true;
  double lastFrame_ = 0.0;
  bool firstFrameLogged_ = false;
  Stats stats_;
  WebHaptics haptics_;
};

}  // namespace web
