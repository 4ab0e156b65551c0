// A coloured rectangle or a sprite tinted by the colour, drawn filled up to fillAmount (a
// progress bar): the part drawn runs from fillOrigin along fillMethod.
#pragma once

#include <cstdint>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

// Where the fill starts. Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the edge
// the sweep starts from (Bottom, Right, Top, Left), clockwise.
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

class Image final : public Graphic {
  VM_COMPONENT(Image)
 public:
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; not-a-number counts as 0.
  void setFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin o) { fillOrigin_ = o; }

 private:
  Sprite sprite_;
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
};

}  // namespace engine
