// Leaving out the meshes hidden behind the walls changes no pixel: real levels, seen from the
// player's start and turned round, are drawn the same with and without it, and it leaves some
// out.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas.h"
#include "game/progress/keys.h"
#include "tests/window/window_fixture.h"

namespace {

using engine::GameObject;
using testing_support::Capture;
using testing_support::WindowWorld;

TEST(SceneOcclusion, HiddenMeshesLeftOutChangeNoPixel) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  int hidden = 0;
  for (int level : {1, 9, 25, 37, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine::Prefs::set(game::kLevelUnlock, level);
    engine::Prefs::set(game::kLevel, level);
    w.load("GamePlay");
    w.seconds(0.3);
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
      if (c) c->gameObject().setActive(false);
    engine::Camera* eye = engine::Camera::main();
    ASSERT_NE(eye, nullptr);
    engine::Transform& t = eye->transform();
    const glm::quat start = t.rotation();
    for (int turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE("turned " + std::to_string(turn * 90));
      t.setRotation(glm::angleAxis(glm::radians(90.0f * static_cast<float>(turn)),
                                   glm::vec3(0.0f, 1.0f, 0.0f)) *
                    start);
      w.renderer().scene().setOcclusionCulling(false);
      // A frame drawn first: the first after a turn may draw the sun's shadow map anew, which
      // the next frames then reuse.
      w.capture();
      const Capture all = w.capture();
      ASSERT_EQ(w.renderer().scene().hiddenLastFrame(), 0);
      w.renderer().scene().setOcclusionCulling(true);
      const Capture culled = w.capture();
      hidden += w.renderer().scene().hiddenLastFrame();
      ASSERT_EQ(all.rgba.size(), culled.rgba.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < all.rgba.size(); ++i) differing += all.rgba[i] != culled.rgba[i];
      EXPECT_EQ(differing, 0u);
    }
  }
  EXPECT_GT(hidden, 0) << "nothing was ever behind a wall";
}

}  // namespace
