// The engine system that draws each frame in window mode (phase 8): the 3D pass, the UI pass,
// then the overlays — the busy indicator, and whatever layers above the engine add (the
// simulated ads). Needs a current OpenGL 3.3 context, made by the window; headless runs have no
// renderer at all. The UI is drawn in the engine's screen units stretched over the drawable, so
// the window's pixel size only changes sharpness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/render/ui_renderer.h"

namespace engine {

class Renderer final : public EngineSystem {
 public:
  using Overlay = std::function<void(UiPainter&)>;

  Renderer();
  ~Renderer() override;

  // The running engine's renderer, or null (headless).
  static Renderer* active();

  // Compiles the shaders, generates the meshes and bakes the font. False, with the reason.
  bool init(std::string& why);
  void setDrawableSize(glm::ivec2 pixels) { drawable_ = glm::max(pixels, glm::ivec2(1)); }
  glm::ivec2 drawableSize() const { return drawable_; }
  // Drawn after the UI, in the order added.
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

  void onRender(Engine& engine) override {
    if (drawing_) draw(engine);
  }
  // Off, frames run without drawing (a script in the browser draws only the frames it shows).
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Draws the whole frame into the back buffer.
  void draw(Engine& engine);

  // The back buffer as RGBA rows from the top, `drawableSize()` large.
  void readPixels(std::vector<std::uint8_t>& rgba) const;
  // Draws the frame again and writes it as a PNG. False, with the reason.
  bool screenshot(Engine& engine, const std::filesystem::path& file, std::string& why);

  SceneRenderer& scene() { return scene_; }
  UiPainter& painter() { return painter_; }
  std::uint64_t framesDrawn() const { return frames_; }

 private:
  void drawBusyIndicator(Engine& engine);

  SceneRenderer scene_;
  UiPainter painter_;
  UiRenderer ui_;
  std::vector<Overlay> overlays_;
  glm::ivec2 drawable_{1280, 720};
  std::uint64_t frames_ = 0;
  bool drawing_ = true;
};

// Writes RGBA rows (top first) as a PNG; creates the folder. False, with the reason.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& why);

}  // namespace engine
