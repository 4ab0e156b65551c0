// The level-1 tutorial and the play scene's timed messages: the nine tips and the Tutorial that
// walks through them, each step bound to the player action it teaches; the HUD elements the
// last steps point at (health bar, mission key, radar); the start-of-level banner and the hint;
// and the queue that brings them up one at a time after the briefing (game::PromptQueue).
#pragma once

#include <functional>

namespace content {

struct GamePlayLevel;
struct GamePlayScene;

// Adds a level's tutorial (if its file has one) to the queue, for a level built later.
using LevelTutorialBuilder = std::function<void(GamePlayLevel& level)>;

// The shared parts, and the tutorial of every level built so far (`scene.levels`).
LevelTutorialBuilder buildTutorial(GamePlayScene& scene);

}  // namespace content
