#include "game/frontend/loading_scene.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/ads/ads.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/scene_names.h"

namespace game {

void LoadingScene::start() {
  engine::Time::setTimeScale(1.0f);
  LevelSelection::startDialog();
  engine::SceneManager::load(kGamePlayScene);
  // Last: the load is already requested whether or not an ad manager exists.
  Velmora::Ads::withInstance([](Velmora::Ads& a) { a.ShowVideo(); });
}

}  // namespace game
