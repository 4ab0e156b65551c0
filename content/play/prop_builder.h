// The prop builder: the still things of a level, each complete: a crate 'K' (cover that blocks
// movement, not sight), a decoration 'D' (below everyone's line of sight) and a rotating display
// 'R' (a plinth with a slowly turning showpiece).
#pragma once

#include "content/level_file.h"
#include "content/play/play_context.h"

namespace content {

engine::GameObject& buildCrate(const LevelContext& level, const Placement& at);
engine::GameObject& buildDecoration(const LevelContext& level, const Placement& at);
engine::GameObject& buildRotatingDisplay(const LevelContext& level, const Placement& at);

}  // namespace content
