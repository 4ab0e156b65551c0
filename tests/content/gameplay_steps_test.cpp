// The play scene as a background load builds it, one step a frame, is the scene a load at once
// builds: the same objects, in the same order, switched on and off alike.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gameplay_scene.h"
#include "engine/core/engine.h"
#include "tests/support/game_world.h"

namespace {

std::vector<std::string> describe(engine::Engine& e) {
  std::vector<std::string> out;
  e.forEachObject([&](engine::GameObject& g) {
    out.push_back(g.path() + (g.activeInHierarchy() ? " on" : " off") + " " +
                  std::to_string(g.components().size()));
  });
  return out;
}

TEST(GamePlaySteps, ABackgroundLoadBuildsTheSameSceneAsALoadAtOnce) {
  std::vector<std::string> atOnce;
  {
    testing_support::GameWorld world;
    world.engine().registerScene("Blank", [] {});
    world.engine().loadNow("Blank");
    world.engine().loadNow(content::kGamePlayScene);
    atOnce = describe(world.engine());
  }
  testing_support::GameWorld world;
  world.engine().registerScene("Blank", [] {});
  world.engine().loadNow("Blank");
  engine::Ref<engine::AsyncOperation> op = world.engine().requestLoadAsync(content::kGamePlayScene);
  ASSERT_TRUE(op);
  int frames = 0;
  while (world.engine().activeSceneName() != content::kGamePlayScene && frames < 600) {
    world.frame();
    ++frames;
  }
  ASSERT_EQ(world.engine().activeSceneName(), content::kGamePlayScene);
  EXPECT_GE(frames, 3);  // at least one frame a step: shared parts, the level, the wiring
  EXPECT_EQ(describe(world.engine()), atOnce);
}

}  // namespace
