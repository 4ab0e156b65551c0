// The shooter kit's contract with a game: death raised once, hit points of exactly 0 count as
// dead, the per-frame template methods (order, and switching off stops both steps), weapon
// selection by the have-weapon flag, and the one-call damage handling.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Drives enemies, players and weapons through a TestWorld and checks them from outside. The hooked
// subclasses report their per-frame steps through step() into the vector that gSteps points at, so
// order and count can be compared as one list of strings. ShooterTest points gSteps at its own
// member before a test and sets it back to null afterwards; while it is null, step() records
// nothing. WeaponTest has a separate fixture and needs no recorder.
std::vector<std::string>* gSteps = nullptr;
void step(const char* s) {
  if (gSteps) gSteps->push_back(s);
}

// A game's extension of the enemy: records both steps and, like a death hook, switches the
// component off once it has seen the death.
class HookedEnemy : public shooter::EnemyHealth {
  VM_COMPONENT(HookedEnemy)
 public:
  bool offInOwnStep = false;  // switch off from the kit's step instead
  int deaths = 0;             // the hook's own field, after the kit's
  static void methods(MethodTable<HookedEnemy>& t) {
    // Takes over the kit's method table before adding to it. "Died" has to be in the table because
    // enemy() binds the listener by that string, not by a member pointer.
    t.inherit<shooter::EnemyHealth>();
    t.add("Died", &HookedEnemy::Died);
  }
  void Died() { ++deaths; }

 protected:
  void enemyUpdate() override {
    // The kit's step comes first: it raises the death when hit points were set directly, so
    // switching off ahead of it could lose the event.
    EnemyHealth::enemyUpdate();
    step("enemy");
    if (offInOwnStep && isDead()) setEnabled(false);
  }
  void afterUpdate() override {
    step("after");
    // Runs after "after" is recorded, so the frame of the death still leaves a full pair and later
    // frames leave nothing.
    if (isDead()) setEnabled(false);
  }
};

class HookedPlayer : public shooter::PlayerBody {
  VM_COMPONENT(HookedPlayer)
 protected:
  void beforeUpdate() override { step("before"); }
  void playerUpdate() override {
    PlayerBody::playerUpdate();
    step("player");
  }
};

class ShooterTest : public ::testing::Test {
 protected:
  void SetUp() override { gSteps = &steps; }
  // Members are destroyed in reverse order, so steps goes before world. With the pointer already
  // null, a step run while world is torn down cannot write into a destroyed vector.
  void TearDown() override { gSteps = nullptr; }

  // Loads a scene with one enemy whose death listener is bound. No step has run when it returns,
  // so the first world.frame() records the first pair.
  HookedEnemy& enemy() {
    world.loadScene("fight", [&] {
      auto& e = GameObject::create("enemy").addComponent<HookedEnemy>();
      e.onDeath.bind(e, "Died");  // a scene binds its listeners by name
      ref = Ref<HookedEnemy>(e);
    });
    return *ref;
  }

  TestWorld world;
  std::vector<std::string> steps;
  Ref<HookedEnemy> ref;
};

TEST_F(ShooterTest, DeathIsRaisedOnceHoweverMuchDamageFollows) {
  HookedEnemy& e = enemy();
  e.applyDamage(60.0f);
  EXPECT_EQ(e.deaths, 0);
  e.applyDamage(40.0f);  // exactly 0: dead
  EXPECT_TRUE(e.isDead());
  EXPECT_EQ(e.deaths, 1);
  // Tries both ways a second death could arise: more damage to a dead enemy, and the kit's own
  // per-frame step.
  e.applyDamage(25.0f);
  world.frames(3);
  EXPECT_EQ(e.deaths, 1);
  EXPECT_TRUE(e.deathRaised());
}

TEST_F(ShooterTest, DeadOrAliveAtTheEdges) {
  struct Case {
    float hitPoints;
    bool dead;
  };
  // -0.0f compares equal to 0, so it is dead. NaN fails every comparison: `hitPoints <= 0` gives
  // alive, as expected here, while `!(hitPoints > 0)` would give dead.
  for (const Case& c : {Case{0.0f, true}, Case{-0.0f, true}, Case{-3.0f, true}, Case{0.001f, false},
                        Case{std::nanf(""), false}}) {
    SCOPED_TRACE(c.hitPoints);
    // No game object or scene is involved, so isDead() must work from the hit points alone.
    shooter::EnemyHealth e;
    e.hitPoints = c.hitPoints;
    EXPECT_EQ(e.isDead(), c.dead);
    shooter::PlayerBody p;
    p.hitPoints = c.hitPoints;
    EXPECT_EQ(p.isDead(), c.dead);
  }
}

TEST_F(ShooterTest, NonPositiveDamageChangesNothing) {
  HookedEnemy& e = enemy();
  // NaN is the hard case: a guard written `amount <= 0` lets it through, and subtracting it would
  // turn the hit points into NaN for good.
  for (float bad : {0.0f, -10.0f, std::nanf("")}) e.applyDamage(bad);
  EXPECT_EQ(e.hitPoints, 100.0f);
}

TEST_F(ShooterTest, SwitchingTheEnemyOffStopsBothSteps) {
  HookedEnemy& e = enemy();
  world.frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"enemy", "after"}));
  steps.clear();
  e.hitPoints = 0.0f;  // set directly: the kit's step raises the death
  world.frames(4);
  // Of the four frames only the first adds entries: the kit's step raises the death, then the hook
  // switches the component off.
  EXPECT_EQ(steps, (std::vector<std::string>{"enemy", "after"}));  // the hook ran once
  EXPECT_EQ(e.deaths, 1);
  EXPECT_FALSE(e.enabled());
}

TEST_F(ShooterTest, EnemySwitchedOffInItsOwnStepSkipsTheHook) {
  HookedEnemy& e = enemy();
  e.offInOwnStep = true;
  // Damage is applied outside any frame, so nothing is recorded yet. In the first frame the
  // component goes off between its two steps, which leaves "enemy" without "after"; the second
  // frame adds nothing.
  e.applyDamage(100.0f);
  world.frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"enemy"}));
}

TEST_F(ShooterTest, DeathPlaysTheDeathClipWhenThereIsOne) {
  HookedEnemy& e = enemy();
  // The Animation is added after the scene has loaded and no frame runs before the damage, so the
  // enemy cannot rely on having looked it up at creation.
  auto& anim = e.gameObject().addComponent<Animation>();
  anim.addClip(std::make_shared<AnimationClip>("death"));
  e.applyDamage(500.0f);
  EXPECT_TRUE(anim.isPlaying("death"));
}

TEST_F(ShooterTest, PlayerCheckRunsBeforeThePlayersOwnStep) {
  world.loadScene("player", [] { GameObject::create("player").addComponent<HookedPlayer>(); });
  world.frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "player", "before", "player"}));
}

TEST_F(ShooterTest, PlayerDeathIsRaisedOnce) {
  shooter::PlayerBody* p = nullptr;
  world.loadScene("player",
                  [&] { p = &GameObject::create("player").addComponent<shooter::PlayerBody>(); });
  int deaths = 0;
  p->onDeath.add([&] { ++deaths; });
  // 100 - 99 leaves 1, still alive. The next 1 brings it to 0 and raises the death; the last one
  // hits a dead player and must stay silent.
  p->applyDamage(99.0f);
  EXPECT_FALSE(p->isDead());
  p->applyDamage(1.0f);
  p->applyDamage(1.0f);
  EXPECT_EQ(deaths, 1);
}

TEST_F(ShooterTest, DamageFindsTheReceiverOnTheObjectOrAParent) {
  Ref<HookedEnemy> e;
  Ref<shooter::PlayerBody> p;
  Ref<GameObject> arm, rock;
  world.loadScene("hits", [&] {
    auto& body = GameObject::create("enemy");
    e = Ref<HookedEnemy>(body.addComponent<HookedEnemy>());
    // The arm has no health component of its own, so the damage has to climb to its parent: 100 -
    // 30 = 70 on the enemy. The rock has no receiver on itself or above, hence false.
    arm = Ref<GameObject>(GameObject::create("arm", &body));
    p = Ref<shooter::PlayerBody>(GameObject::create("player").addComponent<shooter::PlayerBody>());
    rock = Ref<GameObject>(GameObject::create("rock"));
  });
  EXPECT_TRUE(shooter::Damage::apply(*arm, 30.0f));
  EXPECT_EQ(e->hitPoints, 70.0f);
  EXPECT_TRUE(shooter::Damage::apply(p->gameObject(), 30.0f));
  EXPECT_EQ(p->hitPoints, 70.0f);
  EXPECT_FALSE(shooter::Damage::apply(*rock, 30.0f));
}

class WeaponTest : public ::testing::Test {
 protected:
  WeaponTest() {
    world.loadScene("weapons", [&] {
      auto& player = GameObject::create("player");
      auto& inv = player.addComponent<shooter::WeaponInventory>();
      for (const char* name : {"Pistol", "Rifle", "Shotgun"}) {
        auto& w = GameObject::create(name, &player).addComponent<shooter::Weapon>();
        w.weaponName = name;
        // The order of insertion fixes the indices the tests use: 0 pistol, 1 rifle, 2 shotgun.
        inv.weapons.push_back(Ref<shooter::Weapon>(w));
      }
      inv.weapons[0]->haveWeapon = true;
      inventory = Ref<shooter::WeaponInventory>(inv);
    });
    // One frame passes before each test, after which the pistol, the only weapon held, is in hand
    // at index 0.
    world.frame();
  }
  shooter::Weapon& weapon(int i) { return *inventory->weapons[static_cast<std::size_t>(i)]; }

  TestWorld world;
  Ref<shooter::WeaponInventory> inventory;
};

TEST_F(WeaponTest, OnlyWeaponsThePlayerHasCanBeSelected) {
  EXPECT_EQ(inventory->currentIndex(), 0);
  EXPECT_TRUE(weapon(0).gameObject().activeSelf());
  EXPECT_FALSE(weapon(1).gameObject().activeSelf());
  EXPECT_FALSE(inventory->select(1));
  // Past the end of the three weapons: refused with false, like a weapon that is not held.
  EXPECT_FALSE(inventory->select(7));
  EXPECT_FALSE(inventory->next());  // nothing else to switch to
  EXPECT_EQ(inventory->currentIndex(), 0);

  weapon(2).haveWeapon = true;  // handed over, as a shop does
  // From 0 the search skips 1, whose flag is still false, and stops at 2.
  EXPECT_TRUE(inventory->next());
  EXPECT_EQ(inventory->current(), &weapon(2));
  EXPECT_TRUE(weapon(2).gameObject().activeSelf());
  EXPECT_FALSE(weapon(0).gameObject().activeSelf());
  EXPECT_TRUE(inventory->next());  // wraps past the rifle the player does not have
  EXPECT_EQ(inventory->currentIndex(), 0);
}

TEST_F(WeaponTest, AWeaponHandedOverLaterIsTakenUpWhenNothingIsInHand) {
  // Taking the flag from the weapon in hand puts it away on the next frame. No other weapon is
  // held, so the index becomes -1 until one is handed over.
  weapon(0).haveWeapon = false;
  world.frame();
  EXPECT_EQ(inventory->currentIndex(), -1);
  weapon(1).haveWeapon = true;
  world.frame();
  EXPECT_EQ(inventory->currentIndex(), 1);
  EXPECT_TRUE(weapon(1).gameObject().activeSelf());
}

}  // namespace
