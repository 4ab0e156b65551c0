// The goal builder: a goal 'G', a marker post with a trigger zone that reports the mission done
// when the player reaches it, under a beacon, with its icon on the radar.
#pragma once

#include "content/level_file.h"
#include "content/play/play_context.h"

namespace content {

engine::GameObject& buildGoal(const LevelContext& level, const Placement& at);

}  // namespace content
