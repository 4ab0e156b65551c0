// The engine key for a DOM `KeyboardEvent.code` ("KeyA", "Digit1", "ArrowUp", ...), or empty for
// keys the game has no code for.
#pragma once

#include <optional>
#include <string_view>

#include "engine/input/key_code.h"

namespace web {

std::optional<engine::KeyCode> keyCodeFromDom(std::string_view code);

}  // namespace web
