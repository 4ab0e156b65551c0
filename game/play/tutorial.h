// Tutorial: the first level's nine tips, one at a time. Each step operation hides its tip when it
// is the step reached in level 1, and one second of game time later the next tip comes up; one
// second after the last step the mission is declared done, with the closing tip up meanwhile. A
// step the player takes ahead of its turn is remembered: when its turn comes it completes at once
// (its tip never shows) and the next tip follows a second later, so a tutorial is never stuck
// asking for what was already done (the rifle picked up before its tip). In any other level the
// steps do nothing (the first tip still comes up when the scene starts: where the object exists
// is scene data). The scene binds each step to the player action its name says.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

class Tutorial : public engine::Component {
  VM_COMPONENT(Tutorial)
 public:
  static void methods(engine::MethodTable<Tutorial>& t);

  static constexpr int kSteps = 9;

  std::vector<engine::Ref<engine::GameObject>> tutorials;  // the nine tips, in step order
  int count = 0;  // the step reached; kSteps once the last step is done
  // Shown when the last step is done, until the level ends: tells the player the drill is over.
  engine::Ref<engine::GameObject> closing;

  void start() override;

  // The steps, in order; each acts only as step `count` in level 1.
  void CharacterMove();
  void CharacterRotate();
  void PickUpCar();
  void GunAimSet();
  void ShootFire();
  void PlayerHealth();
  void MissionHelp();
  void MissionKey();
  void Radar();

  // Waits t seconds of game time, then shows the tip of the step reached, or declares the
  // mission done after the last step. Two waits may be pending at once; both read `count` when
  // they end.
  engine::Routine WaitNextMessage(int t);

 private:
  void step(int k);
  void showTip(int index, bool visible);

  std::array<bool, kSteps> doneAhead_{};  // steps taken before their turn came
};

// The step operations by step number, for scene builders that bind them (name, then step).
inline constexpr std::array<std::string_view, Tutorial::kSteps> kTutorialSteps{
    "CharacterMove", "CharacterRotate", "PickUpCar",  "GunAimSet", "ShootFire",
    "PlayerHealth",  "MissionHelp",     "MissionKey", "Radar"};

}  // namespace game
