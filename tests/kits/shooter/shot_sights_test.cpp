// What a shot and a blast leave to see, through the real fire button: a flash, a tracer, and on a
// wall sparks, dust and a bullet mark facing the shooter; on a body a puff and no mark. The pools
// stay bounded however long the fight: the oldest mark and particle are reused. Low detail thins
// the bursts.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particles.h"
#include "kits/shooter/grenade.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using engine::Particles;
using testing_support::ShooterWorld;

namespace {

// Counts what shots and blasts put into the one Particles instance that the tests share. The
// fixture clears it and sets detail 4 before each test, then clears it again afterwards, so no
// effect leaks into the next test. The two counting helpers skip unused slots, those with a size
// or life of 0, and kinds of particle are told apart by their properties. emitted() is a running
// total, so tests read it before the action and compare the difference.
int marks() {
  int n = 0;
  for (const engine::BulletMark& m : Particles::instance().marks()) n += m.size > 0.0f ? 1 : 0;
  return n;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
int withColour(bool (*test)(const engine::Particle&)) {
  int n = 0;
  for (const engine::Particle& p : Particles::instance().particles())
    if (p.life > 0.0f && test(p)) ++n;
  return n;
}

class ShotSightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Particles::instance().clear();
    Particles::instance().setDetail(4);
  }
  void TearDown() override { Particles::instance().clear(); }
  ShooterWorld world;
  ShooterWorld::Player player;
};

TEST_F(ShotSightsTest, AWallTakesAMarkFacingTheShooterABodyAPuff) {
  struct Case {
    const char* name;
    bool wall;
  };
  for (const Case& c : {Case{"wall", true}, Case{"body", false}}) {
    SCOPED_TRACE(c.name);
    Particles::instance().clear();
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      if (c.wall)
        ShooterWorld::wall({0, 1.5f, 5}, {3, 1.5f, 0.2f});
      else
        ShooterWorld::target({0, 0, 10});
    });
    world.frame();
    // Read after the first frame, so that whatever the scene emits while starting up is not
    // credited to the shot.
    const std::uint64_t before = Particles::instance().emitted();
    world.tapKey(KeyCode::F);
    ASSERT_EQ(player.shooting->shotsFired(), 1);
    EXPECT_GT(Particles::instance().emitted(), before + 3) << "no flash, tracer or burst";
    // A tracer: a fast streak flying along the shot (+Z).
    EXPECT_GE(withColour([](const engine::Particle& p) {
                return p.stretch > 1.0f && p.velocity.z > 100.0f;
              }),
              1);
    // Red must be more than twice green: 0.8 against 0.3 passes (0.8 > 0.6), an orange of 1.0
    // against 0.6 does not (1.0 < 1.2). Additive particles are left out so that a glow cannot pass
    // for the puff.
    const bool redPuff = withColour([](const engine::Particle& p) {
                           return p.colour.r > 2.0f * p.colour.g && !p.additive;
                         }) > 0;
    EXPECT_EQ(redPuff, !c.wall);
    // An ASSERT, because marks()[0] below means something only if a mark was made.
    ASSERT_EQ(marks(), c.wall ? 1 : 0);
    if (c.wall) {
      // The wall is centred at z = 5 and reaches 0.2 to each side, so its near face is at 4.8. The
      // shot flies along +Z, so a normal facing the shooter has z near -1.
      const engine::BulletMark& m = Particles::instance().marks()[0];
      EXPECT_NEAR(m.position.z, 4.8f, 0.05f) << "on the wall's face";
      EXPECT_LT(m.normal.z, -0.9f) << "facing the shooter";
    }
  }
}

TEST_F(ShotSightsTest, PoolsStayBoundedAndReuseTheOldest) {
  Particles& pool = Particles::instance();
  engine::Particle p;
  // Long enough that none expires before the count, so only reuse can limit the number.
  p.life = 100.0f;
  for (int i = 0; i < Particles::kCapacity * 3; ++i) {
    // The size doubles as a serial number. A pool that refused new particles when full would end
    // with kCapacity - 1 as its largest, not kCapacity * 3 - 1.
    p.size = static_cast<float>(i);
    pool.emit(p);
  }
  EXPECT_EQ(pool.liveCount(0.5), Particles::kCapacity);
  float newest = 0.0f;
  for (const engine::Particle& q : pool.particles()) newest = std::max(newest, q.size);
  EXPECT_EQ(newest, static_cast<float>(Particles::kCapacity * 3 - 1));
  for (int i = 0; i < Particles::kMarkCapacity + 10; ++i)
    pool.mark({static_cast<float>(i), 1, 0}, {0, 0, -1}, 0.1f);
  EXPECT_EQ(marks(), Particles::kMarkCapacity);
  // The first ten were reused by the last ten.
  float lowest = 1e9f;
  // Here x is the serial number. The count above showed every slot filled, so no unused slot can
  // pull the minimum down to 0.
  for (const engine::BulletMark& m : pool.marks()) lowest = std::min(lowest, m.position.x);
  EXPECT_EQ(lowest, 10.0f);
}

TEST_F(ShotSightsTest, ABlastThrowsFireAndDebrisAndLowDetailThinsIt) {
  Particles& pool = Particles::instance();
  int made[2] = {0, 0};
  for (int detail : {4, 2}) {
    pool.clear();
    pool.setDetail(detail);
    const std::uint64_t before = pool.emitted();
    pool.explosion({0, 0, 0}, 3.0f);
    made[detail == 4 ? 0 : 1] = static_cast<int>(pool.emitted() - before);
    EXPECT_GT(withColour([](const engine::Particle& q) { return q.additive; }), 0) << "no fire";
    EXPECT_GT(withColour([](const engine::Particle& q) { return !q.soft && q.gravity > 0.0f; }), 0)
        << "no debris";
  }
  // Multiplies before dividing to keep the integer precise: with 100 particles at detail 4, detail
  // 2 must make fewer than 75.
  EXPECT_LT(made[1], made[0] * 3 / 4);
  EXPECT_GT(made[1], 0);
}

TEST_F(ShotSightsTest, AGrenadeGoingOffShowsItsBlast) {
  shooter::Grenade* grenade = nullptr;
  world.scene([&] {
    engine::GameObject& g = engine::GameObject::create("Grenade");
    g.transform().setPosition({0, 0.2f, 3});
    grenade = &g.addComponent<shooter::Grenade>();
    grenade->fuseSeconds = 0.1f;
  });
  const std::uint64_t before = Particles::instance().emitted();
  // Runs 0.2 s past the 0.1 s fuse, so the blast falls well inside the interval.
  world.seconds(0.3);
  EXPECT_GT(Particles::instance().emitted(), before + 20);
}

}  // namespace
