// Generation of the primitive meshes: flat-shaded boxes and planes, smooth round bodies.
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Segments around the Y axis and rings pole to pole, by detail.
constexpr int kSegmentsAt[PrimitiveMesh::kDetails] = {24, 12, 8};
constexpr int kRingsAt[PrimitiveMesh::kDetails] = {12, 6, 4};
}  // namespace

int PrimitiveMesh::detailFor(float radius) {
  // An n-sided outline of radius r strays from the circle by r * (1 - cos(pi / n)).
  for (int d = kDetails - 1; d > 0; --d)
    if (radius * (1.0f - std::cos(kPi / static_cast<float>(kSegmentsAt[d]))) <= 0.5f) return d;
  return 0;
}

PrimitiveMesh PrimitiveMesh::generate(Primitive primitive, float diameterOverHeight, int detail) {
  PrimitiveMesh m;
  detail = std::clamp(detail, 0, kDetails - 1);
  m.segments_ = kSegmentsAt[detail];
  m.rings_ = kRingsAt[detail];
  switch (primitive) {
    case Primitive::Box:
      m.addBox();
      break;
    case Primitive::Plane:
      m.addPlane();
      break;
    case Primitive::Sphere:
      m.addSphere();
      break;
    case Primitive::Capsule:
      m.addCapsule(diameterOverHeight);
      break;
    case Primitive::Cylinder:
      m.addCylinder();
      break;
  }
  return m;
}

std::uint32_t PrimitiveMesh::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  vertices_.push_back({p, glm::normalize(n), uv});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void PrimitiveMesh::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = vertices_[a];
  const MeshVertex& vb = vertices_[b];
  const MeshVertex& vc = vertices_[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
  indices_.insert(indices_.end(), {a, b, c});
}

void PrimitiveMesh::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void PrimitiveMesh::addBox() {
  // One face per axis direction: its normal and two edge directions spanning it.
  struct Face {
    glm::vec3 n, u, v;
  };
  constexpr Face kFaces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : kFaces) {
    const glm::vec3 c = f.n * 0.5f;
    const auto a = vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
    const auto b = vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
    const auto d = vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
    const auto e = vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
    quad(a, b, d, e);
  }
}

void PrimitiveMesh::addPlane() {
  const glm::vec3 up{0, 1, 0};
  const auto a = vertex({-0.5f, 0, -0.5f}, up, {0, 0});
  const auto b = vertex({0.5f, 0, -0.5f}, up, {1, 0});
  const auto c = vertex({0.5f, 0, 0.5f}, up, {1, 1});
  const auto d = vertex({-0.5f, 0, 0.5f}, up, {0, 1});
  quad(a, b, c, d);
}

void PrimitiveMesh::addSphere() {
  addCapsule(1.0f);
}

// A capsule in the unit box: round ends of radius 0.5 across and `q * 0.5` along Y, so that after
// the renderer scales it by (diameter, height, diameter) the ends are hemispheres. Normals are
// those of the unit-box shape; the renderer's normal matrix carries them through the scale.
void PrimitiveMesh::addCapsule(float q) {
  q = std::clamp(q, 0.05f, 1.0f);
  const float capY = q * 0.5f;         // the ends' half-axis along Y
  const float straight = 0.5f - capY;  // half-length of the straight middle
  const int half = rings_ / 2;
  std::vector<std::uint32_t> previous;
  // Rings from the bottom pole (ring 0) to the top pole; the equator ring is doubled so that the
  // straight middle (zero length for a sphere, dropped as a sliver) gets its own band.
  for (int ring = 0; ring <= rings_ + 1; ++ring) {
    const bool top = ring > half;
    const int r = top ? ring - 1 : ring;
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings_) - kPi * 0.5f;
    const float across = std::cos(theta) * 0.5f;
    const float along = std::sin(theta) * capY + (top ? straight : -straight);
    std::vector<std::uint32_t> current;
    for (int s = 0; s <= segments_; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments_);
      const glm::vec3 p{across * std::sin(phi), along, across * std::cos(phi)};
      // Gradient of the ellipsoid x^2/a^2 + y^2/b^2 + z^2/a^2 at the end's own centre.
      const glm::vec3 local{p.x, std::sin(theta) * capY, p.z};
      const glm::vec3 n{local.x / 0.25f, local.y / (capY * capY), local.z / 0.25f};
      current.push_back(vertex(p, glm::length(n) > 0 ? n : glm::vec3(0, along, 0),
                               {static_cast<float>(s) / segments_, along + 0.5f}));
    }
    if (!previous.empty())
      for (int s = 0; s < segments_; ++s)
        quad(previous[s], previous[s + 1], current[s + 1], current[s]);
    previous = std::move(current);
  }
}

void PrimitiveMesh::addCylinder() {
  std::vector<std::uint32_t> bottom, top;
  for (int s = 0; s <= segments_; ++s) {
    const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments_);
    const glm::vec3 n{std::sin(phi), 0, std::cos(phi)};
    const float u = static_cast<float>(s) / segments_;
    bottom.push_back(vertex(n * 0.5f + glm::vec3(0, -0.5f, 0), n, {u, 0}));
    top.push_back(vertex(n * 0.5f + glm::vec3(0, 0.5f, 0), n, {u, 1}));
  }
  for (int s = 0; s < segments_; ++s) quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
  for (float y : {-0.5f, 0.5f}) {
    const glm::vec3 n{0, y, 0};
    const auto centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments_; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments_);
      rim.push_back(vertex({std::sin(phi) * 0.5f, y, std::cos(phi) * 0.5f}, n,
                           {0.5f + std::sin(phi) * 0.5f, 0.5f + std::cos(phi) * 0.5f}));
    }
    for (int s = 0; s < segments_; ++s) triangle(centre, rim[s], rim[s + 1]);
  }
}

}  // namespace engine
