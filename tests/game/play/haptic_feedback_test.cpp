// The game's vibrations: one pulse per frame in which the player took damage, one per kill, none
// while the "haptics" setting is 0; and the engine's pulse holds its values to their ranges.
#include "game/play/haptic_feedback.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/play/enemy_damage.h"
#include "game/play/player_character.h"
#include "game/progress/keys.h"
#include "tests/support/recording_haptics.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using testing_support::RecordingHaptics;

class HapticFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.loadScene("Play", [&] {
      player = &GameObject::create("Player").addComponent<game::PlayerCharacter>();
      player->hitPoints = 100.0f;
      GameObject& enemy = GameObject::create("Enemy");
      this->enemy = &enemy.addComponent<game::EnemyDamage>();
      this->enemy->hitPoints = 50.0f;
      this->enemy->Enemy = engine::Ref<GameObject>(&enemy);
    });
    world.frames(2);
  }
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
  RecordingHaptics haptics;
  game::PlayerCharacter* player = nullptr;
  game::EnemyDamage* enemy = nullptr;
};

TEST_F(HapticFeedbackTest, DamageAndKillsArePulsesWhileTheSettingIsOn) {
  EXPECT_TRUE(haptics.pulses.empty());  // nothing before anything happens
  player->applyDamage(10.0f);
  player->applyDamage(5.0f);  // two hits in one frame are one pulse
  world.frames(3);
  ASSERT_EQ(haptics.pulses.size(), 1u);
  EXPECT_FLOAT_EQ(haptics.pulses[0].strength, game::kDamagePulse.strength);
  EXPECT_FLOAT_EQ(haptics.pulses[0].seconds, game::kDamagePulse.seconds);

  enemy->applyDamage(100.0f);
  world.frames(3);  // dead for several frames, felt once
  ASSERT_EQ(haptics.pulses.size(), 2u);
  EXPECT_FLOAT_EQ(haptics.pulses[1].strength, game::kKillPulse.strength);

  engine::Prefs::set(game::kHaptics, 0);
  player->applyDamage(10.0f);
  world.frames(2);
  EXPECT_EQ(haptics.pulses.size(), 2u);
  engine::Prefs::set(game::kHaptics, 2);  // anything but 0 is on
  player->applyDamage(10.0f);
  world.frames(2);
  EXPECT_EQ(haptics.pulses.size(), 3u);
}

TEST_F(HapticFeedbackTest, APulseIsHeldToItsRangesAndNeedsADevice) {
  struct Case {
    float strength, seconds;
    bool sent;
    float sentStrength, sentSeconds;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.5f, 0.1f, true, 0.5f, 0.1f}, {4.0f, 30.0f, true, 1.0f, engine::Haptics::kMaxSeconds},
      {0.0f, 0.2f, false, 0, 0},      {0.5f, -1.0f, false, 0, 0},
      {nan, 0.2f, false, 0, 0},       {0.5f, nan, false, 0, 0},
  };
  for (const Case& c : cases) {
    haptics.pulses.clear();
    EXPECT_EQ(engine::Haptics::pulse(c.strength, c.seconds), c.sent)
        << c.strength << " " << c.seconds;
    ASSERT_EQ(haptics.pulses.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_FLOAT_EQ(haptics.pulses[0].strength, c.sentStrength);
    EXPECT_FLOAT_EQ(haptics.pulses[0].seconds, c.sentSeconds);
  }
  haptics.available = false;  // a pad without motors: refused, not an error
  EXPECT_FALSE(game::hapticCue(game::HapticCue::Damage));
  engine::Haptics::setDevice(nullptr);
  EXPECT_FALSE(engine::Haptics::pulse(1.0f, 0.2f));
}

}  // namespace
