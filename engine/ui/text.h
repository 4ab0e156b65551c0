// A text label. Not a raycast target by default: a caption over a button must not swallow its
// taps (turn it on for a label that should block).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

class Text final : public Graphic {
  VM_COMPONENT(Text)
 public:
  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  // Reuses the buffer: a label set every frame to a text of similar length allocates nothing.
  void setText(std::string_view text);
  int fontSize() const { return fontSize_; }
  void setFontSize(int pixels) { fontSize_ = pixels > 0 ? pixels : 1; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a) { alignment_ = a; }

 private:
  std::string text_;
  int fontSize_ = 24;
  TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
