// The coarse depth picture: a mesh is hidden only when the big boxes added cover all of it and
// lie nearer; anything partly uncovered, nearer, or reaching the eye's plane is drawn.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/occlusion.h"

namespace {

using engine::OcclusionBuffer;

glm::mat4 boxAt(glm::vec3 centre, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

struct Case {
  const char* what;
  glm::vec3 centre, size;
  bool hidden;
};

TEST(OcclusionBuffer, HidesOnlyWhatAWallCoversWhollyAndStandsBehind) {
  // The eye at the origin looking down -z (the GL view), a 90-degree view of 640x360.
  const glm::mat4 viewProj = glm::perspective(glm::radians(90.0f), 16.0f / 9.0f, 0.1f, 300.0f);
  OcclusionBuffer buffer;
  buffer.begin(viewProj, glm::vec3(0.0f), {640, 360}, 0.1f);
  // A wall 6 m ahead, 8 m wide and 4 m high, centred on the view.
  const glm::mat4 wall = boxAt({0.0f, 0.0f, -6.0f}, {8.0f, 4.0f, 0.2f});
  buffer.addBox(wall);
  const Case cases[] = {
      {"a crate behind the wall", {0.0f, 0.0f, -12.0f}, {1.0f, 1.0f, 1.0f}, true},
      {"a wide wall behind it, wholly covered", {0.0f, 0.0f, -20.0f}, {10.0f, 4.0f, 0.2f}, true},
      {"a crate in front of the wall", {0.0f, 0.0f, -3.0f}, {1.0f, 1.0f, 1.0f}, false},
      {"a crate behind it but beside its end", {9.0f, 0.0f, -12.0f}, {1.0f, 1.0f, 1.0f}, false},
      {"a crate behind it, over its top edge", {0.0f, 4.0f, -12.0f}, {1.0f, 1.0f, 1.0f}, false},
      {"a crate through the wall", {0.0f, 0.0f, -6.0f}, {1.0f, 1.0f, 1.0f}, false},
      {"a floor under the eye, reaching behind it",
       {0.0f, -1.6f, 0.0f},
       {40.0f, 0.2f, 40.0f},
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(buffer.hidden(boxAt(c.centre, c.size)), c.hidden) << c.what;
  EXPECT_FALSE(buffer.hidden(wall)) << "the wall hides itself";
}

TEST(OcclusionBuffer, AWallPassingBesideTheEyeStillHidesWhatIsBehindIt) {
  // A long wall from behind the eye to far ahead, on the left: clipped at the eye's plane, the
  // part in view still covers a crate behind it.
  const glm::mat4 viewProj = glm::perspective(glm::radians(90.0f), 16.0f / 9.0f, 0.1f, 300.0f);
  OcclusionBuffer buffer;
  buffer.begin(viewProj, glm::vec3(0.0f), {640, 360}, 0.1f);
  buffer.addBox(boxAt({-2.0f, 0.0f, -20.0f}, {0.3f, 30.0f, 60.0f}));
  EXPECT_TRUE(buffer.hidden(boxAt({-6.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f})));
  EXPECT_FALSE(buffer.hidden(boxAt({2.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}))) << "on the right";
  // From inside a box its faces all face away, as the renderer culls them: it hides nothing.
  buffer.begin(viewProj, glm::vec3(0.0f), {640, 360}, 0.1f);
  buffer.addBox(boxAt({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
  EXPECT_FALSE(buffer.hidden(boxAt({0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}))) << "from inside";
  // With nothing added, nothing is hidden.
  buffer.begin(viewProj, glm::vec3(0.0f), {640, 360}, 0.1f);
  EXPECT_FALSE(buffer.hidden(boxAt({-6.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f})));
}

}  // namespace
