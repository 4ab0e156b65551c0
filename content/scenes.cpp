#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "engine/core/engine.h"

namespace content {

void registerScenes(engine::Engine& engine) {
  // Until the front end lands: one empty first scene.
  engine.registerScene("Splash", [] { engine::GameObject::create("Splash"); });
  engine.registerScene(std::string(kGamePlayScene), buildGamePlayScene);
  engine.setBuildList({"Splash", std::string(kGamePlayScene)});
}

}  // namespace content
