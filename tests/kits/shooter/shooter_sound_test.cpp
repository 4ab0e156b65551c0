// Sounds of the shooter kit, heard through the sources' play state (the silent back end keeps
// it): each shot restarts the weapon's shot clip, a weapon without one stays silent, a grenade's
// blast copy plays its explosion, and a blast copy stays until its sound has been heard out.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/effect.h"
#include "kits/shooter/grenade.h"
#include "tests/support/shooter_world.h"

using engine::GameObject;
using testing_support::ShooterWorld;

namespace {

engine::AudioClipPtr clip(const char* name, float seconds) {
  return std::make_shared<const engine::AudioClip>(
      engine::AudioClip::synthesized(name, seconds, engine::AudioClip::Synth{}));
}

class ShooterSoundTest : public ::testing::Test {
 protected:
  ShooterSoundTest() { engine::installAudio(world.engine()); }
  ShooterWorld world;
};

TEST_F(ShooterSoundTest, EveryShotPlaysTheWeaponsClipAndAnUnsetClipStaysSilent) {
  ShooterWorld::Player p;
  world.scene([&] { p = ShooterWorld::player({0, 0, 0}); });
  world.frame();
  shooter::Weapon& pistol = *p.pistol;

  ASSERT_EQ(p.shooting->fireOnce(), shooter::FireResult::Fired);
  EXPECT_EQ(pistol.getComponent<engine::AudioSource>(), nullptr) << "no clip, no source";

  pistol.shotClip = clip("bang", 0.5f);
  world.seconds(0.3);  // past the cooling time of 4 shots a second
  ASSERT_EQ(p.shooting->fireOnce(), shooter::FireResult::Fired);
  const auto* source = pistol.getComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), pistol.shotClip);

  // The next shot starts the sound again from its beginning.
  world.seconds(0.3);
  EXPECT_GT(source->time(), 0.2f);
  ASSERT_EQ(p.shooting->fireOnce(), shooter::FireResult::Fired);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.05f);

  // A trigger pulled too soon plays nothing.
  world.seconds(0.6);
  ASSERT_FALSE(source->isPlaying());
  pistol.ammoInMagazine = 0;
  EXPECT_EQ(p.shooting->fireOnce(), shooter::FireResult::Empty);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ShooterSoundTest, AGrenadeBlastPlaysTheExplosionAndStaysUntilItIsHeardOut) {
  shooter::Grenade* grenade = nullptr;
  GameObject* blastTemplate = nullptr;
  world.scene([&] {
    GameObject& blast = GameObject::create("Blast");
    blast.addComponent<engine::MeshRenderer>();
    auto& effect = blast.addComponent<shooter::Effect>();
    effect.seconds = 0.5f;
    blast.setActive(false);
    blastTemplate = &blast;
    GameObject& g = GameObject::create("Grenade");
    g.transform().setPosition({0, 0.1f, 0});
    grenade = &g.addComponent<shooter::Grenade>();
    grenade->explosion = &blast;
    grenade->explosionClip = clip("boom", 1.5f);
  });
  world.frame();
  grenade->Explode();

  GameObject* copy = nullptr;
  world.engine().forEachObject([&](GameObject& g) {
    if (g.name() == "Blast" && &g != blastTemplate) copy = &g;
  });
  ASSERT_NE(copy, nullptr);
  const engine::Ref<GameObject> blast = copy;
  const auto* bang = copy->getComponent<engine::AudioSource>();
  ASSERT_NE(bang, nullptr);
  EXPECT_TRUE(bang->isPlaying());
  EXPECT_EQ(bang->clip()->name(), "boom");
  EXPECT_EQ(blastTemplate->getComponent<engine::AudioSource>(), nullptr)
      << "the template stays silent";

  // The sight is over after half a second, the sound is not: the copy stays, unseen.
  world.seconds(1.0);
  ASSERT_TRUE(blast);
  EXPECT_TRUE(bang->isPlaying());
  EXPECT_FALSE(blast->getComponent<engine::MeshRenderer>()->enabled());
  world.seconds(0.7);
  EXPECT_FALSE(blast) << "heard out, the copy leaves the scene";
}

TEST_F(ShooterSoundTest, ASilentEffectCopyLeavesWhenItsSightEnds) {
  engine::Ref<GameObject> puff;
  world.scene([&] {
    GameObject& o = GameObject::create("Puff");
    o.addComponent<shooter::Effect>().seconds = 0.2f;
    puff = &o;
  });
  world.seconds(0.3);
  EXPECT_FALSE(puff);
}

}  // namespace
