/*
 * Ties each scene name to the function that builds it, then gives the engine the order of the
 * scenes. Builders are only handed over here, to be run by the engine later.
 */
#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "content/level_selection_scene.h"
#include "content/loading_scene.h"
#include "content/main_menu_scene.h"
#include "content/splash_scene.h"
#include "engine/core/engine.h"
#include "game/frontend/scene_names.h"

namespace content {

void registerScenes(engine::Engine& engine, const ContentSettings& settings) {
  engine.registerScene(std::string(kSplashScene), buildSplashScene);
  engine.registerScene(std::string(game::kMainMenuScene), buildMainMenuScene);
  // The folder is copied into the lambda, so the builder doesn't depend on `settings` outliving
  // this call.
  engine.registerScene(std::string(game::kLevelSelectionScene),
                       [dir = settings.levelsDir] { buildLevelSelectionScene(dir); });
  engine.registerScene(std::string(game::kLoadingScene), buildLoadingScene);
  engine.registerSteppedScene(std::string(kGamePlayScene),
                              [dir = settings.levelsDir] { return gamePlaySceneSteps(dir); });
  // A new scene needs both a registration above and an entry in sceneNames().
  engine.setBuildList(sceneNames());
}

std::vector<std::string> sceneNames() {
  // The splash scene first: the game starts there.
  return {std::string(kSplashScene), std::string(game::kMainMenuScene),
          std::string(game::kLevelSelectionScene), std::string(game::kLoadingScene),
          std::string(kGamePlayScene)};
}

}  // namespace content
