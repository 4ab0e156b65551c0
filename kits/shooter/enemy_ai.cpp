#include "kits/shooter/enemy_ai.h"


#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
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
constexpr double kRepathSeconds = 0.5;
// Shoulder room kept from blocked cells when walking a straight line.
constexpr float kBodyClearance = 0.35f;

float flatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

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
    nextShotAt_ = std::max(nextShotAt_, now + reactionTime);
  }
  lastSeenAt_ = now;
  lastKnown_ = where;
  nextThinkAt_ = now;  // it looks round at once
}

int EnemyAI::alertAll(glm::vec3 where, float radius) {
  int n = 0;
  for (const engine::Ref<EnemyAI>& ref : registry()) {
    EnemyAI* ai = ref.get();
    if (!ai || !ai->isActiveAndEnabled() || ai->state_ == State::Dead) continue;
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
  return targetHeight * std::clamp(pc->crouchEyeHeight / pc->eyeHeight, 0.0f, 1.0f);
}

void EnemyAI::start() {
  damage_ = getComponent<EnemyHealth>();
  animation_ = getComponent<engine::Animation>();
  if (!grid)
    for (engine::GameObject* g = &gameObject(); g && !grid; g = g->parent())
      grid = g->getComponent<NavGrid>();
  if (const EnemyHealth* d = damage_.get()) lastHitPoints_ = d->hitPoints;
  // Enemies of one level do not all look around in the same frame.
  nextThinkAt_ = engine::Time::timeAsDouble() + thinkInterval * engine::Random::value();
  if (engine::GameObject* f = muzzleFlash.get()) f->setActive(false);
  play(idleClip);
}

engine::GameObject* EnemyAI::currentTarget() {
  if (engine::GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  if (targetTag.empty()) return nullptr;
  engine::GameObject* found = engine::GameObject::findWithTag(targetTag);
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
  if (dt <= 0.0f) return;

  engine::GameObject* t = currentTarget();
  const PlayerBody* victim = t ? t->getComponent<PlayerBody>() : nullptr;
  if (!t || (victim && victim->isDead())) {
    state_ = State::Idle;
    seesTarget_ = false;
    play(idleClip);
    return;
  }
  // A hit tells it where the shooter is, even from behind.
  if (d && d->hitPoints < lastHitPoints_) alert(t->transform().position());
  if (d) lastHitPoints_ = d->hitPoints;

  if (now >= nextThinkAt_) {
    nextThinkAt_ = now + thinkInterval;
    think(*t, now);
  }
  if (noticedAt_ < 0.0 || now - lastSeenAt_ > memorySeconds) {
    noticedAt_ = -1.0;
    state_ = State::Idle;
    play(idleClip);
    return;
  }

  const glm::vec3 pos = transform().position();
  const glm::vec3 tpos = t->transform().position();
  const float distance = flatDistance(pos, tpos);
  if (seesTarget_ && distance <= attackRange) {
    state_ = State::Attack;
    turnTowards(tpos, dt);
    const glm::vec3 f = transform().forward();
    const float off = std::abs(std::remainder(yawOf(tpos - pos) - yawOf(f), 360.0f));
    if (now >= nextShotAt_ && off <= kAimTolerance) shoot(*t, now);
    if (!(animation_ && animation_->isPlaying(shootClip))) play(idleClip);
    return;
  }
  state_ = State::Chase;
  chase(seesTarget_ ? tpos : lastKnown_, dt, now);
}

void EnemyAI::think(engine::GameObject& t, double now) {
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
  const float delta = std::remainder(wanted - current, 360.0f);
  const float step = turnSpeed * dt;
  const float yaw = std::abs(delta) <= step ? wanted : current + std::copysign(step, delta);
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw, 0.0f}));
}

void EnemyAI::shoot(engine::GameObject& t, double now) {
  ++shots_;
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
  const auto* pc = t.getComponent<PlayerBody>();
  const float share = pc && pc->crouching() ? crouchedHitShare : 1.0f;
  const bool hit = engine::Random::value() < chanceAt(distance) * share;
  if (hit) {
    ++hits_;
    Damage::apply(t, damage);
  }
  showShot(t, hit);
}

// The flash at the muzzle and the tracer: to the target's chest when it hits, past it when not.
void EnemyAI::showShot(const engine::GameObject& t, bool hit) {
  const engine::GameObject* f = muzzleFlash.get();
  const glm::vec3 muzzle =
      f ? f->transform().position() : transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
  glm::vec3 to = t.transform().position() + glm::vec3(0.0f, 1.1f, 0.0f);
  // A miss passes beside the head, by turns left and right (the game's random numbers are
  // left alone: sights never change a fight).
  if (!hit) to += glm::vec3(shots_ % 2 ? 0.5f : -0.5f, 0.35f, 0.0f);
  engine::Particles& sights = engine::Particles::instance();
  sights.muzzleFlash(muzzle, glm::normalize(to - muzzle + glm::vec3(0.0f, 1e-4f, 0.0f)));
  sights.tracer(muzzle, to);
}

void EnemyAI::play(const std::string& clip) {
  engine::Animation* a = animation_.get();
  if (!a || a->isPlaying(clip) || !a->getClip(clip)) return;
  a->play(clip);
}

void EnemyAI::die(double now) {
  state_ = State::Dead;
  diedAt_ = now;
  seesTarget_ = false;
  path_.clear();
  flashUntil_ = -1.0;
  if (engine::GameObject* f = muzzleFlash.get()) f->setActive(false);
}

}  // namespace shooter
