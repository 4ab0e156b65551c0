// The generated primitives: they fill the unit box their size scales, their normals are unit
// length, and every triangle faces outwards (the renderer culls the inward-facing side).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/primitive_mesh.h"

namespace {

using engine::Primitive;
using engine::PrimitiveMesh;

struct MeshCase {
  const char* name;
  Primitive primitive;
  float ratio;
  glm::vec3 extent;  // half size the vertices must reach on each axis
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, FillsTheUnitBoxWithOutwardTrianglesAtEveryDetail) {
  const MeshCase& m = GetParam();
  for (int detail = 0; detail < PrimitiveMesh::kDetails; ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    const PrimitiveMesh mesh = PrimitiveMesh::generate(m.primitive, m.ratio, detail);
    ASSERT_FALSE(mesh.indices().empty());
    ASSERT_EQ(mesh.indices().size() % 3, 0u);
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (const engine::MeshVertex& v : mesh.vertices()) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], m.extent[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(lo[axis], -m.extent[axis], 1e-4f) << "axis " << axis;
    }
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      ASSERT_LT(idx[i + 2], mesh.vertices().size());
      const glm::vec3 a = mesh.vertices()[idx[i]].position;
      const glm::vec3 b = mesh.vertices()[idx[i + 1]].position;
      const glm::vec3 c = mesh.vertices()[idx[i + 2]].position;
      const glm::vec3 face = glm::cross(b - a, c - a);
      // Every primitive is convex around its centre: outward means away from the origin.
      EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3 << " faces in";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMeshTest,
    ::testing::Values(MeshCase{"Box", Primitive::Box, 1.0f, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Sphere", Primitive::Sphere, 1.0f, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Cylinder", Primitive::Cylinder, 1.0f, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"TallCapsule", Primitive::Capsule, 0.25f, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"RoundCapsule", Primitive::Capsule, 1.0f, {0.5f, 0.5f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

// A round mesh a few pixels across gets the coarsest detail, one filling the screen the finest,
// and the detail never gets coarser as the mesh gets bigger; each coarser detail has fewer
// triangles, and its outline (the equator's vertices lie on the circle, its edges inside it)
// strays from the circle by at most half a pixel at the largest radius that picks it.
TEST(PrimitiveMesh, DetailFollowsTheRadiusOnScreen) {
  EXPECT_EQ(PrimitiveMesh::detailFor(2.0f), PrimitiveMesh::kDetails - 1);
  EXPECT_EQ(PrimitiveMesh::detailFor(300.0f), 0);
  int previous = PrimitiveMesh::kDetails - 1;
  std::size_t triangles[PrimitiveMesh::kDetails] = {};
  for (int d = 0; d < PrimitiveMesh::kDetails; ++d)
    triangles[d] = PrimitiveMesh::generate(Primitive::Capsule, 0.3f, d).indices().size();
  for (int d = 1; d < PrimitiveMesh::kDetails; ++d) EXPECT_LT(triangles[d], triangles[d - 1]);
  for (float radius = 0.5f; radius < 400.0f; radius *= 1.1f) {
    const int d = PrimitiveMesh::detailFor(radius);
    EXPECT_LE(d, previous) << radius << " px";
    previous = d;
    if (d == 0) continue;
    // The cylinder's rim: consecutive corners around it, and how far inside the circle the
    // middle of the edge between them lies, in pixels at this radius.
    const PrimitiveMesh mesh = PrimitiveMesh::generate(Primitive::Cylinder, 1.0f, d);
    std::vector<float> angles;
    for (const engine::MeshVertex& v : mesh.vertices())
      if (v.position.y == -0.5f && v.normal.y == 0.0f)
        angles.push_back(std::atan2(v.position.x, v.position.z));
    std::sort(angles.begin(), angles.end());
    ASSERT_GE(angles.size(), 6u);
    float widest = 0.0f;
    for (std::size_t i = 0; i < angles.size(); ++i) {
      const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 6.2831853f;
      widest = std::max(widest, next - angles[i]);
    }
    EXPECT_LE(radius * (1.0f - std::cos(widest * 0.5f)), 0.5f + 1e-4f) << radius << " px";
  }
}

TEST(PrimitiveMesh, APlaneIsOneUpwardQuadInXZ) {
  const PrimitiveMesh plane = PrimitiveMesh::generate(Primitive::Plane);
  EXPECT_EQ(plane.indices().size(), 6u);
  for (const engine::MeshVertex& v : plane.vertices()) {
    EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  }
  const auto& i = plane.indices();
  const glm::vec3 face =
      glm::cross(plane.vertices()[i[1]].position - plane.vertices()[i[0]].position,
                 plane.vertices()[i[2]].position - plane.vertices()[i[0]].position);
  EXPECT_GT(face.y, 0.0f);
}

// A capsule scaled to (diameter, height, diameter) has round ends: the end's curve starts one
// radius below the top.
TEST(PrimitiveMesh, CapsuleEndsStayRoundAfterScaling) {
  const float diameter = 0.6f, height = 1.8f;
  const PrimitiveMesh m = PrimitiveMesh::generate(Primitive::Capsule, diameter / height);
  float straightTop = -1.0f;  // highest vertex still at full radius
  for (const engine::MeshVertex& v : m.vertices()) {
    const float across = glm::length(glm::vec2(v.position.x, v.position.z)) * diameter;
    if (std::abs(across - diameter * 0.5f) < 1e-4f)
      straightTop = std::max(straightTop, v.position.y * height);
  }
  EXPECT_NEAR(straightTop, height * 0.5f - diameter * 0.5f, 1e-3f);
}

}  // namespace
