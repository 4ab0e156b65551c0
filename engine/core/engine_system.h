// A part of the engine that the frame loop calls at fixed points of every frame: input, physics,
// tweens, the store's own flushing, rendering. Systems are registered with the Engine, which owns
// them and calls them in registration order within each phase (see Engine::frame). Whoever
// assembles the engine adds them in one explicit list (the game's is app/systems.cpp); no system
// adds itself.
#pragma once

#include <string_view>

namespace engine {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // Phase 1: input events for this frame (before the main-thread queue is drained).
  virtual void onInput(Engine&) {}
  // Phase 3: once per fixed step, after every fixedUpdate() of that step (physics, triggers).
  virtual void onFixedStep(Engine&, float /*fixedDelta*/) {}
  // Phase 6: after every lateUpdate() (tweens).
  virtual void onLateUpdate(Engine&) {}
  // Phase 7: after deferred destruction and a pending scene load (store flushing).
  virtual void onEndFrame(Engine&) {}
  // Phase 8: window mode only.
  virtual void onRender(Engine&) {}
  // Right after a scene has replaced the previous one (its objects are awake, not yet started).
  virtual void onSceneLoaded(Engine&, std::string_view /*sceneName*/) {}
  // The window lost focus or the application went to the background.
  virtual void onFocusLost(Engine&) {}
  // The engine is shutting down; called once, in reverse registration order.
  virtual void onShutdown(Engine&) {}
};

}  // namespace engine
