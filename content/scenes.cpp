#include "content/scenes.h"

#include "engine/core/engine.h"

namespace content {

void registerScenes(engine::Engine& engine) {
  // Until the front end lands: one empty first scene.
  engine.registerScene("Splash", [] { engine::GameObject::create("Splash"); });
  engine.setBuildList({"Splash"});
}

}  // namespace content
