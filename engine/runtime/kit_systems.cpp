/*
 * Keeps a name-sorted list of install functions, filled by registerKitSystem() and run against an
 * engine on request. Registrations must come before the install call, which reads the list once.
 */
#include "engine/runtime/kit_systems.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

namespace {
struct Entry {
  std::string name;
  SystemInstaller install;
};
// Function-local, so registrations made during static initialisation of other files find it built.
std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool registerKitSystem(std::string_view name, SystemInstaller install) {
  auto& r = registry();
  const bool known =
      std::any_of(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; });
  // A null installer is dropped without taking the name, so a later registration can still use it.
  if (!known && install) {
    r.push_back(Entry{std::string(name), install});
    std::sort(r.begin(), r.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  }
  return true;
}

void installKitSystems(Engine& engine) {
  for (const Entry& e : registry()) e.install(engine);
}

void installKitSystemsAndAudio(Engine& engine) {
  installKitSystems(engine);
  installAudio(engine);
}

}  // namespace engine
