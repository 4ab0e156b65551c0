#include "content/play/prop_builder.h"

#include "content/play/level_dress.h"
#include "content/play/shapes.h"
#include "game/play/camera_rotator.h"

namespace content {

namespace {
constexpr float kDecorationHeight = 1.0f;
constexpr float kPlinthHeight = 1.0f;
constexpr float kShowpieceTurn = 30.0f;  // degrees per second while nobody swipes
constexpr glm::vec4 kCrateColour{0.62f, 0.58f, 0.52f, 1.0f};  // a tint on the wood
constexpr glm::vec4 kDecorationColour{0.30f, 0.45f, 0.28f, 1.0f};
constexpr glm::vec4 kPlinthColour{0.45f, 0.45f, 0.48f, 1.0f};
constexpr glm::vec4 kShowpieceColour{0.85f, 0.65f, 0.20f, 1.0f};
}  // namespace

engine::GameObject& buildCrate(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  engine::GameObject& crate = place(*level.root, "Crate", at.position);
  solidProp(crate, {cell * 0.8f, 1.1f, cell * 0.8f}, kCrateColour);
  setMaterial(crate, "crate");
  return crate;
}

engine::GameObject& buildDecoration(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  // Below the line from anyone's eyes to a target's chest: a decoration blocks the way, not the
  // sight, as the level format promises (a sniper level's soldiers stay in sight of the spawn).
  engine::GameObject& decoration = place(*level.root, "Decoration", at.position);
  solidProp(decoration, {cell * 0.5f, kDecorationHeight, cell * 0.5f}, kDecorationColour);
  setMaterial(decoration, "grass");
  return decoration;
}

engine::GameObject& buildRotatingDisplay(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  engine::GameObject& display = place(*level.root, "RotatingDisplay", at.position);
  const glm::vec3 plinth{cell * 0.5f, kPlinthHeight, cell * 0.5f};
  auto& box = display.addComponent<engine::BoxCollider>();
  box.size = plinth;
  box.center = {0.0f, plinth.y * 0.5f, 0.0f};
  addMesh(display, engine::Primitive::Box, plinth, box.center, kPlinthColour);
  engine::GameObject& piece = engine::GameObject::create("Showpiece", &display);
  piece.transform().setLocalPosition({0.0f, kPlinthHeight + 0.4f, 0.0f});
  addMesh(piece, engine::Primitive::Box, {0.25f, 0.25f, 0.9f}, glm::vec3(0.0f), kShowpieceColour);
  piece.addComponent<game::CameraRotator>().speedRotator = kShowpieceTurn;
  return display;
}

}  // namespace content
