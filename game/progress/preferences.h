// Preferences: the eight progress keys read on every access of Instance() and all written back,
// then flushed, on every property set. The store is the only truth; an object lives for one step.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/progress/keys.h"

namespace game {

class Preferences {
 public:
  // Builds a new object from the store's current contents on every call, keeps it in `_instance`
  // and returns it. Use it at once (one read, or a read-modify-write on the same object); the next
  // call reloads the same object in place.
  static Preferences& Instance();

  void Load();
  // Writes the eight fields in table order, then flushes the store.
  void Save();
  // Deletes every key in the store (weapons, ads and layout too), flushes, then reloads.
  void Reset();

  int Level() const { return _level; }
  void setLevel(int value);
  int LevelUnlock() const { return _levelUnlock; }
  void setLevelUnlock(int value);
  int Score() const { return _score; }
  void setScore(int value);
  int RateUs() const { return _rateUs; }
  void setRateUs(int value);
  int Control() const { return _control; }
  void setControl(int value);
  int SwordSelected() const { return _SwordSelected; }
  void setSwordSelected(int value);
  int Sword1Unlock() const { return _Sword1Unlock; }
  void setSword1Unlock(int value);
  int Sword2Unlock() const { return _Sword2Unlock; }
  void setSword2Unlock(int value);

 private:
  Preferences();

  // Before loading each field holds the value its key reads as when absent.
  int _level = kLevel.absent;
  int _levelUnlock = kLevelUnlock.absent;
  int _score = kScore.absent;
  int _rateUs = kRateUs.absent;
  int _control = kControl.absent;
  int _SwordSelected = kSwordSelected.absent;
  int _Sword1Unlock = kSword1Unlock.absent;
  int _Sword2Unlock = kSword2Unlock.absent;

  // One row per field in load and save order: the table Load() and Save() walk.
  struct Field {
    int Preferences::*member;
    const Key<int>* key;
  };
  static const std::array<Field, 8> kFields;

  static std::optional<Preferences> _instance;
};

}  // namespace game
