#include "game/play/game_manager.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "game/ads/ads.h"
#include "game/play/level_manager.h"
#include "game/progress/preferences.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

// Ad requests follow the calling rule: the ad manager is looked up at the moment of the call and
// the call is skipped when there is none; nothing is waited for.
void requestVideo() {
  Velmora::Ads::withInstance([](Velmora::Ads& ads) { ads.ShowVideo(); });
}
void requestBanner() {
  Velmora::Ads::withInstance([](Velmora::Ads& ads) { ads.Show_FB_Banner(); });
}

}  // namespace

void GameManager::methods(engine::MethodTable<GameManager>& t) {
  t.add("LevelComplete", &GameManager::LevelComplete);
  t.add("GameOver", &GameManager::GameOver);
  t.add("btn_pause", &GameManager::btn_pause);
  t.add("btn_resume", &GameManager::btn_resume);
  t.add("btn_Next", &GameManager::btn_Next);
  t.add("btn_Replay", &GameManager::btn_Replay);
  t.add("btn_MainMenu", &GameManager::btn_MainMenu);
  t.add("btn_moreVelmora", &GameManager::btn_moreVelmora);
  t.add("SettingOn", &GameManager::SettingOn);
  t.add("SetingBack", &GameManager::SetingBack);
  t.add("CustomizationOn", &GameManager::CustomizationOn);
  t.add("CustomizationSave", &GameManager::CustomizationSave);
  t.add("SoundOn", &GameManager::SoundOn);
  t.add("SoundOff", &GameManager::SoundOff);
  t.add("ExitGame", &GameManager::ExitGame);
  t.add("waitlevelComplete", &GameManager::waitlevelComplete);
  t.add("waitGameOver", &GameManager::waitGameOver);
  t.add("lateMenuGo", &GameManager::lateMenuGo);
}

void GameManager::start() {
  instance = engine::Ref<GameManager>(this);
  engine::Time::setTimeScale(1.0f);
  engine::AudioListener::setPause(false);
  if (!levelManager) levelManager = engine::findObjectOfType<LevelManager>();
  requestBanner();
}

bool GameManager::paused() const {
  // The settings and the layout editor open from the pause panel and take its place.
  for (const auto* ref : {&pnPause, &settingPanel, &customizationPanel})
    if (const engine::GameObject* panel = ref->get(); panel && panel->activeInHierarchy())
      return true;
  return false;
}

int GameManager::numberOfLevels() const {
  const LevelManager* lm = levelManager.get();
  return lm ? lm->levelCount() : 0;
}

int GameManager::nextPlayableLevel(int level) const {
  const LevelManager* lm = levelManager.get();
  return lm ? lm->nextPlayable(level) : 0;
}

void GameManager::LevelComplete() {
  // A level already lost gets no completion panel, no unlock, no ad and no line in the log.
  if (isCompleted || isOver) return;
  isCompleted = true;
  engine::Log::info("Level Complete Velmora");
  startRoutine("waitlevelComplete");
  requestVideo();
}

void GameManager::GameOver() {
  // A completed level cannot be lost afterwards, and says nothing of it.
  if (isOver || isCompleted) return;
  isOver = true;
  engine::Log::info("Game Over Velmora");
  startRoutine("waitGameOver");
  requestVideo();
}

engine::Routine GameManager::waitlevelComplete() {
  engine::Log::info("Level Complete");
  applyUnlockRule();
  show(pnGamePlay, false);
  show(pnLevelComplete, true);
  if (!nextPlayableLevel(Preferences::Instance().Level())) {
    show(GameComp, true);
    show(levelComp, false);
    show(nextButton, false);
  }
  // Game time: an objective that freezes time right after completing keeps the audio on.
  co_await engine::WaitForSeconds{2.0f};
  engine::AudioListener::setPause(true);
}

engine::Routine GameManager::waitGameOver() {
  show(pnGameOver, true);
  show(pnGamePlay, false);
  co_return;
}

engine::Routine GameManager::lateMenuGo() {
  engine::Log::info("dsfgg");
  engine::SceneManager::load("MainMenu");
  co_return;
}

void GameManager::applyUnlockRule() {
  Preferences& p = Preferences::Instance();
  // Only the highest unlocked playable level unlocks the next playable one, and never past the
  // last: a level whose file did not load is stepped over, here and by Next.
  // Level 1 is open even when the stored unlock says less.
  const int unlocked = std::max(1, p.LevelUnlock());
  const int next = nextPlayableLevel(p.Level());
  if (p.Level() >= 1 && p.Level() <= unlocked && next > unlocked) p.setLevelUnlock(next);
}

void GameManager::btn_pause() {
  engine::Time::setTimeScale(0.0f);
  show(pnGamePlay, false);
  show(pnPause, true);
  requestVideo();
}

void GameManager::btn_resume() {
  engine::Time::setTimeScale(1.0f);
  show(pnGamePlay, true);
  show(pnPause, false);
}

void GameManager::btn_Next() {
  Preferences& p = Preferences::Instance();
  // A stored level outside 1..N (a damaged save) is not advanced: that would store another
  // number no level has.
  if (p.Level() >= 1 && p.Level() < numberOfLevels())
    if (const int next = nextPlayableLevel(p.Level())) p.setLevel(next);
  engine::SceneManager::load("LevelSelection");
}

void GameManager::btn_Replay() {
  engine::SceneManager::load("LoadingScene");
}

void GameManager::btn_MainMenu() {
  engine::Log::info("aa gya");
  engine::Time::setTimeScale(1.0f);
  startRoutine("lateMenuGo");
  requestVideo();
}

// Kept as a button target; the play scene has no more-games page of its own.
void GameManager::btn_moreVelmora() {}

// The settings open from the pause panel in its place, and BACK returns to it: one panel at a
// time, the game still paused behind them.
void GameManager::SettingOn() {
  const engine::GameObject* pause = pnPause.get();
  settingsOverPause = settingsOverPause || (pause && pause->activeSelf());
  show(pnPause, false);
  show(settingPanel, true);
}

void GameManager::SetingBack() {
  show(settingPanel, false);
  show(customizationPanel, false);
  if (settingsOverPause) show(pnPause, true);
  settingsOverPause = false;
}

void GameManager::CustomizationOn() {
  show(settingPanel, false);
  show(customizationPanel, true);
}

void GameManager::CustomizationSave() {
  show(settingPanel, true);
  show(customizationPanel, false);
}

void GameManager::SoundOn() {
  show(Music, true);
}
void GameManager::SoundOff() {
  show(Music, false);
}

void GameManager::ExitGame() {
  engine::Application::quit();
}

}  // namespace game
