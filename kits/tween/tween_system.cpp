#include "kits/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace tween {

TweenSystem* TweenSystem::current() {
  engine::Engine* e = engine::Engine::currentOrNull();
  return e ? e->system<TweenSystem>() : nullptr;
}

Tween TweenSystem::add(std::function<float()> getter, std::function<void(float)> setter,
                       float target, float seconds, engine::Object* owner) {
  auto e = std::make_unique<Entry>();
  e->from = getter ? getter() : target;
  e->target = target;
  e->setter = std::move(setter);
  if (owner) {
    e->owner = engine::Ref<engine::Object>(owner);
    e->owned = true;
  }
  return start(std::move(e), seconds);
}

Tween TweenSystem::addValue(float from, float target, float seconds,
                            std::function<void(float)> setter) {
  auto e = std::make_unique<Entry>();
  e->from = from;
  e->target = target;
  e->setter = std::move(setter);
  return start(std::move(e), seconds);
}

Tween TweenSystem::start(std::unique_ptr<Entry> e, float seconds) {
  e->id = nextId_++;
  // Negative or not-a-number lengths count as 0: the tween lands on its target at its first step.
  e->duration = seconds > 0.0f ? seconds : 0.0f;
  e->startFrame = engine::Engine::current().time().frameCount;
  const std::uint64_t id = e->id;
  tweens_.push_back(std::move(e));
  return Tween(id);
}

TweenSystem::Entry* TweenSystem::find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& e : tweens_)
    if (e->id == id) return e->dead ? nullptr : e.get();
  return nullptr;
}

bool TweenSystem::isActive(std::uint64_t id) const {
  return find(id) != nullptr;
}

void TweenSystem::setOnComplete(std::uint64_t id, std::function<void()> action) {
  if (Entry* e = find(id)) e->action = std::move(action);
}

void TweenSystem::setEase(std::uint64_t id, Ease ease) {
  if (Entry* e = find(id)) e->ease = ease;
}

void TweenSystem::kill(std::uint64_t id) {
  if (Entry* e = find(id)) e->dead = true;
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return !e->dead; }));
}

void TweenSystem::onLateUpdate(engine::Engine& engine) {
  const engine::TimeState& time = engine.time();
  // Tweens made by actions during the pass are appended and wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry* e = tweens_[i].get();
    if (e->dead) continue;
    if (e->owned && !e->owner) {
      e->dead = true;  // the target went away: drop without a word or an action
      continue;
    }
    if (time.frameCount != e->startFrame) e->elapsed += time.deltaTime;
    const bool done = !(e->elapsed < e->duration);
    // The last step writes the target itself, not an interpolation that could miss it by a bit.
    const float v =
        done ? e->target
             : e->from + (e->target - e->from) * applyEase(e->ease, e->elapsed / e->duration);
    if (e->setter) e->setter(v);
    if (!done || e->dead) continue;  // the setter may have killed it
    e->dead = true;
    // Taken out before the call, so the action runs once even if it re-enters the system.
    if (auto action = std::move(e->action)) action();
  }
  std::erase_if(tweens_, [](const auto& e) { return e->dead; });
}

void TweenSystem::onShutdown(engine::Engine&) {
  tweens_.clear();
}

TweenSystem& installTweens(engine::Engine& engine) {
  if (TweenSystem* existing = engine.system<TweenSystem>()) return *existing;
  return engine.addSystem(std::make_unique<TweenSystem>());
}

}  // namespace tween
