// Pictures the UI asks for by name only (Sprite::named): drawn here at start-up as pixels, so
// no image files ship. "lock" and "lockN" (a lock with a count) are the ones the game names.
#pragma once

#include <string_view>

#include "engine/ui/sprite.h"

namespace engine {

// The picture for `name`, or an empty sprite for a name no icon answers to.
Sprite builtInIcon(std::string_view name);

}  // namespace engine
