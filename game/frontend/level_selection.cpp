#include "game/frontend/level_selection.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frontend/scene_names.h"
#include "game/progress/preferences.h"

namespace game {
namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

// Levels 16 and 17 share the picture of level 15 as a backdrop: its cover stays up beside theirs.
bool coverShown(int cover, int selected) {
  return cover == selected || (cover == 15 && (selected == 16 || selected == 17));
}

}  // namespace

void LevelSelection::methods(engine::MethodTable<LevelSelection>& t) {
  t.add("btnSelectLevel", &LevelSelection::btnSelectLevel);
  t.add("playbutton", &LevelSelection::playbutton);
  t.add("btn_back", &LevelSelection::btn_back);
  t.add("LoadLoading", &LevelSelection::LoadLoading);
  t.add("Backtomenu", &LevelSelection::Backtomenu);
}

void LevelSelection::startDialog() {
  engine::Platform::setActivityIndicatorStyle(engine::ActivityIndicatorStyle::Large);
  engine::Platform::startActivityIndicator();
}

void LevelSelection::start() {
  srcBtnClick = &gameObject().addComponent<engine::AudioSource>();
  engine::Time::setTimeScale(1.0f);
  // Level 1 is always open: a stored unlock of 0 or below (a damaged or edited save) must not
  // leave nothing to play.
  const int unlocked = std::max(1, Preferences::Instance().LevelUnlock());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    engine::Button* button = levels[i].get();
    if (!button) continue;
    engine::GameObject* lock = button->gameObject().child("lock");
    const bool loaded = i >= playable.size() || playable[i];
    if (static_cast<int>(i) >= unlocked || !loaded) {
      button->setInteractable(false);
      // The lock child is left shown or hidden as the scene has it; only its picture changes.
      // A per-level list shorter than the buttons falls back to the common picture.
      engine::Image* image = lock ? lock->getComponent<engine::Image>() : nullptr;
      if (image) {
        const bool own = multipleLocks && i < multipleLockSprite.size();
        image->setSprite(own ? multipleLockSprite[i] : lockSprite);
      }
    } else {
      button->setInteractable(true);
      if (lock) lock->setActive(false);
    }
  }
  // The stored level is shown selected, as START would play it (after Next it is the next one);
  // a stored level that is locked or outside the list leaves the choice to the player.
  const Preferences& p = Preferences::Instance();
  if (p.Level() >= 1 && p.Level() <= p.LevelUnlock() && p.Level() <= kDisplayedLevels &&
      p.Level() <= static_cast<int>(levels.size()))
    mylevelselect = p.Level();
}

void LevelSelection::update() {
  const int n = mylevelselect;
  if (n < 1 || n > kDisplayedLevels) return;
  for (int k = 1; k <= kDisplayedLevels; ++k) show(mission[k - 1], k == n);
  for (int k = 1; k <= kDisplayedLevels; ++k) show(Cover[k - 1], coverShown(k, n));
  show(startmission, true);
}

void LevelSelection::btnSelectLevel(int levelNum) {
  mylevelselect = levelNum;
  Preferences::Instance().setLevel(levelNum);
}

void LevelSelection::playbutton() {
  if (engine::GameObject* s = startmission.get())
    if (auto* anim = s->getComponent<engine::Animation>()) anim->setEnabled(false);
  startDialog();
  startRoutine(LoadLoading(), "LoadLoading");
}

void LevelSelection::btn_back() {
  startDialog();
  startRoutine(Backtomenu(), "Backtomenu");
}

engine::Routine LevelSelection::LoadLoading() {
  co_await engine::WaitForSeconds{2.0f};
  engine::SceneManager::load(kLoadingScene);
}

engine::Routine LevelSelection::Backtomenu() {
  co_await engine::WaitForSeconds{1.0f};
  engine::SceneManager::load(kMainMenuScene);
}

}  // namespace game
