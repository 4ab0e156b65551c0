// Triangle meshes of the five primitives, generated once at start-up at unit size (a 1x1x1 box, a
// 1x1 plane in XZ, a sphere, capsule and cylinder of diameter 1 and height 1 standing on Y,
// centred on the origin). Triangles wind counter-clockwise seen from outside, in the engine's
// own axes (Y up, +Z forward); the renderer accounts for its flip to the graphics API's.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  // Per face on boxes and planes (0..1 across the face), wrapped around the axis on round ones.
  glm::vec2 uv;
};

class PrimitiveMesh {
 public:
  // A capsule's hemispheres stay round only for one height-to-diameter ratio, so capsules are
  // generated per `diameterOverHeight` (clamped to 0.05..1); the other primitives ignore it.
  static PrimitiveMesh generate(Primitive primitive, float diameterOverHeight = 0.5f);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  void addBox();
  void addPlane();
  void addSphere();
  void addCapsule(float diameterOverHeight);
  void addCylinder();
  std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  // Adds the triangle wound counter-clockwise around its vertices' mean normal; drops slivers
  // of zero area (at the poles).
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
