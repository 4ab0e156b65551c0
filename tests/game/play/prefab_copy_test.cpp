// Copying a prefab (instantiate) points every Ref inside the copy at the copy's own parts, for
// every kind of component that holds Ref fields, events or lists of Refs: a copied enemy must
// never aim, count or fire through the template it was copied from.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/loading.h"
#include "game/play/aim_assist.h"
#include "game/play/beacon.h"
#include "game/play/bomb_pickup.h"
#include "game/play/enemy_damage.h"
#include "game/play/enemy_left.h"
#include "game/play/game_manager.h"
#include "game/play/level_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/objective_trigger.h"
#include "game/play/pickup_score.h"
#include "game/play/player_follower.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/play/textoffscript.h"
#include "game/play/textscript.h"
#include "game/play/timers.h"
#include "game/play/tutorial.h"
#include "kits/minimap/minimap.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/grenade.h"
#include "kits/shooter/health_bar.h"
#include "kits/shooter/player_shooting.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"
#include "kits/touch/input_action.h"
#include "kits/touch/joystick.h"
#include "kits/touch/look_sensitivity.h"
#include "tests/support/test_world.h"

using engine::Event;
using engine::GameObject;
using engine::Object;
using engine::Ref;

namespace {

// What events are bound to.
class Receiver : public engine::Component {
  VM_COMPONENT(Receiver)
 public:
  // The name given here is the one aim() passes when it binds an event, so the two strings have to
  // change together.
  static void methods(engine::MethodTable<Receiver>& t) { t.add("Hit", &Receiver::Hit); }
  // Empty because the test compares the target a binding holds and does not raise the event.
  void Hit() {}
};

// Points a field at a part of `inner` (the object itself, or a component of the field's type
// on it); `seen` reads back where a field points.
template <class X>
void aim(Ref<X>& field, GameObject& inner) {
  // A GameObject is not a component of itself, so a field of that type takes the object directly;
  // any other type needs a component looked up or added.
  if constexpr (std::is_same_v<X, GameObject>) {
    field = Ref<X>(&inner);
  } else {
    // An existing component is reused, so two fields of the same type in one kind share a single
    // part of `inner`. The checks still hold, since each field is compared with its own earlier
    // value and with the owner.
    X* c = inner.getComponent<X>();
    field = Ref<X>(c ? c : &inner.addComponent<X>());
  }
}
template <class X>
void aim(std::vector<Ref<X>>& field, GameObject& inner) {
  // Two slots with only the second aimed: a copy that handled just the first element of a list
  // would leave slot 1 on the template and fail.
  field.resize(2);
  aim(field[1], inner);
}
void aim(Event& field, GameObject& inner) {
  // Several events of one component, such as onHit, onKill and onAim of PlayerShooting, all end up
  // on one Receiver.
  Receiver* r = inner.getComponent<Receiver>();
  field.bind(r ? *r : inner.addComponent<Receiver>(), "Hit");
}
template <class X>
Object* seen(const Ref<X>& field) {
  return field.get();
}
template <class X>
Object* seen(const std::vector<Ref<X>>& field) {
  // A list that comes back with another length reads as null, which the test's null assertion
  // reports instead of indexing past the end.
  return field.size() == 2 ? field[1].get() : nullptr;
}
Object* seen(const Event& field) {
  // aim() binds once, so the first binding is the one to look at. An event that lost its binding
  // in the copy reads as null.
  return field.bindings().empty() ? nullptr : field.bindings().front().target.get();
}

// Reduces both sorts of target, an object or a component on one, to the object, so one comparison
// with `inner` serves every field type. A null argument fails both casts and gives null.
GameObject* ownerOf(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->gameObject();
  return nullptr;
}

// Hides the component's type behind two functions, since the values of a parameterised suite share
// one type. `read` expects a holder that `wire` has prepared, or a copy of one.
struct Kind {
  std::string name;
  std::function<void(GameObject& holder, GameObject& inner)> wire;
  std::function<std::vector<Object*>(const GameObject& holder)> read;
  // Found by the test library through argument lookup, so a failure prints the kind's name.
  friend void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
};

// Each member pointer has its own deduced type, so one call can mix single Refs, lists and events;
// overload resolution picks the matching aim() and seen().
template <class C, class... Field>
Kind kind(const char* name, Field... fields) {
  // The lambdas capture the member pointers by value because they run long after kind() has
  // returned.
  return {name,
          [=](GameObject& holder, GameObject& inner) {
            C& c = holder.addComponent<C>();
            (aim(c.*fields, inner), ...);
          },
          [=](const GameObject& holder) {
            const C* c = holder.getComponent<C>();
            // Braces keep the order of the arguments, so index i is the i-th member pointer
            // listed: "field 2" for PlayerShooting is grenadeTemplate.
            return std::vector<Object*>{seen(c->*fields)...};
          }};
}

class PrefabCopy : public ::testing::TestWithParam<Kind> {};

TEST_P(PrefabCopy, RefsInsideTheCopyPointAtTheCopysOwnParts) {
  testing_support::TestWorld world;
  GameObject* prefab = nullptr;
  world.loadScene("s", [&] {
    prefab = &GameObject::create("prefab");
    prefab->setActive(false);  // a template: nothing in it wakes
    // Holder and target are siblings, so the Refs cross from one child to another and a copy has
    // to map them over the whole tree, not within a single object.
    GameObject& holder = GameObject::create("holder", prefab);
    GameObject& inner = GameObject::create("inner", prefab);
    GetParam().wire(holder, inner);
  });
  // Taken before the copy is made, so the last check can tell whether instantiate() disturbed the
  // template.
  const std::vector<Object*> before = GetParam().read(*prefab->child("holder"));
  GameObject& copy = engine::instantiate(*prefab);
  const std::vector<Object*> after = GetParam().read(*copy.child("holder"));
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    // A null here would mean the wiring itself failed and the comparisons below proved nothing.
    ASSERT_NE(before[i], nullptr);
    ASSERT_NE(after[i], nullptr);
    // Catches a Ref still on the template; the owner check after it also catches one that moved to
    // some unrelated object.
    EXPECT_NE(after[i], before[i]);
    EXPECT_EQ(ownerOf(after[i]), copy.child("inner"));
  }
  // The template keeps pointing at its own parts.
  EXPECT_EQ(GetParam().read(*prefab->child("holder")), before);
}

using namespace game;
using namespace shooter;
using namespace touch;

// A member is covered only if it is listed here, so a new Ref, list or event field needs its
// pointer added to its component's row.
INSTANTIATE_TEST_SUITE_P(
    EveryKindWithRefs, PrefabCopy,
    ::testing::Values(
        kind<engine::Button>("Button", &engine::Button::onClick),
        kind<LookSensitivity>("LookSensitivity", &LookSensitivity::display),
        kind<Joystick>("Joystick", &Joystick::knob),
        kind<InputAction>("InputAction", &InputAction::onAction),
        kind<WeaponInventory>("WeaponInventory", &WeaponInventory::weapons),
        kind<PlayerShooting>("PlayerShooting", &PlayerShooting::aim, &PlayerShooting::camera,
                             &PlayerShooting::grenadeTemplate, &PlayerShooting::droppedTemplate,
                             &PlayerShooting::impact, &PlayerShooting::weaponControls,
                             &PlayerShooting::hands, &PlayerShooting::onHit,
                             &PlayerShooting::onKill, &PlayerShooting::onAim),
        kind<AimAssist>("AimAssist", &AimAssist::player, &AimAssist::shooting, &AimAssist::view),
        kind<WeaponPickup>("WeaponPickup", &WeaponPickup::onPickedUp),
        kind<ShooterHud>("ShooterHud", &ShooterHud::shooting, &ShooterHud::ammoText,
                         &ShooterHud::grenadeText, &ShooterHud::crosshair,
                         &ShooterHud::damageFlash),
        kind<Grenade>("Grenade", &Grenade::explosion),
        kind<HealthBar>("HealthBar", &HealthBar::fill),
        kind<shooter::EnemyHealth>("shooter::EnemyHealth", &shooter::EnemyHealth::onDeath),
        kind<EnemyAI>("EnemyAI", &EnemyAI::target, &EnemyAI::muzzleFlash),
        kind<Weapon>("Weapon", &Weapon::muzzleFlash),
        kind<minimap::Minimap>("Minimap", &minimap::Minimap::player),
        kind<Loading>("Loading", &Loading::fillImag, &Loading::testText),
        kind<textscript>("textscript", &textscript::txtimage, &textscript::parent),
        kind<textoffscript>("textoffscript", &textoffscript::txt),
        kind<Tutorial>("Tutorial", &Tutorial::tutorials),
        kind<ScoreScript>("ScoreScript", &ScoreScript::scoreobjects),
        kind<Statistics>("Statistics", &Statistics::scores, &Statistics::KilledEnemies2,
                         &Statistics::LevelScore1, &Statistics::TimeLeft),
        kind<Timers>("Timers", &Timers::Timess),
        kind<EnemyLeft>("EnemyLeft", &EnemyLeft::finalEnemyShowText, &EnemyLeft::enemies),
        kind<PickupScore>("PickupScore", &PickupScore::onTaken),
        kind<ObjectiveTrigger>("ObjectiveTrigger", &ObjectiveTrigger::onReached),
        kind<BombPickup>("BombPickup", &BombPickup::plantingZone),
        kind<PlayerFollower>("PlayerFollower", &PlayerFollower::targetPlayer),
        kind<game::EnemyDamage>("game::EnemyDamage", &game::EnemyDamage::Enemy,
                                &game::EnemyDamage::scoreobjects, &game::EnemyDamage::textScore,
                                &game::EnemyDamage::fXSmoke, &game::EnemyDamage::PickupGun),
        kind<MissionAI>("MissionAI", &MissionAI::btnWeapon, &MissionAI::txtTimer,
                        &MissionAI::timeBomb, &MissionAI::explosion, &MissionAI::pnBlood,
                        &MissionAI::txtFuse),
        kind<Beacon>("Beacon", &Beacon::glow, &Beacon::hideOncePlanted),
        kind<GameManager>("GameManager", &GameManager::pnGamePlay, &GameManager::pnPause,
                          &GameManager::nextButton, &GameManager::levelManager)),
    [](const ::testing::TestParamInfo<Kind>& param) {
      std::string n = param.param.name;
      // Test names may hold only letters, digits and underscores: "shooter::EnemyHealth" becomes
      // "shooterEnemyHealth". The results must also stay distinct from one another.
      std::erase(n, ':');
      return n;
    });

}  // namespace
