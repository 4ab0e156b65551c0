// Prefs: the game's static access to the preference store that is current (the one the app
// opened). Without a store, reads give the defaults and writes are dropped with a warning.
#pragma once

#include <string_view>

#include "engine/store/preference_store.h"

namespace engine {

class Prefs {
 public:
  // Reads allocate nothing. A key that is absent or holds another type reads as the default.
  static int getInt(std::string_view key, int def = 0) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getInt(key, def) : def;
  }
  static float getFloat(std::string_view key, float def = 0.0f) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getFloat(key, def) : def;
  }
  // Points into the store (or is `def`): valid until the key is next written, deleteAll() or the
  // store goes away. Copy it to keep it past the current step.
  static std::string_view getString(std::string_view key, std::string_view def = {}) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getString(key, def) : def;
  }

  // Writes go to memory; they reach the disk at the next save() or the store's own flush.
  static void setInt(std::string_view key, int value);
  static void setFloat(std::string_view key, float value);
  static void setString(std::string_view key, std::string_view value);

  // Hands every change to the store's save worker and returns at once; false with no store, or
  // while the disk is failing (the changes are kept and retried).
  static bool save();
  // A problem with the disk that the player has not been told about yet (once per kind); None
  // with no store or nothing new.
  static PreferenceStore::Problem takeProblemToTell();
  static void deleteAll();
};

}  // namespace engine
