// Loading: the progress-bar loader. Loads `sceneToLoad` in the background while the bar follows
// the load's progress (sampled about every 1.5 s), then fills up over `timeToLoad` seconds and
// lets the loaded scene take over. The percentage label follows the bar every frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Loading : public engine::Component {
  VM_COMPONENT(Loading)
 public:
  // How long the bar takes to reach each sampled progress, and the pause before the next sample.
  static constexpr float kSampleTweenSeconds = 1.0f;
  static constexpr float kSamplePauseSeconds = 0.5f;
  // The background load reports this once the scene is built and only its activation waits.
  static constexpr float kLoadedProgress = 0.9f;

  static void methods(engine::MethodTable<Loading>& t);

  std::string sceneToLoad = "GamePlay";
  engine::Ref<engine::Image> fillImag;  // fill amount 0 (empty) to 1 (full)
  float amount = 0.0f;                  // the percentage shown: fill amount x 100
  engine::Ref<engine::Text> testText;
  float timeToLoad = 1.0f;  // seconds from the current fill to full once the scene is ready

  void start() override;
  void update() override;
  void _Loading();

 private:
  void fillTo(float target, float seconds, void (*then)(Loading&));
  void activate();

  engine::Ref<engine::AsyncOperation> async;
};

}  // namespace game
