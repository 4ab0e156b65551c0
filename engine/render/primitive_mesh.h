// Triangle meshes of the five primitives, generated once at start-up at unit size (a 1x1x1 box, a
// 1x1 plane in XZ, a sphere, capsule and cylinder of diameter 1 and height 1 standing on Y,
// centred on the origin). Triangles wind counter-clockwise seen from outside, in the engine's
// own axes (Y up, +Z forward); the renderer accounts for its flip to the graphics API's.
//
// The round ones come in levels of detail: a limb a few pixels across needs an eighth of the
// triangles of one that fills the screen, and every triangle costs a software renderer its
// vertex shading and setup whether it covers a pixel or none.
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
  // `detail` 0 is the finest (24 segments around, 12 rings pole to pole), 1 half that, 2 a third;
  // boxes and planes are the same at every detail.
  static PrimitiveMesh generate(Primitive primitive, float diameterOverHeight = 0.5f,
                                int detail = 0);
  static constexpr int kDetails = 3;
  // The coarsest detail whose outline stays within half a pixel (or texel) of the true round
  // shape for a round radius of `radius` pixels.
  static int detailFor(float radius);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  void addBox();
  void addPlane();
  void addSphere();
  void addCapsule(float diameterOverHeight);
  void addCylinder();
  int segments_ = 24;  // around the Y axis
  int rings_ = 12;     // pole to pole on a sphere (even)
  std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  // Adds the triangle wound counter-clockwise around its vertices' mean normal; drops slivers
  // of zero area (at the poles).
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
