// Frame assembly, the busy indicator and screenshots.
#include "engine/render/renderer.h"

#include <cmath>
#include <numbers>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace engine {

namespace {
// What shows where there is no camera: the front-end's backdrop colour.
constexpr glm::vec4 kEmpty{0.05f, 0.07f, 0.10f, 1.0f};
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Renderer* Renderer::active() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<Renderer>() : nullptr;
}

bool Renderer::init(std::string& why) {
  return scene_.init(why) && painter_.init(why);
}

void Renderer::draw(Engine& engine) {
  // The UI is queued first: when it starts with an opaque layer over the whole screen (a menu's
  // backdrop), the 3D pass behind it would never show and is left out.
  painter_.begin({engine.screenWidth(), engine.screenHeight()}, drawable_);
  ui_.draw(painter_);
  drawBusyIndicator(engine);
  for (const Overlay& o : overlays_) o(painter_);
  if (!painter_.coversScreen()) scene_.render(engine, drawable_, kEmpty);
  painter_.end();
  ++frames_;
}

void Renderer::drawBusyIndicator(Engine& engine) {
  if (!Platform::activityIndicatorVisible()) return;
  const ActivityIndicatorStyle style = Platform::activityIndicatorStyle();
  if (style == ActivityIndicatorStyle::DontShow) return;
  const glm::vec2 screen = painter_.uiSize();
  const float radius = style == ActivityIndicatorStyle::Large ? 44.0f : 22.0f;
  // Low in the middle, where it does not cover a screen's title or buttons.
  const glm::vec2 centre{screen.x * 0.5f, screen.y * 0.22f};
  const float spin =
      static_cast<float>(std::fmod(engine.time().unscaledTime * 5.0, 2.0 * std::numbers::pi));
  painter_.rect(Rect{centre - radius * 1.6f, glm::vec2(radius * 3.2f)}, {0.0f, 0.0f, 0.0f, 0.55f},
                radius * 0.5f);
  painter_.arc(centre, radius, radius * 0.22f, spin, 1.6f * std::numbers::pi_v<float>,
               {1.0f, 1.0f, 1.0f, 0.95f});
}

void Renderer::readPixels(std::vector<std::uint8_t>& rgba) const {
  const auto w = static_cast<std::size_t>(drawable_.x);
  const auto h = static_cast<std::size_t>(drawable_.y);
  std::vector<std::uint8_t> raw(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, drawable_.x, drawable_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads bottom row first; images are stored top row first.
  rgba.resize(raw.size());
  for (std::size_t y = 0; y < h; ++y)
    std::copy_n(&raw[(h - 1 - y) * w * 4], w * 4, &rgba[y * w * 4]);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool Renderer::screenshot(Engine& engine, const std::filesystem::path& file, std::string& why) {
  draw(engine);
  std::vector<std::uint8_t> rgba;
  readPixels(rgba);
  return writePng(file, drawable_.x, drawable_.y, rgba, why);
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& why) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    why = "no picture to write";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    why = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
