// KeepAcrossScenes: the first object survives every load; a second one, and the same object when
// its scene is built again, logs and removes itself. The flag belongs to the run.
#include "game/frontend/keep_across_scenes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using testing_support::TestWorld;

std::size_t alive(TestWorld& world, const std::string& name) {
  std::size_t n = 0;
  world.engine().forEachObject([&](GameObject& go) { n += go.name() == name; });
  return n;
}

void registerScenes(TestWorld& world) {
  world.engine().registerScene("First", [] {
    GameObject::create("Keeper").addComponent<game::KeepAcrossScenes>();
    GameObject::create("Second").addComponent<game::KeepAcrossScenes>();
  });
  world.engine().registerScene("Other", [] { GameObject::create("Plain"); });
}

TEST(KeepAcrossScenesTest, OnlyTheFirstObjectSurvivesAndEveryLaterOneRemovesItself) {
  TestWorld world;
  registerScenes(world);
  world.engine().loadNow("First");  // between frames, as at start-up
  EXPECT_TRUE(game::KeepAcrossScenes::created());
  EXPECT_TRUE(world.log().contains("Dont destroy : Keeper"));
  EXPECT_TRUE(world.log().contains("Dont destroy : Second"));
  world.frame();
  EXPECT_EQ(alive(world, "Keeper"), 1u);
  EXPECT_EQ(alive(world, "Second"), 0u);

  engine::SceneManager::load("Other");
  world.frame();
  EXPECT_EQ(world.engine().activeSceneName(), "Other");
  ASSERT_EQ(alive(world, "Keeper"), 1u);
  EXPECT_EQ(GameObject::find("Keeper")->scene(), engine::kPersistentScene);

  // The same scene again, loaded in the middle of a frame: its new Keeper goes.
  world.log().clear();
  engine::SceneManager::load("First");
  world.frames(2);
  EXPECT_EQ(world.log().count("Dont destroy : Keeper"), 1);
  EXPECT_EQ(world.log().count("Dont destroy : Second"), 1);
  EXPECT_EQ(alive(world, "Keeper"), 1u);
  EXPECT_EQ(alive(world, "Second"), 0u);
  EXPECT_EQ(GameObject::find("Keeper")->scene(), engine::kPersistentScene);
}

TEST(KeepAcrossScenesTest, ANewRunStartsWithTheFlagClear) {
  {
    TestWorld first;
    registerScenes(first);
    first.engine().loadNow("First");
    ASSERT_TRUE(game::KeepAcrossScenes::created());
  }
  TestWorld second;
  EXPECT_FALSE(game::KeepAcrossScenes::created());
  registerScenes(second);
  second.engine().loadNow("First");
  second.frame();
  EXPECT_EQ(alive(second, "Keeper"), 1u);
}

}  // namespace
