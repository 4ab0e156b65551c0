#include "game/play/level_look.h"

#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"

namespace game {

void LevelLook::apply() const {
  if (engine::Renderer* r = engine::Renderer::active())
    r->scene().setQuality(engine::Prefs::get(kGraphicsQuality));
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  camera->skyTop = glm::vec4(skyColor, 1.0f);
  camera->skyHorizon = glm::vec4(fogColor, 1.0f);
}

// The level manager shows the played level once the scene is built, so the camera is there by
// then; start paints again for a level that was shown before its camera was made.
void LevelLook::onEnable() {
  // Marks and smoke of the level played before stay with it.
  engine::Particles::instance().clear();
  apply();
}

void LevelLook::start() {
  apply();
}

}  // namespace game
