/*
 * Creates sprites as handles to a shared block of data that is filled in first and const from then
 * on. Each call makes a new block, so two sprites made separately from the same name compare
 * unequal.
 */
#include "engine/ui/sprite.h"

#include "engine/core/log.h"

namespace engine {
namespace {
// Lets the accessors return a reference even for a sprite without data.
const std::string kNoName;
const std::vector<std::uint8_t> kNoPixels;
}  // namespace

Sprite Sprite::named(std::string name) {
  Sprite s;
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  s.data_ = std::move(d);
  return s;
}

Sprite Sprite::generated(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  Sprite s;
  auto d = std::make_shared<Data>();
  // Clamped before the cast to size_t, where a negative side would become a huge number.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const std::size_t expected =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // A 2x3 picture needs 24 bytes.
  if (rgba.size() != expected) {
    Log::warning("UI: [" + name + "] sprite pixels: " + std::to_string(rgba.size()) +
                 " bytes for " + std::to_string(width) + "x" + std::to_string(height) +
                 " RGBA; using transparent pixels");
    rgba.assign(expected, 0);
  }
  d->name = std::move(name);
  d->width = width;
  d->height = height;
  d->rgba = std::move(rgba);
  s.data_ = std::move(d);
  return s;
}

const std::string& Sprite::name() const {
  return data_ ? data_->name : kNoName;
}

const std::vector<std::uint8_t>& Sprite::pixels() const {
  return data_ ? data_->rgba : kNoPixels;
}

}  // namespace engine
