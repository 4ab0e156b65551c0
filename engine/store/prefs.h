// Prefs: the game's static access to the preference store that is current (the one the app
// opened). Without a store, reads give the absent values and writes are dropped with a warning.
//
// Reads and writes go through typed keys: a `PrefKey<T>` carries the stored name, the value type
// (int, float or std::string), the value read while the key is absent and a one-line meaning. The
// key decides the type, so reading a float from an int key, or writing one to it, does not
// compile. `PrefsByName` is the untyped way in, kept for automation scripts that name a key as
// text (`set-pref`, `expect pref`).
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store/preference_store.h"

namespace engine {

template <class T>
struct PrefKey {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>,
                "a preference holds an int, a float or a string");
  // What a read gives: strings are read as views into the store.
  using Value = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

  std::string_view name;     // the stored row's key, exactly as it is written to disk
  Value absent;              // what a read gives while the key is absent or holds another type
  std::string_view meaning;  // one line: what the value means
};

// True when `V` may be written to a key of type `T`: text for a string key, exactly the key's own
// type otherwise (no silent int/float conversion).
template <class T, class V>
concept PrefValueFor = (std::is_same_v<T, std::string> &&
                        std::is_convertible_v<const V&, std::string_view>) ||
                       (!std::is_same_v<T, std::string> &&
                        std::is_same_v<std::remove_cvref_t<V>, T>);

// By name, without a type from the key: for the automation only. Game code uses Prefs.
class PrefsByName {
 public:
  // A key that is absent or holds another type reads as `def`.
  static int getInt(std::string_view key, int def = 0) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getInt(key, def) : def;
  }
  static float getFloat(std::string_view key, float def = 0.0f) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getFloat(key, def) : def;
  }
  static std::string_view getString(std::string_view key, std::string_view def = {}) {
    const PreferenceStore* s = PreferenceStore::current();
    return s ? s->getString(key, def) : def;
  }
  static void setInt(std::string_view key, int value);
  static void setFloat(std::string_view key, float value);
  static void setString(std::string_view key, std::string_view value);
};

class Prefs {
 public:
  // Reads allocate nothing. A key that is absent or holds another type reads as its absent value.
  static int get(const PrefKey<int>& key) { return PrefsByName::getInt(key.name, key.absent); }
  static float get(const PrefKey<float>& key) {
    return PrefsByName::getFloat(key.name, key.absent);
  }
  // Points into the store (or is the absent value): valid until the key is next written,
  // deleteAll() or the store goes away. Copy it to keep it past the current step.
  static std::string_view get(const PrefKey<std::string>& key) {
    return PrefsByName::getString(key.name, key.absent);
  }

  // Writes go to memory; they reach the disk at the next save() or the store's own flush.
  template <class T, class V>
  requires PrefValueFor<T, V>
  static void set(const PrefKey<T>& key, const V& value) {
    if constexpr (std::is_same_v<T, int>)
      PrefsByName::setInt(key.name, value);
    else if constexpr (std::is_same_v<T, float>)
      PrefsByName::setFloat(key.name, value);
    else
      PrefsByName::setString(key.name, std::string_view(value));
  }

  // Hands every change to the store's save worker and returns at once; false with no store, or
  // while the disk is failing (the changes are kept and retried).
  static bool save();
  // A problem with the disk that the player has not been told about yet (once per kind); None
  // with no store or nothing new.
  static PreferenceStore::Problem takeProblemToTell();
  static void deleteAll();
};

}  // namespace engine
