// The follower builder: a friendly character 'F' that walks up to the player and then stays,
// bobbing as it idles and walks.
#pragma once

#include "content/level_file.h"
#include "content/play/play_context.h"

namespace content {

engine::GameObject& buildFollower(const PlayContext& play, const LevelContext& level,
                                  const Placement& at);

}  // namespace content
