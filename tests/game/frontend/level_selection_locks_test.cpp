// The level selection's lock pictures on a small screen of its own: one picture for every locked
// level, or each locked level's own picture, with the common one where the per-level list runs out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/frontend/level_selection.h"
#include "game/progress/preferences.h"
#include "tests/support/game_world.h"

namespace {

using engine::GameObject;
using engine::Sprite;
using testing_support::GameWorld;
using namespace engine::ui::layout;

// Five level buttons with their locks; `ownPictures` per-level pictures (fewer than the buttons
// when shorter than five).
void registerScreen(GameWorld& world, bool multipleLocks, int ownPictures) {
  world.engine().registerScene("Locks", [multipleLocks, ownPictures] {
    GameObject& root = canvas("Canvas");
    auto& screen = GameObject::create("LevelSelection").addComponent<game::LevelSelection>();
    screen.lockSprite = Sprite::named("lock");
    screen.multipleLocks = multipleLocks;
    for (int i = 1; i <= ownPictures; ++i)
      screen.multipleLockSprite.push_back(Sprite::named("lock" + std::to_string(i)));
    for (int i = 1; i <= 5; ++i) {
      GameObject& b = button(root, "level" + std::to_string(i), Anchor::TopLeft, {i * 100.0f, -100},
                             {80, 80}, std::to_string(i));
      image(b, "lock", Anchor::Stretch, {0, 0}, {0, 0}, kPanelColour);
      screen.levels.push_back(b.getComponent<engine::Button>());
    }
  });
}

std::string lockPicture(int level) {
  const GameObject* lock = GameObject::find("level" + std::to_string(level))->child("lock");
  if (!lock->activeSelf()) return "hidden";
  const Sprite& s = lock->getComponent<engine::Image>()->sprite();
  return s ? s.name() : "none";
}

TEST(LevelSelectionLocksTest, OnePictureForEveryLockedLevel) {
  GameWorld world;
  game::Preferences::Instance().setLevelUnlock(2);
  registerScreen(world, false, 5);
  world.startAt("Locks");
  EXPECT_EQ(lockPicture(1), "hidden");
  EXPECT_EQ(lockPicture(2), "hidden");
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(lockPicture(k), "lock") << k;
}

TEST(LevelSelectionLocksTest, EachLockedLevelGetsItsOwnPicture) {
  GameWorld world;
  game::Preferences::Instance().setLevelUnlock(2);
  registerScreen(world, true, 5);
  world.startAt("Locks");
  EXPECT_EQ(lockPicture(2), "hidden");
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(lockPicture(k), "lock" + std::to_string(k)) << k;
}

TEST(LevelSelectionLocksTest, APerLevelListShorterThanTheButtonsFallsBackToTheCommonPicture) {
  GameWorld world;
  registerScreen(world, true, 3);
  world.startAt("Locks");
  EXPECT_EQ(lockPicture(3), "lock3");
  EXPECT_EQ(lockPicture(4), "lock");
  EXPECT_EQ(lockPicture(5), "lock");
}

}  // namespace
