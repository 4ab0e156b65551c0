// Systems that live above the engine (the tween kit's, for one) still belong in every Runtime, but
// the engine cannot name them. A kit registers its install function here from the file that
// defines its system (a namespace-scope constant initialised by registerKitSystem), so every
// program that uses the kit gets the system, and Runtime runs the registered installers at the
// kits' place in its install order: after physics, before audio.
#pragma once

#include <string_view>

namespace engine {

class Engine;

using SystemInstaller = void (*)(Engine&);

// Registers `install` under `name`; a second registration of a name is ignored. Returns true, so
// the call can initialise a constant at namespace scope.
bool registerKitSystem(std::string_view name, SystemInstaller install);
// Runs every registered installer, in order of name, so the order does not depend on link order.
void installKitSystems(Engine& engine);
// The Runtime's install step after physics: the kit systems (tweens), then audio.
void installKitSystemsAndAudio(Engine& engine);

}  // namespace engine
