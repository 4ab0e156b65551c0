#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot_fingers.h"
#include "content/level_catalog.h"
#include "content/level_file.h"
#include "content/play/level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/nav_grid.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/sight.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/touch/joystick.h"
#include "kits/touch/touch_button.h"

namespace app {

namespace {

using engine::GameObject;
namespace si = shooter::input;

constexpr std::string_view kPlayScene = "GamePlay";
// Heights above the feet: where the player's eyes are, and where the bot aims on an enemy.
constexpr float kChest = 1.2f;
// Enemies farther than this are not looked for.
constexpr float kSightRange = 60.0f;
// The bot stops walking up to an enemy it is fighting at this distance.
constexpr float kFightDistance = 11.0f;
// A foe in sight that the crosshair has not reached for this long (the edge of a door in the
// way of the gun but not of the eyes) is walked up to, which changes the angle.
constexpr double kBlockedShotSeconds = 2.0;
// Zoomed in for targets beyond this distance, out again nearer than the second.
// Below this health (the health bar's figure) it fights crouched, behind what cover there is.
constexpr float kHurtHealth = 50.0f;
// A grenade goes at a foe this far off (beyond its own blast), at most this often.
constexpr float kGrenadeMin = 8.0f;
constexpr float kGrenadeMax = 16.0f;
constexpr double kGrenadeSeconds = 5.0;
constexpr double kGrenadeWait = 2.5;  // the grenade's fuse and a little more
constexpr float kZoomInDistance = 18.0f;
constexpr float kZoomOutDistance = 12.0f;
// The bomb's blast: the bot runs farther than this from the planting point.
constexpr float kSafeFromBlast = 13.0f;
// Pixels a swipe moves per frame at most.
constexpr float kMaxSwipe = 70.0f;
// Degrees per pixel of swipe the bot expects before it has seen one (it then learns the figure).
constexpr float kFirstLookGain = 0.2f;
// What the bot saw of a foe (a sight ray) holds until it or the foe moved this far, or this long
// passed (about a player's reaction time): the rays were most of a bot run's work.
constexpr float kSightMoved = 0.3f;
constexpr double kSightSeconds = 0.2;
// What lay under the crosshair is cast once a frame: a frame that asks twice (to shoot, to throw)
// gets the same answer.
constexpr double kRepathSeconds = 0.8;
constexpr double kStuckCheckSeconds = 1.2;
constexpr float kWaypointReach = 0.6f;

float yawOf(glm::vec3 d) {
  return glm::degrees(std::atan2(d.x, d.z));
}
float pitchOf(glm::vec3 d) {
  return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
}
float wrap(float degrees) {
  return std::remainder(degrees, 360.0f);
}
float flatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Any object of this name, shown or not.
GameObject* findAny(engine::Engine& e, std::string_view name) {
  GameObject* found = nullptr;
  e.forEachObject([&](GameObject& g) {
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

bool shown(const engine::Ref<GameObject>& ref) {
  const GameObject* g = ref.get();
  return g && g->activeInHierarchy();
}

glm::vec2 centreOf(const GameObject& g) {
  const auto* rt = g.getComponent<engine::RectTransform>();
  return rt ? rt->screenRect().center() : glm::vec2(g.transform().position());
}

class Autoplay {
 public:
  Autoplay(engine::Engine& e, const content::LevelFile& level, bool verbose, std::ostream& out)
      : engine_(e), level_(level), verbose_(verbose), out_(out), fingers_(input()) {}

  // Plays until the outcome is shown or the limit passes. True when the level was won.
  bool play(const std::function<void()>& step, double limitSeconds, std::string& why);
  // The health bar's figure: the player's hit points, 0 when there is no player.
  int healthLeft() const {
    const shooter::PlayerBody* pc = character_.get();
    return pc ? std::max(0, static_cast<int>(std::lround(pc->hitPoints))) : 0;
  }

 private:
  struct Foe {
    engine::Ref<GameObject> object;
    glm::vec3 position{0.0f};
    bool soldier = false;
    bool visible = false;
  };
  // The last sight ray to a foe: from where, to where, when, and whether it was clear.
  struct SightMemo {
    const GameObject* object = nullptr;
    glm::vec3 eye{0.0f}, chest{0.0f};
    double at = -1.0;
    bool visible = false;
  };
  struct CrosshairMemo {
    glm::vec3 eye{0.0f}, forward{0.0f};
    double at = -1.0;
    bool onFoe = false;
  };
  struct Plan {
    std::optional<glm::vec3> moveTo;
    const Foe* fight = nullptr;
    bool run = false;
    bool canMove = true;
  };

  static engine::InputSystem& input() { return *engine::InputSystem::active(); }

  void findScene();
  void think();
  void see();
  bool inSight(std::size_t slot, const GameObject& foe, glm::vec3 from, glm::vec3 chest);
  bool tutorialStep(Plan& plan);
  Plan plan();
  void drive(const Plan& plan);
  void steer(glm::vec3 goal, bool run);
  void aim(std::optional<glm::vec3> at);
  void shoot(const Foe* target);
  void takeCover(const Plan& plan);
  void throwGrenade(const Plan& plan);
  void zoomFor(const Foe* target);
  void learnLook();
  bool tapObject(const engine::Ref<GameObject>& object);
  GameObject* control(std::string_view buttonName) const;
  bool pressControl(std::string_view buttonName);
  glm::vec3 eye() const;
  glm::vec3 forward() const;
  bool crosshairOnFoe() const;
  glm::vec3 safeSpot(glm::vec3 danger) const;
  void say(const std::string& line);

  engine::Engine& engine_;
  const content::LevelFile& level_;
  bool verbose_;
  std::ostream& out_;
  BotFingers fingers_;
  shooter::NavGrid grid_;

  engine::Ref<GameObject> player_, view_, complete_, over_, briefing_, closeBriefing_, pause_,
      resume_, tips_, healthBar_, missionKey_, radar_, openBriefing_, bomb_, plantingPoint_;
  engine::Ref<shooter::PlayerBody> character_;
  engine::Ref<shooter::WeaponInventory> inventory_;
  engine::Ref<engine::Camera> camera_;
  float normalFov_ = 60.0f;
  glm::vec2 lookHome_{900.0f, 360.0f};

  std::vector<Foe> foes_;
  std::vector<GameObject*> found_;       // scratch of see()
  std::vector<std::size_t> byDistance_;  // scratch of see(): foes_ nearest first
  std::vector<SightMemo> sightMemo_;     // one per foe slot, in the order see() finds them
  mutable CrosshairMemo crosshairMemo_;
  engine::Ref<GameObject> quarry_;  // the foe being hunted
  std::vector<glm::vec3> path_;
  std::size_t pathStep_ = 0;
  glm::vec3 pathGoal_{1e9f};
  double now_ = 0.0;
  double repathAt_ = 0.0;
  double nextStuckCheck_ = 0.0;
  glm::vec3 stuckFrom_{0.0f};
  double sidestepUntil_ = -1.0;
  float sidestep_ = 1.0f;
  bool wantedMove_ = false;

  float lookGain_ = kFirstLookGain;
  float lastYaw_ = 0.0f;
  bool fireDown_ = false;
  double lastClearShot_ = 0.0;  // when the crosshair last lay on the foe fought, or none was
  double zoomTapAt_ = -10.0;
  double reloadTapAt_ = -10.0;
  double runTapAt_ = -10.0;
  double crouchTapAt_ = -10.0;
  double grenadeTapAt_ = -10.0;
  double tapAt_ = -10.0;
  int tip_ = -1;
  double tipSince_ = 0.0;
  bool tipDone_ = false;
  bool bombPlanted_ = false;
  std::optional<glm::vec3> safeSpot_;
  double nextReportAt_ = 0.0;
};

void Autoplay::say(const std::string& line) {
  if (!verbose_) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%7.2f] ", now_);
  out_ << "autoplay: " << stamp << line << "\n";
}

void Autoplay::findScene() {
  GameObject* p = GameObject::findWithTag(game::kPlayerTag);
  player_ = p;
  character_ = p ? p->getComponent<shooter::PlayerBody>() : nullptr;
  inventory_ = p ? p->getComponent<shooter::WeaponInventory>() : nullptr;
  if (const shooter::PlayerBody* pc = character_.get()) view_ = pc->view;
  if (GameObject* v = view_.get()) camera_ = v->getComponent<engine::Camera>();
  if (const engine::Camera* c = camera_.get()) normalFov_ = c->fieldOfView;
  complete_ = findAny(engine_, "pnLevelComplete");
  over_ = findAny(engine_, "pnGameOver");
  briefing_ = findAny(engine_, "panelMission");
  if (GameObject* b = briefing_.get()) closeBriefing_ = b->child("btnCloseBriefing");
  pause_ = findAny(engine_, "pnPause");
  if (GameObject* pp = pause_.get()) resume_ = pp->child("btnResume");
  tips_ = findAny(engine_, "tutorials");
  healthBar_ = findAny(engine_, "HealthBar");
  missionKey_ = findAny(engine_, "MissionKey");
  radar_ = findAny(engine_, "Radar");
  openBriefing_ = findAny(engine_, "btnBriefing");
  bomb_ = GameObject::find(game::kTimeBombName);
  plantingPoint_ = GameObject::find(game::kBombPlacingPositionName);

  // The map of the level file: where a person can walk.
  content::fillWalkGrid(level_, grid_);
  // A path never has more steps than the map has surfaces: room for the longest, once.
  path_.reserve(static_cast<std::size_t>(level_.width) * static_cast<std::size_t>(level_.height) *
                shooter::NavGrid::kLayers);

  // A spot of the view to swipe on: right of centre, where no control is.
  if (engine::EventSystem* events = engine::EventSystem::active()) {
    const float w = static_cast<float>(engine_.screenWidth());
    const float h = static_cast<float>(engine_.screenHeight());
    for (glm::vec2 f : {glm::vec2(0.62f, 0.55f), glm::vec2(0.55f, 0.45f), glm::vec2(0.7f, 0.6f),
                        glm::vec2(0.45f, 0.55f), glm::vec2(0.6f, 0.35f)}) {
      const glm::vec2 spot{f.x * w, f.y * h};
      if (!events->hitTest(spot)) {
        lookHome_ = spot;
        break;
      }
    }
  }
}

glm::vec3 Autoplay::eye() const {
  const GameObject* v = view_.get();
  return v ? v->transform().position() : glm::vec3(0.0f);
}

glm::vec3 Autoplay::forward() const {
  const GameObject* v = view_.get();
  return v ? v->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

// What the bot sees of the enemies: every one still standing, and whether it is in the open.
// Only the foes the plan can act on get a sight ray: the nearest one in the open (the one it
// fights), the foe being hunted and the nearest of each kind (the next to be hunted). Every
// other foe counts as unseen, which changes nothing the bot does.
void Autoplay::see() {
  foes_.clear();
  const GameObject* me = player_.get();
  if (!me) return;
  const glm::vec3 from = eye();
  const glm::vec3 feet = me->transform().position();
  for (std::string_view tag : {game::kEnemyTag, game::kSoldierTag}) {
    GameObject::findGameObjectsWithTag(tag, found_);
    for (GameObject* g : found_) {
      const auto* damage = g->getComponent<shooter::EnemyHealth>();
      if (!damage || damage->isDead()) continue;
      Foe f;
      f.object = g;
      f.position = g->transform().position();
      f.soldier = tag == game::kSoldierTag;
      foes_.push_back(f);
    }
  }
  const auto look = [&](std::size_t i) {
    Foe& f = foes_[i];
    const glm::vec3 chest = f.position + glm::vec3(0.0f, kChest, 0.0f);
    if (GameObject* g = f.object.get(); g && glm::length(chest - from) < kSightRange)
      f.visible = inSight(i, *g, from, chest);
    return f.visible;
  };
  byDistance_.clear();
  for (std::size_t i = 0; i < foes_.size(); ++i) byDistance_.push_back(i);
  // Ties keep the order they were found in, as the plan's own choice does.
  std::sort(byDistance_.begin(), byDistance_.end(), [&](std::size_t a, std::size_t b) {
    const float da = glm::distance(foes_[a].position, feet);
    const float db = glm::distance(foes_[b].position, feet);
    return da < db || (da == db && a < b);
  });
  for (std::size_t i : byDistance_)
    if (look(i)) break;
  bool nearestSoldier = false, nearestOther = false;
  for (std::size_t i : byDistance_) {
    bool& done = foes_[i].soldier ? nearestSoldier : nearestOther;
    if (!done) look(i);
    done = true;
    if (foes_[i].object == quarry_) look(i);
  }
}

// Whether the line from the eye to the foe's chest is open, from the memo of the foe's slot while
// neither end moved much and it is fresh, else from a new ray.
bool Autoplay::inSight(std::size_t slot, const GameObject& foe, glm::vec3 from, glm::vec3 chest) {
  if (slot >= sightMemo_.size()) sightMemo_.resize(slot + 1);
  SightMemo& m = sightMemo_[slot];
  if (m.object == &foe && now_ - m.at < kSightSeconds && glm::distance(m.eye, from) < kSightMoved &&
      glm::distance(m.chest, chest) < kSightMoved)
    return m.visible;
  m.object = &foe;
  m.eye = from;
  m.chest = chest;
  m.at = now_;
  m.visible = shooter::Sight::clear(player_.get(), from, chest, foe);
  return m.visible;
}

GameObject* Autoplay::control(std::string_view buttonName) const {
  for (const auto& ref : touch::TouchButton::enabledButtons()) {
    touch::TouchButton* b = ref.get();
    if (b && b->isActiveAndEnabled() && b->buttonName == buttonName) return &b->gameObject();
  }
  return nullptr;
}

// Taps an on-screen element if it is shown and nothing covers it; one tap every few frames, so
// each lands in a frame of its own.
bool Autoplay::tapObject(const engine::Ref<GameObject>& object) {
  GameObject* g = object.get();
  if (!g || !g->activeInHierarchy() || now_ - tapAt_ < 0.1) return false;
  const glm::vec2 at = centreOf(*g);
  engine::EventSystem* events = engine::EventSystem::active();
  if (events && events->elementAt(at) != g) return false;
  fingers_.tap(at);
  tapAt_ = now_;
  return true;
}

bool Autoplay::pressControl(std::string_view buttonName) {
  GameObject* g = control(buttonName);
  return g && tapObject(g);
}

void Autoplay::learnLook() {
  const shooter::PlayerBody* pc = character_.get();
  if (!pc) return;
  const float yaw = pc->yaw();
  const float moved = fingers_.lookMoved().x;
  if (std::abs(moved) > 3.0f) {
    const float gain = wrap(yaw - lastYaw_) / moved;
    if (gain > 0.01f && gain < 3.0f) lookGain_ = 0.5f * lookGain_ + 0.5f * gain;
  }
  lastYaw_ = yaw;
}

bool Autoplay::crosshairOnFoe() const {
  const glm::vec3 from = eye(), ahead = forward();
  CrosshairMemo& m = crosshairMemo_;
  if (m.at == now_ && m.eye == from && m.forward == ahead) return m.onFoe;
  m.eye = from;
  m.forward = ahead;
  m.at = now_;
  m.onFoe = false;
  engine::RaycastHit hit;
  if (!shooter::Sight::raycast(player_.get(), from, ahead, 80.0f, hit) || !hit.gameObject)
    return false;
  for (const Foe& f : foes_)
    if (const GameObject* g = f.object.get(); g && shooter::Sight::belongsTo(hit.gameObject, *g))
      m.onFoe = true;
  return m.onFoe;
}

// The walkable place nearest to the player that is at least kSafeFromBlast from the danger (or
// the farthest one reachable, when none is that far).
glm::vec3 Autoplay::safeSpot(glm::vec3 danger) const {
  const glm::vec3 me = player_ ? player_->transform().position() : glm::vec3(0.0f);
  glm::vec3 best = me;
  float bestScore = std::numeric_limits<float>::max();
  std::vector<glm::vec3> way;
  for (int z = 0; z < grid_.depth(); ++z) {
    for (int x = 0; x < grid_.width(); ++x) {
      const shooter::NavGrid::Cell c{x, z};
      if (!grid_.walkable(c)) continue;
      const glm::vec3 p = grid_.centre(c);
      const float away = glm::distance(p, danger);
      // Far enough counts first; among those, the shortest walk.
      const float score = (away >= kSafeFromBlast ? 0.0f : 1000.0f - away) + glm::distance(p, me);
      if (score >= bestScore) continue;
      if (!grid_.findPath(me, p, way)) continue;
      best = p;
      bestScore = score;
    }
  }
  return best;
}

bool Autoplay::play(const std::function<void()>& step, double limitSeconds, std::string& why) {
  findScene();
  if (!player_) {
    why = "no player in the play scene";
    return false;
  }
  const double start = engine::Time::unscaledTime();
  while (true) {
    now_ = engine::Time::unscaledTime() - start;
    if (shown(complete_)) {
      fingers_.liftAll();
      return true;
    }
    if (shown(over_)) {
      why = "game over";
      fingers_.liftAll();
      return false;
    }
    if (now_ > limitSeconds || engine_.quitRequested()) {
      why = "not won within the time limit";
      fingers_.liftAll();
      return false;
    }
    think();
    step();
    learnLook();
  }
}

void Autoplay::think() {
  if (shown(briefing_)) {
    // The briefing panel covers the view: read it and close it, as a player does.
    fingers_.liftAll();
    fireDown_ = false;
    tapObject(closeBriefing_);
    return;
  }
  if (shown(pause_)) {
    fingers_.liftAll();
    tapObject(resume_);
    return;
  }
  see();
  Plan p = plan();
  drive(p);
  if (verbose_ && now_ >= nextReportAt_) {
    nextReportAt_ = now_ + 1.0;
    const glm::vec3 at = player_->transform().position();
    char line[200];
    int visible = 0;
    for (const Foe& f : foes_) visible += f.visible ? 1 : 0;
    const shooter::PlayerBody* pc = character_.get();
    std::snprintf(line, sizeof line, "at (%.1f, %.1f) yaw %.0f hp %.0f; %zu foes, %d in sight%s%s",
                  at.x, at.z, pc ? pc->yaw() : 0.0f, pc ? pc->hitPoints : 0.0f, foes_.size(),
                  visible, p.fight ? "; fighting" : "", p.moveTo ? "; walking" : "");
    say(line);
    for (const Foe& f : foes_)
      if (!f.visible) {
        std::snprintf(line, sizeof line, "  unseen foe at (%.1f, %.1f)", f.position.x,
                      f.position.z);
        say(line);
      }
  }
}

// The tutorial: do what the tip on screen asks. Returns false when no tip is up.
bool Autoplay::tutorialStep(Plan& plan) {
  const GameObject* tips = tips_.get();
  if (!tips || !tips->activeInHierarchy()) return false;
  int shownTip = -1;
  const auto& all = tips->children();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->activeInHierarchy()) shownTip = static_cast<int>(i);
  if (shownTip < 0) return false;
  if (shownTip != tip_) {
    tip_ = shownTip;
    tipSince_ = now_;
    tipDone_ = false;
    say("tip " + std::to_string(tip_ + 1));
  }
  // A tip that stays up after its action was done gets the action again.
  if (tipDone_ && now_ - tipSince_ > 3.0) {
    tipDone_ = false;
    tipSince_ = now_;
  }
  const GameObject* me = player_.get();
  switch (tip_) {
    case 0:  // walk: a push on the stick
      if (!tipDone_) {
        plan.moveTo = me->transform().position() + me->transform().forward() * 2.0f;
        tipDone_ = now_ - tipSince_ > 0.4;
      }
      break;
    case 1:  // look around: a swipe (aim() turns towards this point)
      if (!tipDone_) tipDone_ = now_ - tipSince_ > 0.4;
      break;
    case 2:  // pick up the weapon on the floor: walk over it
      if (!level_.weaponPickups.empty()) {
        plan.moveTo = level_.weaponPickups.front().position;
      } else if (!tipDone_) {
        tipDone_ = pressControl(si::kPickUp);
      }
      break;
    case 3:
      if (!tipDone_) tipDone_ = pressControl(si::kZoom);
      break;
    case 4:
      if (!tipDone_) tipDone_ = pressControl(si::kFire);
      break;
    case 5:
      if (!tipDone_) tipDone_ = tapObject(healthBar_);
      break;
    case 6:
      if (!tipDone_) tipDone_ = tapObject(openBriefing_);
      break;
    case 7:
      if (!tipDone_) tipDone_ = tapObject(missionKey_);
      break;
    case 8:
      if (!tipDone_) tipDone_ = tapObject(radar_);
      break;
    default:
      break;
  }
  return true;
}

Autoplay::Plan Autoplay::plan() {
  Plan p;
  const GameObject* me = player_.get();
  if (!me) return p;
  const glm::vec3 pos = me->transform().position();
  p.canMove = control(si::kJump) != nullptr && !touch::Joystick::enabledSticks().empty();

  // Fight the nearest enemy in the open.
  const Foe* fight = nullptr;
  for (const Foe& f : foes_)
    if (f.visible &&
        (!fight || glm::distance(f.position, pos) < glm::distance(fight->position, pos)))
      fight = &f;
  p.fight = fight;

  if (tutorialStep(p)) return p;

  const game::Mission m = level_.mission;
  auto nearest = [&](bool soldiers) -> const Foe* {
    // The foe being hunted stays the quarry while it stands: always taking the one nearest in a
    // straight line can swing the bot back and forth between two foes whose ways lead off in
    // opposite directions, each step making the other one the nearer.
    for (const Foe& f : foes_)
      if (f.soldier == soldiers && f.object == quarry_) return &f;
    const Foe* best = nullptr;
    for (const Foe& f : foes_)
      if (f.soldier == soldiers &&
          (!best || glm::distance(f.position, pos) < glm::distance(best->position, pos)))
        best = &f;
    quarry_ = best ? best->object : engine::Ref<GameObject>();
    return best;
  };
  auto hunt = [&](const Foe* quarry) {
    if (!quarry) return;
    // Walk up to it until it is in the open and near enough; then stand and shoot.
    const bool blocked = now_ - lastClearShot_ > kBlockedShotSeconds;
    if (!(quarry->visible && glm::distance(quarry->position, pos) < kFightDistance) || blocked)
      p.moveTo = quarry->position;
    if (!p.fight && quarry->visible) p.fight = quarry;
  };

  switch (game::missionInfo(m).objective) {
    case game::Objective::PlantBomb: {
      GameObject* bomb = bomb_.get();
      const GameObject* point = plantingPoint_.get();
      if (bomb && bomb->activeInHierarchy() && point) {
        const bool carried = flatDistance(bomb->transform().position(), pos) < 1.5f;
        p.moveTo = carried ? point->transform().position() : bomb->transform().position();
      } else if (point) {
        if (!bombPlanted_) {
          bombPlanted_ = true;
          safeSpot_ = safeSpot(point->transform().position());
          say("bomb planted; running clear");
        }
        if (safeSpot_ && flatDistance(*safeSpot_, pos) > kWaypointReach) p.moveTo = *safeSpot_;
      }
      p.run = true;
      break;
    }
    case game::Objective::ReachVehicle:
      if (level_.vehicle) {
        p.moveTo = level_.vehicle->position;
        p.run = true;
      } else {
        hunt(nearest(false));
      }
      break;
    case game::Objective::Report:
      // A goal to reach, unless the eliminate-all counter is the way to win.
      if (!level_.goals.empty() && !level_.enemyCount) {
        p.moveTo = level_.goals.front().position;
        p.run = !fight;
      } else {
        hunt(nearest(false));
      }
      break;
    case game::Objective::KillSoldiers:
      hunt(nearest(true));
      break;
  }
  if (!p.canMove) p.moveTo.reset();
  // Its own grenade is in the air: it waits for the blast rather than walk into it.
  if (now_ - grenadeTapAt_ < kGrenadeWait) p.moveTo.reset();
  return p;
}

void Autoplay::drive(const Plan& p) {
  const GameObject* me = player_.get();
  if (!me) return;
  const glm::vec3 pos = me->transform().position();

  // Legs.
  if (p.moveTo && flatDistance(*p.moveTo, pos) > 0.4f) {
    steer(*p.moveTo, p.run && !p.fight);
  } else {
    wantedMove_ = false;
    fingers_.stick({}, 0.0f, glm::vec2(0.0f));
    path_.clear();
  }

  // Eyes: the enemy being fought, else the way ahead.
  std::optional<glm::vec3> lookAt;
  if (p.fight) {
    lookAt = p.fight->position + glm::vec3(0.0f, kChest, 0.0f);
  } else if (tip_ == 1 && !tipDone_ && tips_ && tips_->activeInHierarchy()) {
    lookAt = eye() + glm::vec3(std::sin(glm::radians(lastYaw_ + 40.0f)), 0.0f,
                               std::cos(glm::radians(lastYaw_ + 40.0f)));
  } else if (pathStep_ < path_.size()) {
    lookAt = path_[pathStep_] + glm::vec3(0.0f, eye().y - pos.y, 0.0f);
  } else if (!foes_.empty() && !p.canMove) {
    // Standing where it cannot move: turn to the nearest enemy it knows of.
    lookAt = foes_.front().position + glm::vec3(0.0f, kChest, 0.0f);
  }
  aim(lookAt);
  zoomFor(p.fight);
  shoot(p.fight);
  takeCover(p);
  throwGrenade(p);
}

void Autoplay::takeCover(const Plan& p) {
  const shooter::PlayerBody* pc = character_.get();
  if (!pc || !control(si::kCrouch) || now_ - crouchTapAt_ < 0.5) return;
  // Only in a fight it means to win by shooting: the unarmed runs keep running.
  const game::Objective o = game::missionInfo(level_.mission).objective;
  const bool racing = o == game::Objective::ReachVehicle || o == game::Objective::PlantBomb;
  const bool want = !racing && p.fight && control(si::kFire) && pc->hitPoints < kHurtHealth;
  if (want != pc->crouching() && pressControl(si::kCrouch)) {
    crouchTapAt_ = now_;
    say(want ? "hurt: down behind cover" : "up again");
  }
}

void Autoplay::throwGrenade(const Plan& p) {
  if (!p.fight || now_ - grenadeTapAt_ < kGrenadeSeconds || !control(si::kGrenade)) return;
  const GameObject* me = player_.get();
  if (!me || !crosshairOnFoe()) return;
  const float d = flatDistance(p.fight->position, me->transform().position());
  if (d < kGrenadeMin || d > kGrenadeMax) return;
  // Worth one when foes stand together.
  int together = 0;
  for (const Foe& f : foes_)
    if (f.visible && flatDistance(f.position, p.fight->position) < 4.0f) ++together;
  // Never from behind cover: a throw from a crouch lands on the crate in front.
  const shooter::PlayerBody* pc = character_.get();
  if (!pc || pc->crouching()) return;
  if (together >= 2 && pressControl(si::kGrenade)) {
    grenadeTapAt_ = now_;
    say("grenade");
  }
}

void Autoplay::steer(glm::vec3 goal, bool run) {
  const GameObject* me = player_.get();
  const glm::vec3 pos = me->transform().position();
  const GameObject* stick = nullptr;
  for (const auto& ref : touch::Joystick::enabledSticks())
    if (const touch::Joystick* j = ref.get(); j && j->isActiveAndEnabled())
      stick = &j->gameObject();
  if (!stick) return;

  if (now_ >= repathAt_ || glm::distance(goal, pathGoal_) > 1.0f || pathStep_ >= path_.size()) {
    repathAt_ = now_ + kRepathSeconds;
    pathGoal_ = goal;
    pathStep_ = 0;
    if (!grid_.findPath(pos, goal, path_)) path_.assign(1, goal);
  }
  while (pathStep_ < path_.size() && flatDistance(path_[pathStep_], pos) < kWaypointReach &&
         pathStep_ + 1 < path_.size())
    ++pathStep_;
  if (pathStep_ >= path_.size()) return;

  // Stuck against something the map does not show (a body, a prop): jump and step aside.
  if (!wantedMove_) {
    wantedMove_ = true;
    stuckFrom_ = pos;
    nextStuckCheck_ = now_ + kStuckCheckSeconds;
  } else if (now_ >= nextStuckCheck_) {
    if (flatDistance(stuckFrom_, pos) < 0.5f && now_ > sidestepUntil_) {
      sidestepUntil_ = now_ + 0.7;
      sidestep_ = -sidestep_;
      pressControl(si::kJump);
      repathAt_ = 0.0;
      say("stuck; stepping aside");
    }
    stuckFrom_ = pos;
    nextStuckCheck_ = now_ + kStuckCheckSeconds;
  }

  glm::vec3 to = path_[pathStep_] - pos;
  to.y = 0.0f;
  if (glm::length(to) < 1e-3f) return;
  glm::vec3 dir = glm::normalize(to);
  if (now_ < sidestepUntil_)
    dir = glm::normalize(dir + glm::vec3(dir.z, 0.0f, -dir.x) * sidestep_ * 1.5f);
  const glm::vec3 f = me->transform().forward();
  const glm::vec3 flatF = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
  const glm::vec3 right{flatF.z, 0.0f, -flatF.x};
  const glm::vec2 value{glm::dot(dir, right), glm::dot(dir, flatF)};
  const auto* rt = stick->getComponent<engine::RectTransform>();
  const float radius = rt ? 0.5f * std::min(rt->size().x, rt->size().y) : 100.0f;
  fingers_.stick(centreOf(*stick), radius * 0.95f, value);

  const shooter::PlayerBody* pc = character_.get();
  if (run && pc && !pc->running() && now_ - runTapAt_ > 0.5 && glm::length(to) > 4.0f) {
    if (pressControl(si::kRun)) runTapAt_ = now_;
  }
}

void Autoplay::aim(std::optional<glm::vec3> at) {
  const shooter::PlayerBody* pc = character_.get();
  if (!at || !pc) {
    fingers_.look(lookHome_, glm::vec2(0.0f));
    return;
  }
  const glm::vec3 d = *at - eye();
  // Against where the crosshair is, as a person sees it: a shot's kick counts, so the bot pulls
  // against the recoil.
  const glm::vec2 kick = pc->recoil();
  const float yawError = wrap(yawOf(d) - (pc->yaw() + kick.y));
  const float pitchError = pitchOf(d) - (pc->pitch() + kick.x);
  glm::vec2 px{yawError / lookGain_, pitchError / lookGain_};
  if (std::abs(yawError) < 0.15f) px.x = 0.0f;
  if (std::abs(pitchError) < 0.15f) px.y = 0.0f;
  const float len = glm::length(px);
  if (len > kMaxSwipe) px *= kMaxSwipe / len;
  fingers_.look(lookHome_, px);
}

void Autoplay::zoomFor(const Foe* target) {
  const engine::Camera* cam = camera_.get();
  if (!cam || now_ - zoomTapAt_ < 0.4) return;
  const bool zoomed = cam->fieldOfView < normalFov_ - 1.0f;
  const float d = target ? glm::distance(target->position, player_->transform().position()) : 0.0f;
  // In the tutorial the zoom is the lesson; after it, back out.
  const bool want = target ? (zoomed ? d > kZoomOutDistance : d > kZoomInDistance) : false;
  if (want != zoomed && !(tips_ && tips_->activeInHierarchy() && tip_ == 3)) {
    if (pressControl(si::kZoom)) zoomTapAt_ = now_;
  }
}

void Autoplay::shoot(const Foe* target) {
  GameObject* fire = control(si::kFire);
  const shooter::WeaponInventory* inv = inventory_.get();
  const shooter::Weapon* w = inv ? inv->current() : nullptr;
  const bool onTarget = target && fire && crosshairOnFoe();
  if (!target || onTarget) lastClearShot_ = now_;
  if (!onTarget) {
    if (fireDown_ && fire) fingers_.hold(BotFingers::kFireFinger, centreOf(*fire), false);
    fireDown_ = false;
    // Between fights: a fresh magazine.
    if (!target && w && !w->reloading() && w->ammoInMagazine < w->magazineSize / 2 &&
        now_ - reloadTapAt_ > 1.0) {
      if (pressControl(si::kReload)) reloadTapAt_ = now_;
    }
    return;
  }
  // A single-shot weapon needs a fresh press for every shot; an automatic one is held.
  const bool down = (w && w->automatic) ? true : !fireDown_;
  fingers_.hold(BotFingers::kFireFinger, centreOf(*fire), down);
  fireDown_ = down;
}

}  // namespace

int runAutoplay(engine::Engine& engine, const std::function<void()>& step,
                const AutoplayOptions& options, std::ostream& out) {
  // Only the level played is parsed here (the play scene reads them all once more).
  std::vector<content::ContentError> errors;
  int count = 0;
  const std::optional<content::LevelFile> file =
      content::loadLevel(options.levelsDir, options.level, errors, count);
  for (const content::ContentError& e : errors) out << "autoplay: " << e.format() << "\n";
  if (!errors.empty()) return 3;
  if (options.level < 1 || options.level > count || !file) {
    out << "autoplay: no level " << options.level << "; the levels are 1 to " << count << "\n";
    return 2;
  }
  if (!engine.hasScene(kPlayScene) || !engine::InputSystem::active()) {
    out << "autoplay: the play scene or the input system is missing\n";
    return 3;
  }
  // The level to play, chosen as the level selection would: stored, and unlocked.
  {
    game::Preferences& unlock = game::Preferences::Instance();
    if (unlock.LevelUnlock() < options.level) unlock.setLevelUnlock(options.level);
  }
  game::Preferences::Instance().setLevel(options.level);
  engine.loadNow(kPlayScene);
  step();

  const content::LevelFile& level = *file;
  Autoplay bot(engine, level, options.verbose, out);
  std::string why;
  const double started = engine::Time::unscaledTime();
  const bool won = bot.play(step, options.limitSeconds, why);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::unscaledTime() - started);
  if (won) {
    out << "autoplay: level " << options.level << " (" << level.title << ") won in " << seconds
        << " s, " << bot.healthLeft() << " health left\n";
    return 0;
  }
  out << "autoplay: level " << options.level << " (" << level.title << ") lost after " << seconds
      << " s, " << bot.healthLeft() << " health left: " << why << "\n";
  return 1;
}

}  // namespace app
