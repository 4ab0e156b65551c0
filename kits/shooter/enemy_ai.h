// An enemy's behaviour, beside its damage component: it stands watch until it notices the target
// (the player) in sight within range and in front of it, or hears it close by, or is shot; then
// it walks after it over the level's NavGrid and, once in range with a clear line of fire, stops,
// turns to it and shoots, each shot hitting with a chance that falls with distance (the engine's
// random source, so a seeded run repeats). It plays its walk, shoot and idle clips as it goes.
// When its damage component reports it dead it stops, and a short while later (`corpseSeconds`,
// while the death plays) it hides its object, which takes it off every tag count. It never
// touches the damage component, which a game's death hook may switch off.
//
// Fighting: it strafes from side to side while it shoots, empties a magazine and reloads, flinches
// for a moment when hit, moves to cover (a cell with a blocked cell between it and the target)
// when hit or reloading, tells allies near it when it first notices the target, searches the last
// known position when it loses sight, and (when `grenadeChance` is above 0) now and then lobs a
// grenade at a target hiding behind cover. Every figure is a field, so a game tunes each kind;
// left at their defaults, these are off and it stands and shoots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace shooter {

class EnemyHealth;
class NavGrid;

class EnemyAI : public engine::Component {
  VM_COMPONENT(EnemyAI)

 public:
  enum class State : std::uint8_t { Idle, Chase, Attack, Dead };

  // The one it hunts; empty: the active object tagged `targetTag`, looked up when needed.
  engine::Ref<engine::GameObject> target;
  std::string targetTag = "Player";
  // Where it may walk; empty: the first NavGrid on its object or a parent. Without one it walks
  // straight at the target.
  engine::Ref<NavGrid> grid;

  float sightRange = 24.0f;
  float fieldOfView = 150.0f;    // degrees, the whole cone in front of it
  float hearingRange = 5.0f;     // noticed from any side this close, if in the open
  float gunshotHearing = 18.0f;  // a shot fired this close gives the shooter away
  float attackRange = 16.0f;
  float walkSpeed = 2.6f;
  float turnSpeed = 300.0f;   // degrees per second
  float stopDistance = 2.0f;  // it comes no closer to the target than this
  float eyeHeight = 1.5f;
  float targetHeight = 1.2f;  // where on the target it looks and aims
  // A crouching player is a smaller target behind less: the aim point drops with its eyes (so
  // waist-high cover hides it) and this share of the shots that would hit still do.
  float crouchedHitShare = 0.6f;
  float reactionTime = 0.7f;  // from noticing to the first shot
  float fireInterval = 1.2f;  // seconds between shots
  float hitChance = 0.5f;     // point blank; half of it at attackRange
  float damage = 6.0f;
  float memorySeconds = 6.0f;        // how long it keeps hunting a target it has lost sight of
  float thinkInterval = 0.2f;        // seconds between looks around (sight checks cost a ray)
  float corpseSeconds = 3.0f;        // from its death until its body is taken away
  float strafeSpeed = 0.0f;          // sideways while shooting; 0: it stands still
  float strafeSwitchSeconds = 1.1f;  // about this long in one direction
  int magazine = 0;                  // shots before it reloads; 0: it never does
  float reloadSeconds = 2.0f;
  float flinchSeconds = 0.0f;  // a hit holds its fire this long
  float coverChance = 0.0f;    // the share of hits that send it to cover (a reload always does)
  float coverSearch = 4.0f;    // how far it looks for cover, world units
  float coverSeconds = 2.0f;   // how long it stays in cover before it comes out again
  float alertRadius = 0.0f;    // allies this close are told when it notices the target
  float grenadeChance = 0.0f;  // per look round at a hidden target within grenadeRange
  float grenadeInterval = 8.0f;
  float grenadeRange = 14.0f;
  float grenadeFuse = 1.6f;
  float grenadeRadius = 4.0f;
  float grenadeDamage = 30.0f;  // at the centre; half of it at the rim
  // Heard where its grenade goes off (from the enemy's AudioSource, panned by the blast's side of
  // the player's view and fainter with its distance as the shots are), when set.
  engine::AudioClipPtr grenadeClip;
  std::uint32_t sightMask = 0xFFFFFFFFu;
  // Shown for a moment with every shot, when set.
  engine::Ref<engine::GameObject> muzzleFlash;
  float flashSeconds = 0.08f;
  // Heard at every shot from an AudioSource on the enemy (added on the first shot), fainter with
  // the distance to its target (the player, who hears it): silent beyond `shotHeardWithin`.
  engine::AudioClipPtr shotClip;
  float shotHeardWithin = 45.0f;
  // A miss's tracer passes this far beside and above the point it aimed at, then flies on until
  // it meets the level or `shotRange`.
  float missWide = 0.6f;
  float missHigh = 0.25f;
  float shotRange = 60.0f;
  std::string walkClip = "walk";
  std::string idleClip = "idle";
  std::string shootClip = "shoot";

  // Something gave the target away at `where` (a shot it heard, a hit it took): it hunts from
  // there, as if it had just seen the target.
  void alert(glm::vec3 where);
  // Alerts every enemy still standing within `radius` of `where` (a gunshot's noise).
  static int alertAll(glm::vec3 where, float radius);

  State state() const { return state_; }
  bool noticed() const { return noticedAt_ >= 0.0; }
  bool seesTarget() const { return seesTarget_; }
  int shotsFired() const { return shots_; }
  int shotsHit() const { return hits_; }
  int grenadesThrown() const { return grenades_; }
  // The volume its last shot was played at (0 before any, or when out of hearing).
  float lastShotVolume() const { return lastShotVolume_; }
  // Where its last shot's tracer ended: on the target when it hit, else where the miss stopped.
  glm::vec3 lastShotEnd() const { return lastShotEnd_; }
  bool inCover() const { return coverUntil_ >= 0.0; }
  bool reloading() const { return reloadUntil_ >= 0.0; }
  // Where its grenade in the air will go off, when one is.
  bool grenadeInAir(glm::vec3& where) const {
    where = grenadeAt_;
    return grenadeBlastAt_ >= 0.0;
  }
  // The chance that a shot from `distance` hits.
  float chanceAt(float distance) const;
  // Where on `target` it looks and aims, above its feet: lower on a crouching player.
  float aimHeightOn(const engine::GameObject& target) const;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  engine::GameObject* currentTarget();
  void think(engine::GameObject& t, double now);
  bool lineOfSight(glm::vec3 eye, glm::vec3 aim, engine::GameObject& t) const;
  void chase(glm::vec3 goal, float dt, double now);
  void turnTowards(glm::vec3 point, float dt);
  void shoot(engine::GameObject& t, double now);
  void play(const std::string& clip);
  void showShot(const engine::GameObject& t, bool hit);
  glm::vec3 missEnd(glm::vec3 from, glm::vec3 dir, const engine::GameObject& t) const;
  void die(double now);
  void hit(engine::GameObject& t, double now);
  bool findCover(glm::vec3 from, glm::vec3 threat, glm::vec3& out) const;
  void takeCover(engine::GameObject& t, double now);
  void strafe(float dt, double now);
  void maybeThrowGrenade(engine::GameObject& t, double now);
  void updateGrenade(engine::GameObject& t, double now);

  engine::Ref<EnemyHealth> damage_;
  engine::Ref<engine::Animation> animation_;
  State state_ = State::Idle;
  double nextThinkAt_ = 0.0;
  double noticedAt_ = -1.0;
  double lastSeenAt_ = -1.0;
  double nextShotAt_ = 0.0;
  double flashUntil_ = -1.0;
  double diedAt_ = -1.0;
  double repathAt_ = 0.0;
  bool seesTarget_ = false;
  float lastHitPoints_ = 0.0f;
  glm::vec3 lastKnown_{0.0f};
  glm::vec3 pathGoal_{0.0f};
  std::vector<glm::vec3> path_;
  std::size_t pathStep_ = 0;
  int shots_ = 0;
  int hits_ = 0;
  int grenades_ = 0;
  float lastShotVolume_ = 0.0f;
  glm::vec3 lastShotEnd_{0.0f};
  int roundsLeft_ = 0;
  double reloadUntil_ = -1.0;
  double flinchUntil_ = -1.0;
  double coverUntil_ = -1.0;
  double strafeTurnAt_ = 0.0;
  float strafeSide_ = 1.0f;
  double nextGrenadeAt_ = 0.0;
  double grenadeBlastAt_ = -1.0;
  glm::vec3 grenadeAt_{0.0f};
  glm::vec3 coverPoint_{0.0f};
  bool toldAllies_ = false;
};

}  // namespace shooter
