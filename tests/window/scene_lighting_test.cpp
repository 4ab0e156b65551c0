// Light in a real window: on every level the sun's shadow pass runs at high quality and the floor
// behind a wall, seen from above, is darker than with shadows off; night levels hang lamps that
// light the view. The stored "graphicsQuality" 0 takes the shadow pass and the textures away.
// Fog reaches every part of a mesh past its start, also when the mesh begins near the eye.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas.h"
#include "game/play/level_manager.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/window/window_fixture.h"

namespace {

using engine::GameObject;
using testing_support::Capture;
using testing_support::WindowWorld;

struct Box {
  glm::vec3 centre, half;
};

Box boxOf(const engine::MeshRenderer& r) {
  const glm::mat4 m =
      glm::scale(glm::translate(r.transform().localToWorldMatrix(), r.offset), r.size);
  return {glm::vec3(m[3]),
          0.5f * glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                           glm::length(glm::vec3(m[2])))};
}

// Mean brightness of a 7x7 patch round a world point in the last capture.
float brightnessAt(WindowWorld& w, const Capture& c, glm::vec3 at) {
  const glm::vec4 clip = w.renderer().scene().viewProjection() * glm::vec4(at, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const int px = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(c.width));
  const int py = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(c.height));
  float sum = 0.0f;
  for (int y = py - 3; y <= py + 3; ++y)
    for (int x = px - 3; x <= px + 3; ++x) {
      const glm::vec3 p = c.pixel(std::clamp(x, 0, c.width - 1), std::clamp(y, 0, c.height - 1));
      sum += (p.r + p.g + p.b) / 3.0f;
    }
  return sum / 49.0f;
}

// Where the camera looks down at `at` from: above it, on the side away from the sun.
glm::vec3 cameraAbove(glm::vec3 at, glm::vec3 away) {
  return at + glm::vec3(0.0f, 6.0f, 0.0f) + away * 2.5f;
}

// A floor point (on the ground or a raised floor) whose ray to the sun passes through the middle
// of a wall, clear of every other block and prop and seen by the camera above it unhindered (so
// the floor itself is what the camera sees there).
bool pointInWallShadow(GameObject& root, glm::vec3 toLight, glm::vec3& found) {
  std::vector<engine::MeshRenderer*> meshes;
  root.getComponentsInChildren(meshes);
  std::vector<Box> walls;
  std::vector<std::pair<Box, float>> blocks;  // and the clearance kept from each
  Box floor{};
  for (engine::MeshRenderer* r : meshes) {
    const std::string& n = r->gameObject().name();
    if (n == "Floor") {
      floor = boxOf(*r);
      continue;
    }
    if (n == "Wall") walls.push_back(boxOf(*r));
    blocks.push_back({boxOf(*r), n == "Wall" || n == "Pillar" ? 0.3f : 1.2f});
  }
  for (const Box& wall : walls)
    // Along the wall, a metre at a time.
    for (float along = -wall.half.x + 0.5f; along < wall.half.x; along += 1.0f) {
      const glm::vec3 middle = wall.centre + glm::vec3(along, 0.0f, 0.0f);
      // Where the wall's shadow falls: on the ground, or on the raised floor it lands on (a ray
      // down from the sky meets the level's body there at the height the shadow was cast to).
      float y = 0.0f;
      glm::vec3 s{0.0f};
      bool onFloor = false;
      for (int tries = 0; tries < 3 && !onFloor; ++tries) {
        s = middle - toLight * ((middle.y - y) / toLight.y);
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(s + glm::vec3(0.0f, 40.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 60.0f,
                                      hit) ||
            !hit.gameObject || hit.gameObject->parent() != &root)
          break;
        onFloor = std::abs(hit.point.y - y) < 0.02f;
        y = hit.point.y;
      }
      // Below the wall's middle (never on top of a wall).
      if (!onFloor || y > middle.y - 0.5f) continue;
      s.y = y;
      if (std::abs(s.x - floor.centre.x) > floor.half.x - 2.0f ||
          std::abs(s.z - floor.centre.z) > floor.half.z - 2.0f)
        continue;
      bool clear = true;
      for (const auto& [block, margin] : blocks)
        if (block.centre.y + block.half.y > y + 0.02f &&
            std::abs(s.x - block.centre.x) < block.half.x + margin &&
            std::abs(s.z - block.centre.z) < block.half.z + margin)
          clear = false;
      // Nothing between the spot and the camera that will look at it (a raised floor or the
      // wall risen beside one can stand in the way).
      const glm::vec3 eye = cameraAbove(s, -glm::normalize(glm::vec3(toLight.x, 0.0f, toLight.z)));
      for (int i = 0; i < 40 && clear; ++i) {
        const glm::vec3 p = eye + (s - eye) * (float(i) / 40.0f * 0.95f);
        for (const auto& [block, margin] : blocks)
          if (glm::all(glm::lessThan(glm::abs(p - block.centre), block.half + 0.05f)))
            clear = false;
      }
      if (!clear) continue;
      found = s;
      return true;
    }
  return false;
}

// A camera above `at`, looking down at it from the side away from the sun.
void lookDownAt(GameObject& eye, glm::vec3 at, glm::vec3 away) {
  const glm::vec3 from = cameraAbove(at, away);
  const glm::vec3 d = glm::normalize(at - from);
  eye.transform().setPosition(from);
  eye.transform().setRotation(engine::Transform::fromEuler(
      {glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
}

// The play scene builds only the stored level, so each level is a load of its own.
TEST(SceneLighting, ShadowsFallOnEveryLevelAndNightLevelsHaveLamps) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  auto levelManager = [&w] {
    game::LevelManager* manager = nullptr;
    w.engine().forEachComponent([&](engine::Component& c) {
      if (auto* m = dynamic_cast<game::LevelManager*>(&c)) manager = m;
    });
    return manager;
  };
  w.load("GamePlay");
  ASSERT_NE(levelManager(), nullptr);
  const int levels = levelManager()->levelCount();
  ASSERT_GE(levels, 1);

  int nightLevels = 0;
  for (int level = 1; level <= levels; ++level) {
    game::Preferences::Instance().setLevel(level);
    w.load("GamePlay");
    game::LevelManager* manager = levelManager();
    ASSERT_NE(manager, nullptr);
    GameObject* root = manager->Levels[static_cast<std::size_t>(level - 1)].get();
    ASSERT_NE(root, nullptr);
    SCOPED_TRACE(root->name());
    ASSERT_TRUE(root->activeSelf());
    GameObject& eye = GameObject::create("TestEye");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.depth = 100;
    w.frames(1);
    // The view alone: no panel (a mission's end screen, say) in front of it.
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
      if (c) c->gameObject().setActive(false);
    GameObject* sun = root->child("Sun");
    ASSERT_NE(sun, nullptr);
    const glm::vec3 toLight = -glm::normalize(sun->transform().forward());
    glm::vec3 spot{0.0f};
    ASSERT_TRUE(pointInWallShadow(*root, toLight, spot)) << "no open floor behind a wall";
    lookDownAt(eye, spot, -glm::normalize(glm::vec3(toLight.x, 0.0f, toLight.z)));

    // Lamps off while the two qualities are compared (low quality leaves them out).
    GameObject* lamps = root->child("Lamps");
    if (lamps) lamps->setActive(false);
    w.renderer().scene().setQuality(1);
    const Capture shadowed = w.capture();
    EXPECT_GT(w.renderer().scene().shadowCastersLastFrame(), 0) << "no shadow pass";
    const float dark = brightnessAt(w, shadowed, spot);
    w.renderer().scene().setQuality(0);
    const Capture lit = w.capture();
    EXPECT_EQ(w.renderer().scene().shadowCastersLastFrame(), 0);
    const float bright = brightnessAt(w, lit, spot);
    EXPECT_LT(dark, bright * 0.92f) << "the floor behind the wall is not in shadow";
    w.renderer().scene().setQuality(1);

    // Night levels: their lamps light the view under them.
    if (lamps) lamps->setActive(true);
    if (lamps && !lamps->children().empty()) {
      ++nightLevels;
      const glm::vec3 lamp = lamps->children().front()->transform().position();
      lookDownAt(eye, {lamp.x, 0.0f, lamp.z}, {0.0f, 0.0f, 0.0f});
      w.capture();
      EXPECT_GT(w.renderer().scene().lampsLastFrame(), 0);
    }
  }
  EXPECT_GT(nightLevels, 0) << "no level hung lamps";
}

TEST(SceneLighting, TheStoredLowQualityDrawsNoShadows) {
  struct Case {
    int stored;  // -1: absent
    bool shadows;
  };
  for (const Case& c : {Case{-1, true}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.stored);
    WindowWorld w;
    VM_REQUIRE_WINDOW(w);
    if (c.stored >= 0) engine::Prefs::set(game::kGraphicsQuality, c.stored);
    w.load("GamePlay");
    w.seconds(0.3);
    w.capture();
    EXPECT_EQ(w.renderer().scene().quality(), c.shadows ? 1 : 0);
    EXPECT_EQ(w.renderer().scene().shadowCastersLastFrame() > 0, c.shadows);
    // Low quality paints the materials' mean colours and makes no texture.
    if (c.shadows)
      EXPECT_GT(w.renderer().scene().materialsMade(), 1) << "walls and floor share a material";
    else
      EXPECT_EQ(w.renderer().scene().materialsMade(), 0);
  }
}

// The renderer leaves the fog out of a mesh lying wholly nearer than its start: a strip on the
// ground from 1 m to 16 m, its middle nearer than the start (10 m), must still fade into the
// horizon's colour at its far end (past the end, 14 m), and show none of it at its near end.
TEST(SceneLighting, FogCoversTheFarEndOfAMeshThatBeginsNearTheEye) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.load("Splash");
  for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
    if (c) c->gameObject().setActive(false);
  GameObject& eye = GameObject::create("TestEye");
  auto& camera = eye.addComponent<engine::Camera>();
  camera.depth = 100;
  camera.fogStart = 10.0f;
  camera.fogEnd = 14.0f;
  camera.skyHorizon = {0.9f, 0.2f, 0.9f, 1.0f};  // a colour nothing else has
  eye.transform().setPosition({0.0f, 1.6f, 0.0f});
  eye.transform().setRotation(glm::angleAxis(glm::radians(12.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  GameObject& strip = GameObject::create("Strip");
  auto& mesh = strip.addComponent<engine::MeshRenderer>();
  mesh.size = {2.0f, 0.2f, 15.0f};
  mesh.color = {0.3f, 0.5f, 0.3f, 1.0f};
  mesh.emissive = true;  // its own colour, unlit: only the fog changes it
  strip.transform().setPosition({0.0f, 0.0f, 8.5f});
  w.frames(1);
  const Capture c = w.capture();
  const auto colourAt = [&](glm::vec3 at) {
    const glm::vec4 clip = w.renderer().scene().viewProjection() * glm::vec4(at, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return c.pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(c.width)),
                   static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(c.height)));
  };
  const glm::vec3 nearEnd = colourAt({0.0f, 0.1f, 3.0f});
  const glm::vec3 farEnd = colourAt({0.0f, 0.1f, 15.5f});
  // The ground's material darkens the strip's green, but keeps green first; the horizon's
  // magenta has red and blue first.
  EXPECT_GT(nearEnd.g, nearEnd.r + 0.05f) << "fog on the near end";
  EXPECT_GT(nearEnd.g, nearEnd.b + 0.05f) << "fog on the near end";
  EXPECT_NEAR(farEnd.r, 0.9f, 0.02f) << "no fog on the far end";
  EXPECT_NEAR(farEnd.g, 0.2f, 0.02f) << "no fog on the far end";
  EXPECT_NEAR(farEnd.b, 0.9f, 0.02f) << "no fog on the far end";
}

// When only bodies move, the shadow map is their shadows drawn over a copy of the still casters'
// own map: it must hold the very depths of a map drawn whole.
TEST(SceneLighting, ABodyMovingAloneRedrawsTheSameShadowMapAsAWholeRedraw) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.load("GamePlay");
  w.seconds(0.3);
  engine::SceneRenderer& scene = w.renderer().scene();
  // A body's part: small enough to be a moving caster.
  engine::MeshRenderer* part = nullptr;
  w.engine().forEachComponent([&](engine::Component& c) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(&c);
    if (!part && r && r->castShadows && !r->emissive && r->isActiveAndEnabled() &&
        r->gameObject().name() == "Torso")
      part = r;
  });
  ASSERT_NE(part, nullptr) << "no soldier in the level";
  w.capture();
  w.capture();
  const std::uint64_t passes = scene.shadowPasses();
  part->transform().setPosition(part->transform().position() + glm::vec3(0.6f, 0.0f, 0.4f));
  for (int frame = 0; frame < 4 && scene.shadowPasses() == passes; ++frame) w.capture();
  ASSERT_EQ(scene.shadowPasses(), passes + 1) << "the moved body redrew no map";
  std::vector<std::uint32_t> moved, whole;
  if (!scene.readShadowMap(moved)) GTEST_SKIP() << "no depth read-back here";
  // Quality off and on forgets both maps: the next pass draws every caster at once.
  scene.setQuality(0);
  scene.setQuality(1);
  w.capture();
  ASSERT_EQ(scene.shadowPasses(), passes + 2);
  ASSERT_TRUE(scene.readShadowMap(whole));
  std::size_t differing = 0;
  for (std::size_t i = 0; i < moved.size(); ++i) differing += moved[i] != whole[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
