/*
 * Answers taps on a locked level button with a sound and a shake of its badge, run as a routine
 * over several frames.
 */
#include "game/frontend/locked_level_tap.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"

namespace game {

namespace {
constexpr int kShakeFrames = 18;      // about 0.3 s at 60 frames a second
constexpr float kShakeAmplitude = 6;  // units either side
}  // namespace

void LockedLevelTap::start() {
  source_ = &gameObject().addComponent<engine::AudioSource>();
}

void LockedLevelTap::onPointerClick(const engine::PointerEventData&) {
  const auto* button = gameObject().getComponent<engine::Button>();
  if (!button || button->interactable()) return;  // an open level: the button answers itself
  if (engine::AudioSource* s = source_.get(); s && clip) {
    s->setClip(clip);
    s->play();
  }
  // The sound restarts on every tap, but a second shake would take a displaced badge as its
  // resting place.
  if (!shaking_ && badge) startRoutine(shake(), "shake");
}

engine::Routine LockedLevelTap::shake() {
  engine::GameObject* b = badge.get();
  if (!b) co_return;
  shaking_ = true;
  const glm::vec3 rest = b->transform().localPosition();
  for (int i = 1; i <= kShakeFrames; ++i) {
    // Falls from 17/18 on the first frame to 0 on the last, so the swing dies out smoothly.
    const float fade = 1.0f - static_cast<float>(i) / kShakeFrames;
    const float dx = kShakeAmplitude * fade * std::sin(static_cast<float>(i) * 1.9f);
    // Looked up again each frame, because the badge may be destroyed while the routine waits.
    if (engine::GameObject* g = badge.get())
      g->transform().setLocalPosition(rest + glm::vec3(dx, 0, 0));
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* g = badge.get()) g->transform().setLocalPosition(rest);
  shaking_ = false;
}

}  // namespace game
