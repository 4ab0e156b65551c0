/*
 * Builds the bomb mission's objects for one level and links them to its mission and to each other.
 * buildPlantingPoint returns the point's trigger, which buildBomb switches off and hands to the
 * bomb's pickup, so the point has to be built first. The other two functions leave raw pointers in
 * the mission: to the root of the loose pieces and to the two templates. Apart from buildBomb,
 * which does not read it, they need the mission already set in the level context.
 */
#include "content/play/bomb_builder.h"

#include <string>
#include <string_view>

#include "content/play/level_dress.h"
#include "content/play/objective_builder.h"
#include "content/play/shapes.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "game/play/bomb_pickup.h"
#include "game/play/mission_ai.h"
#include "game/play/objective_trigger.h"
#include "game/play/tags.h"

namespace content {

namespace {

using engine::GameObject;

constexpr float kTriggerHeight = 2.5f;
constexpr glm::vec3 kPieceSize{0.6f, 0.6f, 0.6f};
constexpr float kBlastSize = 6.0f;
constexpr glm::vec4 kPieceColour{0.62f, 0.58f, 0.52f, 1.0f};  // a tint on the wood
constexpr glm::vec4 kObjectiveColour{1.0f, 0.85f, 0.1f, 1.0f};
constexpr glm::vec4 kBombColour{0.2f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBlastColour{1.0f, 0.55f, 0.1f, 0.9f};
constexpr std::string_view kExplosionClip = "explosion";

}  // namespace

game::ObjectiveTrigger* buildPlantingPoint(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  GameObject& point = place(*level.root, std::string(game::kBombPlacingPositionName), at.position);
  // The zone fills the whole cell while the disc drawn below covers 0.9 of it: with a cell of 2, a
  // 2 by 2 zone around a disc 1.8 across.
  addObjectiveZone(point, {cell, kTriggerHeight, cell}, *level.mission);
  // The disc is 0.05 thick and centred at 0.03, so it spans 0.005 to 0.055 and its underside stays
  // just clear of the point's base.
  addMesh(point, engine::Primitive::Cylinder, {cell * 0.9f, 0.05f, cell * 0.9f},
          {0.0f, 0.03f, 0.0f}, kObjectiveColour);
  markObjective(level, point, minimap::MarkerKind::PlantingPoint);
  return point.getComponent<game::ObjectiveTrigger>();
}

GameObject& buildBomb(const LevelContext& level, const Placement& at,
                      game::ObjectiveTrigger* plantingZone) {
  const float cell = level.file->cell;
  GameObject& bomb = place(*level.root, std::string(game::kTimeBombName), at.position);
  addBox(bomb, {cell * 0.8f, kTriggerHeight, cell * 0.8f}, true);
  addMesh(bomb, engine::Primitive::Box, {0.5f, 0.3f, 0.35f}, {0.0f, 0.15f, 0.0f}, kBombColour);
  auto& pickup = bomb.addComponent<game::BombPickup>();
  // The point takes the bomb only from a player who has it.
  if (plantingZone) {
    plantingZone->setEnabled(false);
    pickup.plantingZone = plantingZone;
  }
  return bomb;
}

// The root is made even when `pieces` is empty, so the mission's pointer is set in levels without
// loose pieces too.
GameObject& buildExplosionPieces(const LevelContext& level, const std::vector<Placement>& pieces) {
  GameObject& root = GameObject::create("explosionObjects", level.root);
  for (const Placement& p : pieces) {
    GameObject& piece = place(root, "Piece", p.position);
    solidProp(piece, kPieceSize, kPieceColour);
    setMaterial(piece, "crate");
  }
  level.mission->explosionObjects = &root;
  return root;
}

// Call once level.templates and level.mission are both set: the templates hang under the first,
// and the second is given their addresses.
void buildBombTemplates(const LevelContext& level) {
  GameObject& timeBomb = GameObject::create("timeBomb", level.templates);
  addMesh(timeBomb, engine::Primitive::Box, {0.5f, 0.3f, 0.35f}, {0.0f, 0.15f, 0.0f}, kBombColour);
  level.mission->timeBomb = &timeBomb;
  GameObject& blast = GameObject::create("explosion", level.templates);
  auto& fire = blast.addComponent<engine::MeshRenderer>();
  fire.mesh = engine::Primitive::Sphere;
  fire.size = glm::vec3(kBlastSize);
  fire.color = kBlastColour;
  fire.emissive = true;
  // The blast template stays in play (far below the level), so its source is switched on before
  // it learns to play on waking: only the copy the bomb leaves plays the bang.
  auto& bang = blast.addComponent<engine::AudioSource>();
  bang.setClip(engine::AudioClips::get(kExplosionClip));
  bang.setSpatial(true);  // heard from its side of the player's view
  bang.setPlayOnAwake(true);
  level.mission->explosion = &blast;
}

}  // namespace content
