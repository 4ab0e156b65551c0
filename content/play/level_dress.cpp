// The looks' materials and light, and the lamps of night levels.
#include "content/play/level_dress.h"

#include <algorithm>
#include <vector>

#include "content/play/shapes.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// clang-format off
constexpr LevelDress kDress[] = {
    {"day", "brick", "concrete", "concrete", {0.34f, 0.38f, 0.46f}, {1.0f, 0.96f, 0.88f}, false},
    {"dusk", "plaster", "concrete", "brick", {0.36f, 0.28f, 0.32f}, {1.0f, 0.72f, 0.50f}, false},
    {"night", "concrete", "metal", "brick", {0.22f, 0.25f, 0.36f}, {0.60f, 0.70f, 1.00f}, true},
    {"overcast", "concrete", "grass", "brick", {0.42f, 0.44f, 0.47f}, {0.90f, 0.92f, 0.95f}, false},
    {"desert", "plaster", "sand", "brick", {0.36f, 0.33f, 0.30f}, {1.0f, 0.93f, 0.80f}, false},
    {"snow", "brick", "snow", "concrete", {0.30f, 0.33f, 0.40f}, {0.95f, 0.97f, 1.0f}, false},
};
// clang-format on

constexpr float kLampSpacing = 9.0f;  // metres at least between two lamps
// The scan goes row by row from row 0, so once 48 lamps hang, the walls in later rows get none.
constexpr int kMaxLamps = 48;
constexpr float kLampHeight = 3.2f;

}  // namespace

const LevelDress& dressOf(const LevelLook& look) {
  for (const LevelDress& d : kDress)
    if (d.look == look.name) return d;
  // An unknown name falls through to the first row, so "day" must stay at the top of the table.
  return kDress[0];
}

void setMaterial(engine::GameObject& object, const char* material) {
  if (auto* r = object.getComponent<engine::MeshRenderer>()) r->texture = material;
}

// Visits the wall tiles in row order and hangs at most one lamp on each, on the first side that is
// open and far enough from the lamps already hung.
void hangLamps(engine::GameObject& root, const LevelFile& file) {
  engine::GameObject& lamps = engine::GameObject::create("Lamps", &root);
  std::vector<glm::vec3> hung;
  const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int row = 0; row < file.height; ++row)
    for (int column = 0; column < file.width; ++column) {
      if (file.tileAt(column, row) != TileKind::Wall || static_cast<int>(hung.size()) >= kMaxLamps)
        continue;
      for (const auto& s : steps) {
        const TileKind next = file.tileAt(column + s[0], row + s[1]);
        if (next == TileKind::Wall || next == TileKind::Void) continue;
        glm::vec3 at = file.worldPosition(column, row);
        // On the face of the wall towards the open cell.
        const glm::vec3 towards = file.worldPosition(column + s[0], row + s[1]) - at;
        // Half the step reaches the wall's face and 0.15 more clears it: with cell centres 2 m
        // apart, the lamp hangs 1.15 m from the wall's centre.
        at += towards * 0.5f + glm::normalize(towards) * 0.15f;
        // Measured from the open cell's floor, not the wall's, so the lamp keeps its height over
        // raised or sunken ground.
        at.y = file.floorHeight(column + s[0], row + s[1]) + kLampHeight;
        // The distance is straight through space, so a lamp on the far side of a wall counts too;
        // exactly 9 m is far enough.
        const bool near = std::any_of(hung.begin(), hung.end(), [&](glm::vec3 h) {
          return glm::distance(h, at) < kLampSpacing;
        });
        // Only this side is given up; the wall's remaining sides are still tried.
        if (near) continue;
        hung.push_back(at);
        engine::GameObject& lamp = place(lamps, "Lamp", at);
        auto& light = lamp.addComponent<engine::PointLight>();
        light.color = {1.0f, 0.78f, 0.50f};
        light.intensity = 1.1f;
        light.range = 11.0f;
        addMesh(lamp, engine::Primitive::Box, {0.35f, 0.18f, 0.35f}, glm::vec3(0.0f),
                {1.0f, 0.85f, 0.55f, 1.0f});
        // Must follow addMesh, which adds the renderer fetched here.
        auto* fixture = lamp.getComponent<engine::MeshRenderer>();
        fixture->emissive = true;
        fixture->castShadows = false;
        break;
      }
    }
}

}  // namespace content
