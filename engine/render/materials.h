// Surface materials of the 3D pass: small tiling textures generated in code (no image files),
// made the first time a mesh with that material is drawn, so start-up does not wait for them.
// A MeshRenderer names its material in `texture`; the renderer multiplies the texture (about 0.5
// bright on average) by twice the mesh colour, so the colour stays the tint.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Material : std::uint8_t {
  None,  // plain colour
  Concrete,
  Brick,
  Plaster,
  Crate,
  Metal,
  Sand,
  Snow,
  Grass,
  Water,
  Count
};

// The material a texture name selects (None for an empty or unknown name). The older pattern
// names still work: "bricks" is Brick, "checker", "tiles" and "grid" are Concrete, "stripes" Metal.
Material materialOf(std::string_view name);
std::string_view materialName(Material m);
// Metres one repeat of the texture covers on a face.
float materialTile(Material m);

// The texture's top level: `size` x `size` RGBA texels (size a power of two), seamless when tiled.
void generateMaterial(Material m, int size, std::vector<std::uint8_t>& rgba);

}  // namespace engine
