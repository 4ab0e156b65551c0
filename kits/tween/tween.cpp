/*
 * Forwards tween calls to the current TweenSystem, which owns the entries; a handle carries just
 * the id. Creation without a system logs an error and returns an empty handle, whose calls do
 * nothing, so callers can chain without checking.
 */
#include "kits/tween/tween.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "kits/tween/tween_system.h"

namespace tween {

namespace {
TweenSystem* systemOrWarn() {
  TweenSystem* s = TweenSystem::current();
  if (!s) engine::Log::error("TWEEN: no tween system installed; tween dropped");
  return s;
}
}  // namespace

// An action attached after the tween has ended is discarded, not run late.
Tween& Tween::onComplete(std::function<void()> action) {
  if (TweenSystem* s = TweenSystem::current()) s->setOnComplete(id_, std::move(action));
  return *this;
}

Tween& Tween::setEase(Ease ease) {
  if (TweenSystem* s = TweenSystem::current()) s->setEase(id_, ease);
  return *this;
}

void Tween::kill() {
  if (TweenSystem* s = TweenSystem::current()) s->kill(id_);
}

bool Tween::isActive() const {
  TweenSystem* s = TweenSystem::current();
  return s && s->isActive(id_);
}

// With no owner to watch, whatever the setter captures must outlive the tween or the tween must be
// killed first. The getter runs once, during this call.
Tween to(std::function<float()> getter, std::function<void(float)> setter, float target,
         float seconds) {
  TweenSystem* s = systemOrWarn();
  return s ? s->add(std::move(getter), std::move(setter), target, seconds, nullptr) : Tween();
}

Tween to(engine::Object& owner, std::function<float()> getter, std::function<void(float)> setter,
         float target, float seconds) {
  TweenSystem* s = systemOrWarn();
  return s ? s->add(std::move(getter), std::move(setter), target, seconds, &owner) : Tween();
}

Tween value(float from, float target, float seconds, std::function<void(float)> setter) {
  TweenSystem* s = systemOrWarn();
  return s ? s->addValue(from, target, seconds, std::move(setter)) : Tween();
}

Tween fillAmount(engine::Image& image, float target, float seconds) {
  // The setter re-resolves the image: the system checks the owner before every step, but a
  // handle costs nothing and keeps the lambda honest if that ever changes.
  const engine::Ref<engine::Image> ref(image);
  // The image is also the owner, so destroying it drops the tween. Going linearly from 0.2 to 1.0
  // over 2 seconds, the fill after 0.5 seconds is 0.2 + 0.8 * 0.25 = 0.4.
  return to(
      image, [ref] { return ref ? ref->fillAmount() : 0.0f; },
      [ref](float v) {
        if (engine::Image* i = ref.get()) i->setFillAmount(v);
      },
      target, seconds);
}

}  // namespace tween
