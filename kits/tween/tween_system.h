// Runs every tween once per frame in the tween phase (after lateUpdate), in scaled time: tweens
// stand still while the time scale is 0. Tweens step in the order they were made; one made by
// another's completion action waits for the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "kits/tween/tween.h"

namespace tween {

class TweenSystem final : public engine::EngineSystem {
 public:
  // The running engine's tween system, or nullptr when none is installed.
  static TweenSystem* current();

  Tween add(std::function<float()> getter, std::function<void(float)> setter, float target,
            float seconds, engine::Object* owner);
  Tween addValue(float from, float target, float seconds, std::function<void(float)> setter);

  bool isActive(std::uint64_t id) const;
  void setOnComplete(std::uint64_t id, std::function<void()> action);
  void setEase(std::uint64_t id, Ease ease);
  void kill(std::uint64_t id);
  std::size_t activeCount() const;

  void onLateUpdate(engine::Engine& engine) override;
  void onShutdown(engine::Engine& engine) override;

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::function<void(float)> setter;
    std::function<void()> action;
    float from = 0.0f;
    float target = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::uint64_t startFrame = 0;  // time counts from the frame after this one
    engine::Ref<engine::Object> owner;
    bool owned = false;  // bound to `owner`: dropped once it is gone
    bool dead = false;   // completed, killed or dropped; removed after the pass
    Ease ease = Ease::Linear;
  };
  Tween start(std::unique_ptr<Entry> entry, float seconds);
  Entry* find(std::uint64_t id) const;

  // Owned one by one so an entry stays put while actions add tweens during the pass.
  std::vector<std::unique_ptr<Entry>> tweens_;
  std::uint64_t nextId_ = 1;
};

// Installs the tween system once (later calls return the installed one).
TweenSystem& installTweens(engine::Engine& engine);

}  // namespace tween
