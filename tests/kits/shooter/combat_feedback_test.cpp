// What the player hears and sees of a fight: the arcs round the crosshair point where each hurt
// came from and fade; every shot kicks the view, which comes back by itself; and the events of a
// fight (hurt, hit, kill, reload, a trigger on an empty magazine, footsteps) play their sounds,
// heard through the silent back end's record of plays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/shooter_hud.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

engine::AudioClipPtr clip(const char* name) {
  return std::make_shared<const engine::AudioClip>(
      engine::AudioClip::synthesized(name, 0.1f, engine::AudioClip::Synth{}));
}

class CombatFeedbackTest : public ::testing::Test {
 protected:
  CombatFeedbackTest() { engine::installAudio(world.engine()); }

  engine::SilentBackend& backend() {
    return dynamic_cast<engine::SilentBackend&>(engine::AudioSystem::current()->backend());
  }

  // The player, facing `yaw`, and a HUD with every arc's dots; `extra` adds to the scene.
  void build(float yaw = 0.0f, const std::function<void()>& extra = {}) {
    world.scene([&] {
      if (extra) extra();
      player = ShooterWorld::player({0, 0, 0}, yaw);
      using namespace engine::ui::layout;
      engine::GameObject& ui = canvas("Hud");
      hud = &ui.addComponent<shooter::ShooterHud>();
      hud->player = player.character;
      hud->shooting = player.shooting;
      for (auto& arc : hud->damageArcs)
        for (auto& dot : arc)
          dot = image(ui, "Dot", Anchor::Center, {0, 0}, {10, 10}, glm::vec4(1))
                    .getComponent<engine::Image>();
    });
    world.frame();
  }

  // Where arc `i`'s middle dot stands from the centre of the screen.
  glm::vec2 middleDot(std::size_t i) const {
    const engine::Image* dot = hud->damageArcs[i][shooter::ShooterHud::kArcDots / 2].get();
    return dot->getComponent<engine::RectTransform>()->anchoredPosition();
  }

  ShooterWorld world;
  ShooterWorld::Player player;
  shooter::ShooterHud* hud = nullptr;
};

TEST_F(CombatFeedbackTest, TheDamageArcPointsAtTheShooterAgainstTheView) {
  struct Case {
    const char* name;
    float yaw;          // the player's heading
    glm::vec3 shooter;  // where the harm came from
    float bearing;      // degrees clockwise from ahead
  };
  for (const Case& c :
       {Case{"on the right", 0, {8, 1, 0}, 90}, Case{"on the left", 0, {-8, 1, 0}, -90},
        Case{"behind", 0, {0, 1, -8}, 180}, Case{"ahead", 0, {0, 1, 8}, 0},
        Case{"turned right, the shooter on +X is ahead", 90, {8, 1, 0}, 0},
        Case{"turned right, the shooter on +Z is left", 90, {0, 1, 8}, -90}}) {
    SCOPED_TRACE(c.name);
    build(c.yaw);
    ASSERT_TRUE(shooter::Damage::apply(*player.object, 5.0f, c.shooter));
    world.frame();
    EXPECT_NEAR(std::abs(std::remainder(hud->damageArcBearing(0) - c.bearing, 360.0f)), 0.0f, 0.5f);
    EXPECT_GT(hud->damageArcAlpha(0), 0.5f);
    const glm::vec2 at = middleDot(0);
    const float r = hud->damageArcRadius;
    EXPECT_NEAR(at.x, r * std::sin(glm::radians(c.bearing)), 1.0f);
    EXPECT_NEAR(at.y, r * std::cos(glm::radians(c.bearing)), 1.0f);
    EXPECT_FALSE(hud->damageArcs[1][0]->enabled()) << "one hurt, one arc";
  }
}

TEST_F(CombatFeedbackTest, ArcsTurnWithTheViewFadeAndStayBounded) {
  build();
  shooter::Damage::apply(*player.object, 1.0f, glm::vec3(8, 1, 0));
  world.frame();
  ASSERT_NEAR(hud->damageArcBearing(0), 90.0f, 0.5f);
  player.character->setLook(90.0f, 0.0f);  // turning to face the shooter
  world.frame();
  EXPECT_NEAR(hud->damageArcBearing(0), 0.0f, 0.5f);
  const float fresh = hud->damageArcAlpha(0);
  world.seconds(0.5);
  EXPECT_LT(hud->damageArcAlpha(0), fresh * 0.6f) << "fading";
  world.seconds(0.6);
  EXPECT_EQ(hud->damageArcAlpha(0), 0.0f);
  EXPECT_FALSE(hud->damageArcs[0][0]->enabled());

  // Six shooters at once: as many arcs as there are, the newest ones; one shooter twice: one arc.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(60.0f * static_cast<float>(i));
    shooter::Damage::apply(*player.object, 1.0f, glm::vec3(10 * std::sin(a), 1, 10 * std::cos(a)));
  }
  shooter::Damage::apply(
      *player.object, 1.0f,
      glm::vec3(10 * std::sin(glm::radians(300.0f)), 1.5f, 10 * std::cos(glm::radians(300.0f))));
  world.frame();
  int shown = 0;
  for (std::size_t i = 0; i < shooter::ShooterHud::kDamageArcs; ++i)
    if (hud->damageArcAlpha(i) > 0.0f) ++shown;
  EXPECT_EQ(shown, static_cast<int>(shooter::ShooterHud::kDamageArcs));
  // Harm with no known source (a test driver, a script) flashes the screen but draws no arc.
  world.seconds(1.1);
  shooter::Damage::apply(*player.object, 1.0f);
  world.frame();
  for (std::size_t i = 0; i < shooter::ShooterHud::kDamageArcs; ++i)
    EXPECT_EQ(hud->damageArcAlpha(i), 0.0f);
}

TEST_F(CombatFeedbackTest, EveryShotKicksTheViewWhichComesBackSmoothly) {
  build();
  shooter::Weapon& pistol = *player.pistol;
  pistol.recoilUp = 2.0f;
  pistol.recoilSide = 0.6f;
  const engine::GameObject& view = *player.character->view;
  const auto viewPitch = [&] {
    const glm::vec3 f = view.transform().forward();
    return glm::degrees(std::asin(f.y));
  };
  ASSERT_NEAR(viewPitch(), 0.0f, 1e-3f);
  world.tapKey(KeyCode::F);
  ASSERT_EQ(player.shooting->shotsFired(), 1);
  const glm::vec2 kick = player.character->recoil();
  EXPECT_GT(kick.x, 1.0f) << "thrown up";
  EXPECT_LE(std::abs(kick.y), 0.6f) << "and a little aside";
  EXPECT_GT(viewPitch(), 1.0f) << "the view shows the kick";
  EXPECT_EQ(player.character->pitch(), 0.0f) << "the aim itself stays where the player held it";
  // It comes back a little every frame, never jumping, and is gone within half a second.
  float last = player.character->recoil().x;
  for (int i = 0; i < 30; ++i) {
    world.frame();
    const float now = player.character->recoil().x;
    EXPECT_LE(now, last);
    EXPECT_GT(now, last * 0.7f - 0.011f);
    last = now;
  }
  EXPECT_NEAR(viewPitch(), 0.0f, 0.05f);

  // The same seed kicks the same way: the side of each kick is the hands' own sequence.
  const auto sides = [&] {
    build();
    player.pistol->recoilSide = 1.0f;
    std::string out;
    for (int i = 0; i < 6; ++i) {
      const float before = player.character->recoil().y;
      player.shooting->fireOnce();
      out += player.character->recoil().y > before ? 'R' : 'L';
      world.seconds(0.3);
    }
    return out;
  };
  const std::string first = sides();
  EXPECT_EQ(sides(), first);
  EXPECT_NE(first.find('R'), std::string::npos) << first;
  EXPECT_NE(first.find('L'), std::string::npos) << first;
}

TEST_F(CombatFeedbackTest, TheEventsOfAFightPlayTheirSounds) {
  shooter::EnemyHealth* target = nullptr;
  build(0.0f, [&] { target = &ShooterWorld::target({0, 0, 10}); });
  target->hitPoints = 50.0f;  // two pistol rounds
  player.character->hurtClip = clip("hurt");
  player.character->footstepClip = clip("step");
  player.shooting->hitClip = clip("hit");
  player.shooting->killClip = clip("kill");
  player.shooting->emptyClip = clip("empty");
  player.pistol->reloadClip = clip("reload");
  engine::SilentBackend& heard = backend();

  // Hurt: once for a burst of hits, again once the gap has passed.
  shooter::Damage::apply(*player.object, 5.0f, glm::vec3(5, 1, 0));
  shooter::Damage::apply(*player.object, 5.0f, glm::vec3(-5, 1, 0));
  EXPECT_EQ(heard.timesPlayed("hurt"), 1);
  world.seconds(0.4);
  shooter::Damage::apply(*player.object, 5.0f);
  EXPECT_EQ(heard.timesPlayed("hurt"), 2);

  // A hit, then the kill in its place.
  world.tapKey(KeyCode::F);
  EXPECT_EQ(heard.timesPlayed("hit"), 1);
  world.seconds(0.3);
  world.tapKey(KeyCode::F);
  ASSERT_TRUE(target->isDead());
  EXPECT_EQ(heard.timesPlayed("kill"), 1);
  EXPECT_EQ(heard.timesPlayed("hit"), 1) << "a kill sounds as a kill alone";

  // The last round reloads by itself, with its sound; the trigger pulled meanwhile clicks.
  world.seconds(0.3);
  player.pistol->ammoInMagazine = 1;
  world.tapKey(KeyCode::F);
  EXPECT_EQ(heard.timesPlayed("reload"), 1);
  EXPECT_EQ(heard.timesPlayed("empty"), 0);
  world.tapKey(KeyCode::F);
  EXPECT_EQ(heard.timesPlayed("empty"), 1);
  EXPECT_EQ(heard.timesPlayed("reload"), 1) << "one reload, one sound";
}

TEST_F(CombatFeedbackTest, FootstepsFollowThePaceAndStopWhenStandingStill) {
  build(180.0f);  // an open floor ahead
  player.character->footstepClip = clip("step");
  engine::SilentBackend& heard = backend();
  const auto stepsOver = [&](double seconds) {
    const int before = heard.timesPlayed("step");
    world.seconds(seconds);
    return heard.timesPlayed("step") - before;
  };
  EXPECT_EQ(stepsOver(1.0), 0) << "standing";
  world.key(KeyCode::W, true);
  const int walking = stepsOver(2.0);
  EXPECT_GE(walking, 4);
  EXPECT_LE(walking, 6);
  world.key(KeyCode::LeftShift, true);
  world.frame();
  const int running = stepsOver(2.0);
  EXPECT_GT(running, walking) << "a faster pace";
  world.key(KeyCode::LeftShift, false);
  world.key(KeyCode::W, false);
  world.seconds(0.2);
  world.tapKey(KeyCode::C);
  ASSERT_TRUE(player.character->crouching());
  EXPECT_EQ(stepsOver(1.0), 0) << "crouched still";
  world.key(KeyCode::Space, true);
  world.tapKey(KeyCode::C);  // up again, then a jump on the spot
  world.frame();
  world.key(KeyCode::Space, false);
  EXPECT_EQ(stepsOver(0.6), 0) << "in the air and landing on the spot";
}

}  // namespace
