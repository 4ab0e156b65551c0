// How a level's look dresses and lights it: the materials of its walls, floor and pillars, the
// light that fills the shadows and the sun's colour, and on night levels lamps on the walls.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "content/level_file.h"
#include "engine/core/game_object.h"

namespace content {

struct LevelDress {
  std::string_view look;  // a LevelLook name
  const char* wall;       // material names (engine/render/materials.h)
  const char* floor;
  const char* pillar;
  glm::vec3 ambient;
  glm::vec3 sun;
  bool lamps;
};

// The dress of a look (the day's for a name it does not know).
const LevelDress& dressOf(const LevelLook& look);

// Sets the material of the object's mesh, if it has one.
void setMaterial(engine::GameObject& object, const char* material);

// Lamps on the walls: wherever a wall faces open floor and no lamp hangs near, a small glowing
// fixture with its light a little in front of it, under a "Lamps" object of the root.
void hangLamps(engine::GameObject& root, const LevelFile& file);

}  // namespace content
