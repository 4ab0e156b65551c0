// Tweens: animate a float (an image's fill amount, or anything behind a getter and setter) to a
// target over a time in scaled game time, then run an action once. Create one with the functions
// below and configure it through the returned handle, in the same call:
//   tween::fillAmount(bar, 1.0f, 2.0f).onComplete([this] { done(); });
// A tween takes its first step in the frame's tween phase (after lateUpdate) of the frame it was
// made in, counting time from the frame after; a zero-length tween therefore completes in that
// same tween phase, after its action has been attached. A tween bound to an object is dropped
// silently, without its action, once that object is destroyed.
#pragma once

#include <cstdint>
#include <functional>

#include "kits/tween/ease.h"

namespace engine {
class Object;
class Image;
}  // namespace engine

namespace tween {

// A handle to a running tween. It holds only an id, so it is safe to keep past the tween's end:
// a finished or killed tween's handle reads as inactive and ignores every call.
class Tween {
 public:
  Tween() = default;

  // The action run once when the tween reaches its target (never for a killed or dropped one).
  Tween& onComplete(std::function<void()> action);
  Tween& setEase(Ease ease);
  // Stops the tween where it stands; its action does not run.
  void kill();
  bool isActive() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class TweenSystem;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;  // 0: no tween
};

// Animates from getter()'s value now to `target` over `seconds`, writing through `setter`.
Tween to(std::function<float()> getter, std::function<void(float)> setter, float target,
         float seconds);
// The same, bound to `owner`: dropped silently once the owner is destroyed.
Tween to(engine::Object& owner, std::function<float()> getter, std::function<void(float)> setter,
         float target, float seconds);
// Runs a plain value from `from` to `target`, handing each step to `setter`.
Tween value(float from, float target, float seconds, std::function<void(float)> setter);
// Animates the image's fill amount from its current value to `target` (the image clamps to 0..1).
Tween fillAmount(engine::Image& image, float target, float seconds);

}  // namespace tween
