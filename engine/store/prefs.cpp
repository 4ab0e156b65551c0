// The Prefs facade (typed keys) and PrefsByName (the automation's names): both forward to
// PreferenceStore::current().
#include "engine/store/prefs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace engine {
namespace {

// One warning per stretch without a store, so a per-frame writer cannot flood the log.
bool gWarnedNoStore = false;

// `op` and `key` name what was dropped, e.g. setInt and its key.
PreferenceStore* storeForWrite(std::string_view op, std::string_view key = {}) {
  PreferenceStore* store = PreferenceStore::current();
  if (store) {
    gWarnedNoStore = false;
  } else if (!gWarnedNoStore) {
    gWarnedNoStore = true;
    std::string call(op);
    call += key.empty() ? std::string("()") : "(\"" + std::string(key) + "\")";
    Log::warning("STORE: no preference store is open; dropped " + call +
                 " and any later writes until one is");
  }
  return store;
}

}  // namespace

void PrefsByName::setInt(std::string_view key, int value) {
  if (PreferenceStore* store = storeForWrite("setInt", key)) store->setInt(key, value);
}

void PrefsByName::setFloat(std::string_view key, float value) {
  if (PreferenceStore* store = storeForWrite("setFloat", key)) store->setFloat(key, value);
}

void PrefsByName::setString(std::string_view key, std::string_view value) {
  if (PreferenceStore* store = storeForWrite("setString", key)) store->setString(key, value);
}

bool Prefs::save() {
  PreferenceStore* store = storeForWrite("save");
  return store && store->save();
}

PreferenceStore::Problem Prefs::takeProblemToTell() {
  PreferenceStore* store = PreferenceStore::current();
  return store ? store->takeProblemToTell() : PreferenceStore::Problem::None;
}

void Prefs::deleteAll() {
  if (PreferenceStore* store = storeForWrite("deleteAll")) store->deleteAll();
}

}  // namespace engine
