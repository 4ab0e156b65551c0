// GameManager: the level controller of the play scene. It owns the panels and their button
// handlers, and decides the outcome of the level: whichever of LevelComplete() and GameOver()
// comes first wins, and each acts once per scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

class LevelManager;

class GameManager : public engine::Component {
  VM_COMPONENT(GameManager)
 public:
  static void methods(engine::MethodTable<GameManager>& t);

  engine::Ref<engine::GameObject> pnGamePlay;
  engine::Ref<engine::GameObject> pnPause;
  engine::Ref<engine::GameObject> pnLevelComplete;
  engine::Ref<engine::GameObject> levelComp;  // caption inside pnLevelComplete
  engine::Ref<engine::GameObject> GameComp;   // shown in its place after the last level
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> pnGameOver;
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::GameObject> customizationPanel;
  engine::Ref<engine::GameObject> Music;
  // Found in the scene when the scene starts if left empty.
  engine::Ref<LevelManager> levelManager;

  // The controller of the running play scene; set when the scene starts.
  static engine::Ref<GameManager> instance;

  void start() override;

  void LevelComplete();
  void GameOver();

  // Button handlers.
  void btn_pause();
  void btn_resume();
  void btn_Next();
  void btn_Replay();
  void btn_MainMenu();
  void btn_moreVelmora();
  void SettingOn();
  void SetingBack();
  void CustomizationOn();
  void CustomizationSave();
  void SoundOn();
  void SoundOff();
  void ExitGame();

  // Routines; their first step runs when they are started.
  engine::Routine waitlevelComplete();
  engine::Routine waitGameOver();
  engine::Routine lateMenuGo();

  // Whether the pause panel, or the settings or layout editor opened in its place, is up (the
  // game behind them stands still).
  bool paused() const;
  bool completed() const { return isCompleted; }
  bool over() const { return isOver; }
  // The length of the level list (0 without a LevelManager).
  int numberOfLevels() const;
  // The first level after `level` that can be played; 0 when there is none.
  int nextPlayableLevel(int level) const;

 private:
  void applyUnlockRule();

  bool isCompleted = false;
  bool isOver = false;
  // The settings were opened from the pause panel, so BACK returns to it.
  bool settingsOverPause = false;
};

}  // namespace game
