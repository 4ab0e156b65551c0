// A named picture: either a name the renderer resolves (a built-in icon) or RGBA pixels made at
// run time (a cover picture with its number). Copies share the pixels, so a sprite is cheap to pass
// around and to keep in many images; two sprites are equal when they are the same picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
 public:
  // No picture.
  Sprite() = default;
  // A picture known by name only.
  static Sprite named(std::string name);
  // A picture with pixels: width * height RGBA bytes, rows bottom-up. Pixels of the wrong size
  // are replaced by transparent ones (and logged), so a bad generator never reads out of bounds.
  static Sprite generated(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  explicit operator bool() const { return static_cast<bool>(data_); }
  const std::string& name() const;
  int width() const { return data_ ? data_->width : 0; }
  int height() const { return data_ ? data_->height : 0; }
  bool hasPixels() const { return data_ && !data_->rgba.empty(); }
  const std::vector<std::uint8_t>& pixels() const;

  bool operator==(const Sprite& o) const { return data_ == o.data_; }

 private:
  struct Data {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
