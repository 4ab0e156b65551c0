#include "kits/shooter/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/nav_grid.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/sight.h"

namespace shooter {

namespace {

// A shot goes off only when the enemy faces its target this closely.
constexpr float kAimTolerance = 20.0f;
// Waypoints count as reached this close (world units).
constexpr float kWaypointReach = 0.2f;
// How far the chased point may move before the way is planned again, in cells.
constexpr float kRepathShift = 0.75f;
// Least time between two plannings, however far the goal moves; a failed search also waits this
// long before the next.
constexpr double kRepathSeconds = 0.5;
// Shoulder room kept from blocked cells when walking a straight line.
constexpr float kBodyClearance = 0.35f;

float flatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Degrees about the vertical axis: 0 along +Z, 90 along +X, in the range -180 to 180.
float yawOf(glm::vec3 direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

namespace {

std::vector<engine::Ref<EnemyAI>>& registry() {
  static std::vector<engine::Ref<EnemyAI>> all;
  return all;
}

}  // namespace

void EnemyAI::onEnable() {
  auto& all = registry();
  std::erase_if(all, [](const engine::Ref<EnemyAI>& r) { return !r; });
  all.push_back(engine::Ref<EnemyAI>(this));
}

void EnemyAI::onDisable() {
  std::erase_if(registry(),
                [this](const engine::Ref<EnemyAI>& r) { return !r || r.get() == this; });
}

void EnemyAI::alert(glm::vec3 where) {
  if (state_ == State::Dead) return;
  const double now = engine::Time::timeAsDouble();
  if (noticedAt_ < 0.0) {
    noticedAt_ = now;
    // Taking the later time means that noticing something can delay a shot but not bring it
    // forward.
    nextShotAt_ = std::max(nextShotAt_, now + reactionTime);
  }
  // A noise counts as a sighting for the memory timer, so the enemy goes to look even though it
  // has seen nothing.
  lastSeenAt_ = now;
  lastKnown_ = where;
  nextThinkAt_ = now;  // it looks round at once
}

int EnemyAI::alertAll(glm::vec3 where, float radius) {
  int n = 0;
  for (const engine::Ref<EnemyAI>& ref : registry()) {
    EnemyAI* ai = ref.get();
    if (!ai || !ai->isActiveAndEnabled() || ai->state_ == State::Dead) continue;
    // The smaller distance decides: with a radius of 30 and gunshotHearing of 20, an enemy 25
    // units away is not alerted.
    if (glm::distance(ai->transform().position(), where) > std::min(radius, ai->gunshotHearing))
      continue;
    ai->alert(where);
    ++n;
  }
  return n;
}

float EnemyAI::chanceAt(float distance) const {
  const float reach = attackRange > 0.0f ? std::clamp(distance / attackRange, 0.0f, 1.0f) : 1.0f;
  return hitChance * (1.0f - 0.5f * reach);
}

float EnemyAI::aimHeightOn(const engine::GameObject& t) const {
  const auto* pc = t.getComponent<PlayerBody>();
  if (!pc || !pc->crouching() || pc->eyeHeight <= 0.0f) return targetHeight;
  // Lowers the aim in proportion to the crouch: targetHeight 1.2 with eye heights of 1.6 standing
  // and 0.8 crouching gives 0.6.
  return targetHeight * std::clamp(pc->crouchEyeHeight / pc->eyeHeight, 0.0f, 1.0f);
}

void EnemyAI::start() {
  damage_ = getComponent<EnemyHealth>();
  animation_ = getComponent<engine::Animation>();
  // A grid assigned beforehand wins; otherwise the nearest one on this object or its parents is
  // used. With none at all, walking goes straight to the goal.
  if (!grid)
    for (engine::GameObject* g = &gameObject(); g && !grid; g = g->parent())
      grid = g->getComponent<NavGrid>();
  if (const EnemyHealth* d = damage_.get()) lastHitPoints_ = d->hitPoints;
  roundsLeft_ = magazine;
  // Only the behaviours in use draw from the random source, so a plain enemy's shots repeat.
  if (grenadeChance > 0.0f)
    nextGrenadeAt_ = engine::Time::timeAsDouble() + grenadeInterval * engine::Random::value();
  if (strafeSpeed > 0.0f) strafeSide_ = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
  // Enemies of one level do not all look around in the same frame.
  nextThinkAt_ = engine::Time::timeAsDouble() + thinkInterval * engine::Random::value();
  if (engine::GameObject* f = muzzleFlash.get()) f->setActive(false);
  play(idleClip);
}

engine::GameObject* EnemyAI::currentTarget() {
  if (engine::GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  if (targetTag.empty()) return nullptr;
  engine::GameObject* found = engine::GameObject::findWithTag(targetTag);
  // Remembered so that the search by tag runs again only when the stored target is gone or
  // inactive.
  if (found) target = found;
  return found;
}

void EnemyAI::update() {
  const double now = engine::Time::timeAsDouble();
  if (flashUntil_ >= 0.0 && now >= flashUntil_) {
    flashUntil_ = -1.0;
    if (engine::GameObject* f = muzzleFlash.get()) f->setActive(false);
  }
  if (state_ == State::Dead) {
    if (now >= diedAt_ + corpseSeconds) gameObject().setActive(false);
    return;
  }
  const EnemyHealth* d = damage_.get();
  if (d && d->isDead()) {
    die(now);
    return;
  }
  const float dt = engine::Time::deltaTime();
  // While game time stands still nothing below runs; switching off the flash and noticing death
  // come earlier and do not depend on the frame's length.
  if (dt <= 0.0f) return;

  engine::GameObject* t = currentTarget();
  const PlayerBody* victim = t ? t->getComponent<PlayerBody>() : nullptr;
  if (!t || (victim && victim->isDead())) {
    state_ = State::Idle;
    seesTarget_ = false;
    play(idleClip);
    return;
  }
  // Comes before the returns for forgetting and cover, so a grenade already thrown still goes off
  // while its thrower hides or has lost interest.
  updateGrenade(*t, now);
  // A hit tells it where the shooter is, even from behind.
  if (d && d->hitPoints < lastHitPoints_) hit(*t, now);
  // Stored after the comparison, so one loss of hit points causes one reaction; healing merely
  // raises the mark.
  if (d) lastHitPoints_ = d->hitPoints;
  if (reloadUntil_ >= 0.0 && now >= reloadUntil_) {
    reloadUntil_ = -1.0;
    roundsLeft_ = magazine;
  }

  if (now >= nextThinkAt_) {
    nextThinkAt_ = now + thinkInterval;
    think(*t, now);
    maybeThrowGrenade(*t, now);
  }
  if (noticedAt_ < 0.0 || now - lastSeenAt_ > memorySeconds) {
    noticedAt_ = -1.0;
    coverUntil_ = -1.0;
    // Forgetting the target resets this too, so the next sighting is shouted again.
    toldAllies_ = false;
    state_ = State::Idle;
    play(idleClip);
    return;
  }

  const glm::vec3 pos = transform().position();
  const glm::vec3 tpos = t->transform().position();
  // In cover it waits out its reload (or the time it gives itself), facing the threat.
  if (coverUntil_ >= 0.0) {
    // Both must be over: an enemy whose cover time has run out stays until its reload is done.
    if (now >= coverUntil_ && reloadUntil_ < 0.0) {
      coverUntil_ = -1.0;
    } else {
      state_ = State::Chase;
      if (flatDistance(pos, coverPoint_) > kWaypointReach * 2.0f) {
        // chase() stops at stopDistance, which is meant for the target. It is lowered for this
        // call so that the enemy walks right up to the cover point, then put back.
        const float keep = stopDistance;
        stopDistance = kWaypointReach;
        chase(coverPoint_, dt, now);
        stopDistance = keep;
      } else {
        turnTowards(tpos, dt);
        play(idleClip);
      }
      return;
    }
  }
  const float distance = flatDistance(pos, tpos);
  if (seesTarget_ && distance <= attackRange) {
    state_ = State::Attack;
    turnTowards(tpos, dt);
    const glm::vec3 f = transform().forward();
    // The remainder takes the short way round the circle: yaws of 175 and -175 differ by 350 as
    // numbers but by 10 here.
    const float off = std::abs(std::remainder(yawOf(tpos - pos) - yawOf(f), 360.0f));
    const bool steady = now >= flinchUntil_ && reloadUntil_ < 0.0;
    if (steady && now >= nextShotAt_ && off <= kAimTolerance) shoot(*t, now);
    // Only a flinch stops the sidestepping; it carries on during a reload and between shots.
    if (now >= flinchUntil_) strafe(dt, now);
    // The shooting clip is left to finish, as idle would otherwise cut it off on the next frame.
    if (!(animation_ && animation_->isPlaying(shootClip))) play(idleClip);
    return;
  }
  state_ = State::Chase;
  // Lost sight of: it walks to where the target was last seen and looks round there.
  if (!seesTarget_ && flatDistance(pos, lastKnown_) <= stopDistance + kWaypointReach) {
    // A turning rate in degrees per second, not an angle. It swings between -120 and 120 about
    // every 4.8 seconds, so the enemy looks to one side and then the other.
    const float sweep = std::sin(static_cast<float>(now) * 1.3f) * 120.0f;
    transform().setRotation(
        engine::Transform::fromEuler({0.0f, yawOf(transform().forward()) + sweep * dt, 0.0f}));
    play(idleClip);
    return;
  }
  chase(seesTarget_ ? tpos : lastKnown_, dt, now);
}

void EnemyAI::hit(engine::GameObject& t, double now) {
  alert(t.transform().position());
  flinchUntil_ = now + flinchSeconds;
  // Postpones the next shot to the end of the flinch at the earliest, without shortening a longer
  // wait.
  nextShotAt_ = std::max(nextShotAt_, flinchUntil_);
  if (coverChance > 0.0f && coverUntil_ < 0.0 && engine::Random::value() < coverChance)
    takeCover(t, now);
}

void EnemyAI::takeCover(engine::GameObject& t, double now) {
  glm::vec3 spot;
  // With no cover in reach nothing changes, and the enemy fights on where it stands.
  if (!findCover(transform().position(), t.transform().position(), spot)) return;
  coverPoint_ = spot;
  // Counted from now, so the walk to the cover uses up part of it.
  coverUntil_ = now + coverSeconds;
  path_.clear();
  pathStep_ = 0;
  // Lets chase() plan the way to the cover at once instead of waiting out the interval since the
  // last planning.
  repathAt_ = now;
}

// Picks the nearest walkable cell whose neighbour towards the threat is blocked. No ray is cast:
// that one blocked cell is taken as the shield, and nearness is the straight distance, not the
// length of the walk. `out` is written only when a cell is found.
bool EnemyAI::findCover(glm::vec3 from, glm::vec3 threat, glm::vec3& out) const {
  const NavGrid* g = grid.get();
  if (!g || coverSearch <= 0.0f) return false;
  const float cell = g->cellSize();
  // Half the side of the searched square in cells: coverSearch 6 with cells of 1 looks at 13 by 13
  // cells.
  const int reach = std::max(1, static_cast<int>(coverSearch / cell));
  const NavGrid::Cell at = g->cellAt(from);
  float best = 1e9f;
  bool found = false;
  for (int dz = -reach; dz <= reach; ++dz) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const NavGrid::Cell c{at.x + dx, at.z + dz};
      if (!g->inside(c) || !g->walkable(c)) continue;
      const glm::vec3 centre = g->centre(c);
      const glm::vec2 to(threat.x - centre.x, threat.z - centre.z);
      const float far = glm::length(to);
      if (far < 3.0f * cell) continue;  // too near the threat to hide from it
      const glm::vec2 step = to / far;
      // Rounding the unit direction gives one of the eight neighbours: (0.92, 0.38) becomes (1, 0)
      // and (0.71, 0.71) becomes (1, 1). One part is always at least 0.7 in size, so the cell is
      // never its own shield.
      const NavGrid::Cell shield{c.x + static_cast<int>(std::lround(step.x)),
                                 c.z + static_cast<int>(std::lround(step.y))};
      if (!g->inside(shield) || g->walkable(shield)) continue;
      const float cost = flatDistance(from, centre);
      if (cost < best) {
        best = cost;
        out = centre;
        found = true;
      }
    }
  }
  if (found) out.y = from.y;
  return found;
}

void EnemyAI::strafe(float dt, double now) {
  if (strafeSpeed <= 0.0f) return;
  if (now >= strafeTurnAt_) {
    strafeSide_ = -strafeSide_;
    strafeTurnAt_ = now + strafeSwitchSeconds * (0.6f + 0.8f * engine::Random::value());
  }
  const glm::vec3 pos = transform().position();
  const glm::vec3 f = transform().forward();
  const glm::vec3 side = glm::normalize(glm::vec3(f.z, 0.0f, -f.x)) * strafeSide_;
  const glm::vec3 next = pos + side * (strafeSpeed * dt);
  const NavGrid* g = grid.get();
  if (g && !g->clearLine(pos, next + side * kBodyClearance, kBodyClearance)) {
    strafeSide_ = -strafeSide_;  // a wall or crate there: the other way next frame
    return;
  }
  transform().setPosition(g ? glm::vec3(next.x, g->groundAt(next), next.z) : next);
}

void EnemyAI::maybeThrowGrenade(engine::GameObject& t, double now) {
  // Grenades are for a target that was noticed but is now out of sight; one at a time may be under
  // way.
  if (grenadeChance <= 0.0f || grenadeBlastAt_ >= 0.0 || seesTarget_ || noticedAt_ < 0.0) return;
  if (now < nextGrenadeAt_ || now - lastSeenAt_ > memorySeconds * 0.5) return;
  const float distance = flatDistance(transform().position(), lastKnown_);
  if (distance > grenadeRange || distance < grenadeRadius) return;
  // Set before the roll, so a failed roll also costs the full interval instead of being repeated
  // at every think.
  nextGrenadeAt_ = now + grenadeInterval;
  if (engine::Random::value() >= grenadeChance) return;
  ++grenades_;
  grenadeAt_ = lastKnown_;
  grenadeBlastAt_ = now + grenadeFuse;
  (void)t;
}

void EnemyAI::updateGrenade(engine::GameObject& t, double now) {
  if (grenadeBlastAt_ < 0.0 || now < grenadeBlastAt_) return;
  grenadeBlastAt_ = -1.0;
  const glm::vec3 tpos = t.transform().position();
  const float distance =
      glm::distance(glm::vec2(tpos.x, tpos.z), glm::vec2(grenadeAt_.x, grenadeAt_.z));
  // Seen and heard wherever it lands, whether it hurts or not.
  engine::Particles::instance().explosion(grenadeAt_, std::min(grenadeRadius, 6.0f) * 0.5f);
  if (grenadeClip && shotHeardWithin > 0.0f) {
    const float near = std::clamp(1.0f - distance / shotHeardWithin, 0.0f, 1.0f);
    if (near > 0.0f) {
      auto* source = getComponent<engine::AudioSource>();
      if (!source) source = &gameObject().addComponent<engine::AudioSource>();
      source->setSpatial(true);
      source->playOneShotAt(grenadeClip, grenadeAt_,
                            near * near / std::max(source->volume(), 0.01f));
    }
  }
  if (distance > grenadeRadius) return;
  const glm::vec3 blast = grenadeAt_ + glm::vec3(0.0f, 0.3f, 0.0f);
  if (!Sight::clear(&gameObject(), blast, tpos + glm::vec3(0.0f, 0.5f, 0.0f), t, sightMask)) return;
  Damage::apply(t, grenadeDamage * (1.0f - 0.5f * distance / grenadeRadius), grenadeAt_);
}

void EnemyAI::think(engine::GameObject& t, double now) {
  // Cleared first, so each early return below means not seen. The tests go from cheap to costly,
  // with the ray last.
  seesTarget_ = false;
  const glm::vec3 pos = transform().position();
  const glm::vec3 eye = pos + glm::vec3(0.0f, eyeHeight, 0.0f);
  const glm::vec3 tpos = t.transform().position();
  const glm::vec3 aim = tpos + glm::vec3(0.0f, aimHeightOn(t), 0.0f);
  const float distance = glm::length(aim - eye);
  if (distance > sightRange) return;
  // Once it has noticed the target it keeps its eyes on it; before that, only what is in front
  // of it or close enough to hear.
  if (noticedAt_ < 0.0 && distance > hearingRange) {
    const float off =
        std::abs(std::remainder(yawOf(tpos - pos) - yawOf(transform().forward()), 360.0f));
    // The field of view is split evenly: 110 degrees allows 55 to either side.
    if (off > fieldOfView * 0.5f) return;
  }
  if (!lineOfSight(eye, aim, t)) return;
  seesTarget_ = true;
  lastSeenAt_ = now;
  lastKnown_ = tpos;
  if (noticedAt_ < 0.0) {
    noticedAt_ = now;
    nextShotAt_ = std::max(nextShotAt_, now + reactionTime);
  }
  // The first sight of the target is shouted to the allies near it.
  if (!toldAllies_) {
    toldAllies_ = true;
    // Allies are given the shouter's own position as the place to go, and their gunshotHearing
    // still limits how far the shout carries.
    if (alertRadius > 0.0f) alertAll(pos, alertRadius);
  }
}

bool EnemyAI::lineOfSight(glm::vec3 eye, glm::vec3 aim, engine::GameObject& t) const {
  return Sight::clear(&gameObject(), eye, aim, t, sightMask);
}

void EnemyAI::chase(glm::vec3 goal, float dt, double now) {
  const glm::vec3 pos = transform().position();
  if (flatDistance(pos, goal) <= stopDistance) {
    path_.clear();
    play(idleClip);
    return;
  }
  const NavGrid* g = grid.get();
  const float cell = g ? g->cellSize() : 1.0f;
  const bool exhausted = pathStep_ >= path_.size();
  if (now >= repathAt_ && (exhausted || flatDistance(goal, pathGoal_) > kRepathShift * cell)) {
    repathAt_ = now + kRepathSeconds;
    pathGoal_ = goal;
    pathStep_ = 0;
    if (!g || g->clearLine(pos, goal, kBodyClearance)) {
      path_.assign(1, goal);
    } else if (!g->findPath(pos, goal, path_)) {
      path_.clear();
    }
  }
  float budget = walkSpeed * dt;
  glm::vec3 p = pos;
  while (budget > 0.0f && pathStep_ < path_.size()) {
    glm::vec3 waypoint = path_[pathStep_];
    waypoint.y = p.y;
    const float left = flatDistance(p, waypoint);
    if (left <= kWaypointReach) {
      ++pathStep_;
      continue;
    }
    const float stepLength = std::min(budget, left);
    p += (waypoint - p) / left * stepLength;
    budget -= stepLength;
    turnTowards(waypoint, dt);
    break;  // one leg per frame; the rest of the budget is too small to matter
  }
  if (p != pos) {
    // Up and down the stairs and ramps of the grid's surfaces: the feet stay on the one below.
    if (g) p.y = g->groundAt(p);
    transform().setPosition(p);
    play(walkClip);
  } else {
    play(idleClip);
  }
}

void EnemyAI::turnTowards(glm::vec3 point, float dt) {
  const glm::vec3 pos = transform().position();
  const glm::vec3 to = point - pos;
  if (glm::length(glm::vec2(to.x, to.z)) < 1e-3f) return;
  const float current = yawOf(transform().forward());
  const float wanted = yawOf(to);
  // The shorter way round: from 170 to -170 is +20, so a step of 6 leads to 176 and not back
  // through zero.
  const float delta = std::remainder(wanted - current, 360.0f);
  const float step = turnSpeed * dt;
  const float yaw = std::abs(delta) <= step ? wanted : current + std::copysign(step, delta);
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw, 0.0f}));
}

void EnemyAI::shoot(engine::GameObject& t, double now) {
  ++shots_;
  if (magazine > 0 && --roundsLeft_ <= 0) {
    reloadUntil_ = now + reloadSeconds;
    takeCover(t, now);
  }
  nextShotAt_ = now + fireInterval * (0.85f + 0.3f * engine::Random::value());
  if (engine::GameObject* f = muzzleFlash.get()) {
    f->setActive(true);
    flashUntil_ = now + flashSeconds;
  }
  if (animation_ && animation_->getClip(shootClip)) {
    animation_->stop();
    animation_->play(shootClip);
  }
  const float distance = flatDistance(transform().position(), t.transform().position());
  if (shotClip && shotHeardWithin > 0.0f) {
    // Falls off with the square of the share of the hearing distance covered.
    const float near = std::clamp(1.0f - distance / shotHeardWithin, 0.0f, 1.0f);
    lastShotVolume_ = near * near;
    if (lastShotVolume_ > 0.0f) {
      auto* source = getComponent<engine::AudioSource>();
      if (!source) source = &gameObject().addComponent<engine::AudioSource>();
      if (source->clip() != shotClip) source->setClip(shotClip);
      source->setSpatial(true);  // heard from its side of the player's view
      source->setVolume(lastShotVolume_);
      source->play();
    }
  }
  const auto* pc = t.getComponent<PlayerBody>();
  const float share = pc && pc->crouching() ? crouchedHitShare : 1.0f;
  const bool hit = engine::Random::value() < chanceAt(distance) * share;
  if (hit) {
    ++hits_;
    Damage::apply(t, damage, transform().position());
  }
  showShot(t, hit);
}

// The flash at the muzzle and the tracer, from the same particles as the player's shots. A hit
// flies to the point on the target it aimed at. A miss flies along its own line, which passes
// beside the target's head (by turns left and right, across the line of fire; the game's random
// numbers are left alone: sights never change a fight), and ends where that line meets the level
// (a wall, the floor) or at `shotRange`, so the player sees it fly past.
void EnemyAI::showShot(const engine::GameObject& t, bool hit) {
  const engine::GameObject* f = muzzleFlash.get();
  const glm::vec3 muzzle =
      f ? f->transform().position() : transform().position() + glm::vec3(0.0f, eyeHeight, 0.0f);
  const glm::vec3 aim = t.transform().position() + glm::vec3(0.0f, aimHeightOn(t), 0.0f);
  glm::vec3 to = aim;
  if (!hit) {
    glm::vec3 across = glm::cross(aim - muzzle, glm::vec3(0.0f, 1.0f, 0.0f));
    const float len = glm::length(across);
    across = len > 1e-4f ? across / len : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 past =
        aim + across * (shots_ % 2 ? missWide : -missWide) + glm::vec3(0.0f, missHigh, 0.0f);
    to = missEnd(muzzle, past - muzzle, t);
  }
  lastShotEnd_ = to;
  engine::Particles& sights = engine::Particles::instance();
  sights.muzzleFlash(muzzle, glm::normalize(to - muzzle + glm::vec3(0.0f, 1e-4f, 0.0f)));
  sights.tracer(muzzle, to);
}

// Where a miss from `from` along `dir` stops: the first thing it meets other than this enemy and
// its target (which it passes), or `shotRange` along the line.
glm::vec3 EnemyAI::missEnd(glm::vec3 from, glm::vec3 dir, const engine::GameObject& t) const {
  const float dirLength = glm::length(dir);
  if (!(dirLength > 1e-4f)) return from;
  dir /= dirLength;
  float travelled = 0.0f;
  // A few casts at most: each one that meets the target goes on from just beyond it.
  for (int cast = 0; cast < 4 && travelled < shotRange; ++cast) {
    const glm::vec3 start = from + dir * travelled;
    engine::RaycastHit h;
    if (!Sight::raycast(&gameObject(), start, dir, shotRange - travelled, h, sightMask)) break;
    if (!h.gameObject || !Sight::belongsTo(h.gameObject, t)) return h.point;
    travelled += h.distance + 0.05f;
  }
  return from + dir * shotRange;
}

void EnemyAI::play(const std::string& clip) {
  engine::Animation* a = animation_.get();
  // Called every frame, so a clip already playing must not be restarted. An unknown clip name
  // leaves the current animation as it is.
  if (!a || a->isPlaying(clip) || !a->getClip(clip)) return;
  a->play(clip);
}

void EnemyAI::die(double now) {
  state_ = State::Dead;
  diedAt_ = now;
  seesTarget_ = false;
  path_.clear();
  flashUntil_ = -1.0;
  // Death also cancels a grenade still on its fuse. From here on update() does no more than wait
  // for corpseSeconds to pass and then switch the object off.
  grenadeBlastAt_ = -1.0;
  coverUntil_ = -1.0;
  if (engine::GameObject* f = muzzleFlash.get()) f->setActive(false);
}

}  // namespace shooter
