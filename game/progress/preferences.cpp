// Preferences: one table of field and typed key drives Load() and Save().
#include "game/progress/preferences.h"

#include "engine/store/prefs.h"

namespace game {

// A field without a row here would be neither loaded nor saved, though its setter would still call
// Save().
const std::array<Preferences::Field, 8> Preferences::kFields{{
    {&Preferences::_level, &kLevel},
    {&Preferences::_levelUnlock, &kLevelUnlock},
    {&Preferences::_score, &kScore},
    {&Preferences::_rateUs, &kRateUs},
    {&Preferences::_control, &kControl},
    {&Preferences::_SwordSelected, &kSwordSelected},
    {&Preferences::_Sword1Unlock, &kSword1Unlock},
    {&Preferences::_Sword2Unlock, &kSword2Unlock},
}};

std::optional<Preferences> Preferences::_instance;

Preferences::Preferences() {
  Load();
}

// The temporary's constructor runs Load(), so each call costs one store read per row of kFields.
Preferences& Preferences::Instance() {
  // Assigned in place, so a reference taken from an earlier call sees the reloaded values.
  _instance = Preferences();
  return *_instance;
}

void Preferences::Load() {
  for (const Field& f : kFields) this->*f.member = engine::Prefs::get(*f.key);
}

// Every row is written, not just the changed one, so a setter called on an object loaded before
// some other code wrote one of these keys puts the old value back.
void Preferences::Save() {
  for (const Field& f : kFields) engine::Prefs::set(*f.key, this->*f.member);
  engine::Prefs::save();
}

// Load() must follow the deletion: with the keys gone each field takes its absent value, such as
// level 1 and score 0. Those values are not written until a setter saves.
void Preferences::Reset() {
  engine::Prefs::deleteAll();
  engine::Prefs::save();
  Load();
}

void Preferences::setLevel(int value) {
  _level = value;
  Save();
}
void Preferences::setLevelUnlock(int value) {
  _levelUnlock = value;
  Save();
}
void Preferences::setScore(int value) {
  _score = value;
  Save();
}
void Preferences::setRateUs(int value) {
  _rateUs = value;
  Save();
}
void Preferences::setControl(int value) {
  _control = value;
  Save();
}
void Preferences::setSwordSelected(int value) {
  _SwordSelected = value;
  Save();
}
void Preferences::setSword1Unlock(int value) {
  _Sword1Unlock = value;
  Save();
}
void Preferences::setSword2Unlock(int value) {
  _Sword2Unlock = value;
  Save();
}

}  // namespace game
