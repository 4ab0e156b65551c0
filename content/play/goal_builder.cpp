/*
 * Turns one goal cell into a visible post inside a trigger zone tied to the level's mission, which
 * must therefore be set in the context first.
 */
#include "content/play/goal_builder.h"

#include "content/play/objective_builder.h"
#include "content/play/shapes.h"

namespace content {

namespace {
constexpr float kTriggerHeight = 2.5f;
constexpr glm::vec4 kObjectiveColour{1.0f, 0.85f, 0.1f, 1.0f};
}  // namespace

engine::GameObject& buildGoal(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  engine::GameObject& goal = place(*level.root, "Goal", at.position);
  addObjectiveZone(goal, {cell, kTriggerHeight, cell}, *level.mission);
  // Raised by half its height of 3.0, the post stands on the goal's base.
  addMesh(goal, engine::Primitive::Cylinder, {0.15f, 3.0f, 0.15f}, {0.0f, 1.5f, 0.0f},
          kObjectiveColour);
  markObjective(level, goal, minimap::MarkerKind::Goal);
  return goal;
}

}  // namespace content
