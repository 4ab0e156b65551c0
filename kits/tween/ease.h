// Easing curves: map a tween's progress 0..1 to the share of the way covered. Every curve maps 0
// to 0 and 1 to 1, so a tween still ends exactly on its target.
#pragma once

#include <cstdint>

namespace tween {

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad };

float applyEase(Ease ease, float t);

}  // namespace tween
