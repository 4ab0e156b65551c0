/*
 * Holds the splash screen with a routine: start() begins the wait, and the main menu loads when it
 * ends.
 */
#include "game/frontend/splash_scene.h"

#include "engine/core/scene_manager.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/scene_names.h"

namespace game {

void SplashScene::methods(engine::MethodTable<SplashScene>& t) {
  t.add("lateStart", &SplashScene::lateStart);
}

void SplashScene::start() {
  LevelSelection::startDialog();
  // The name matches the entry in methods().
  startRoutine(lateStart(), "lateStart");
}

engine::Routine SplashScene::lateStart() {
  co_await engine::WaitForSeconds{kSplashSeconds};
  engine::SceneManager::load(kMainMenuScene);
}

}  // namespace game
