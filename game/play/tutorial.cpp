/*
 * Every step operation goes through step(), which compares its number with `count`: an equal one
 * completes, a later one is only remembered, an earlier one is ignored. Completing hides the tip,
 * advances `count` and starts WaitNextMessage, which shows the next tip, calls step() again for a
 * remembered step, or ends the mission. Both work on `count` and `doneAhead_`, which start()
 * resets.
 */
#include "game/play/tutorial.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/play/mission_ai.h"
#include "game/progress/preferences.h"

namespace game {

namespace {
constexpr int kTutorialLevel = 1;
constexpr int kSecondsBetweenTips = 1;
}  // namespace

void Tutorial::methods(engine::MethodTable<Tutorial>& t) {
  // A name's position in kTutorialSteps must match the number its method passes to step().
  t.add(std::string(kTutorialSteps[0]), &Tutorial::CharacterMove);
  t.add(std::string(kTutorialSteps[1]), &Tutorial::CharacterRotate);
  t.add(std::string(kTutorialSteps[2]), &Tutorial::PickUpCar);
  t.add(std::string(kTutorialSteps[3]), &Tutorial::GunAimSet);
  t.add(std::string(kTutorialSteps[4]), &Tutorial::ShootFire);
  t.add(std::string(kTutorialSteps[5]), &Tutorial::PlayerHealth);
  t.add(std::string(kTutorialSteps[6]), &Tutorial::MissionHelp);
  t.add(std::string(kTutorialSteps[7]), &Tutorial::MissionKey);
  t.add(std::string(kTutorialSteps[8]), &Tutorial::Radar);
  t.add("WaitNextMessage", &Tutorial::WaitNextMessage);
}

void Tutorial::start() {
  count = 0;
  doneAhead_ = {};
  showTip(0, true);
  if (engine::GameObject* c = closing.get()) c->setActive(false);
}

void Tutorial::CharacterMove() {
  // On every call, whether or not the step then acts.
  engine::Log::info("First Click" + std::to_string(Preferences::Instance().Level()));
  step(0);
}
void Tutorial::CharacterRotate() {
  step(1);
}
void Tutorial::PickUpCar() {
  step(2);
}
void Tutorial::GunAimSet() {
  step(3);
}
void Tutorial::ShootFire() {
  step(4);
}
void Tutorial::PlayerHealth() {
  step(5);
}
void Tutorial::MissionHelp() {
  step(6);
}
void Tutorial::MissionKey() {
  step(7);
}
void Tutorial::Radar() {
  step(8);
}

void Tutorial::step(int k) {
  if (Preferences::Instance().Level() != kTutorialLevel) return;
  // With `count` at 0, step 1 only sets doneAhead_[1]; after step 0 completes, the wait that
  // follows calls step(1), which leaves `count` at 2.
  if (k > count) {
    doneAhead_[static_cast<std::size_t>(k)] = true;  // counts when its turn comes
    return;
  }
  if (count != k) return;
  showTip(k, false);
  count = k + 1;
  if (count == kSteps)
    if (engine::GameObject* c = closing.get()) c->setActive(true);
  startRoutine(WaitNextMessage(kSecondsBetweenTips), "WaitNextMessage");
}

engine::Routine Tutorial::WaitNextMessage(int t) {
  co_await engine::WaitForSeconds{static_cast<float>(t)};
  // Tested first because `count` is then 9, one past the last index of doneAhead_.
  if (count == kSteps) {
    if (MissionAI* mission = engine::findObjectOfType<MissionAI>()) mission->MissionDone();
  } else if (doneAhead_[static_cast<std::size_t>(count)]) {
    step(count);  // already done: its tip never shows, the next one follows a second later
  } else {
    showTip(count, true);
  }
}

void Tutorial::showTip(int index, bool visible) {
  // A list shorter than nine, or an empty entry, loses only the tip; the step still counts.
  if (index < 0 || index >= static_cast<int>(tutorials.size())) return;
  if (engine::GameObject* tip = tutorials[static_cast<std::size_t>(index)].get())
    tip->setActive(visible);
}

}  // namespace game
