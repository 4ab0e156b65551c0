/*
 * Rebuilds the enemy list from a fresh tag query every frame, so the win check rests on what the
 * scene holds and not on the displayed counter. While the list is empty, the freeze is written
 * again each frame, with or without a GameManager.
 */
#include "game/play/enemy_left.h"

#include <algorithm>
#include <charconv>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/tags.h"

namespace game {

engine::Ref<EnemyLeft> EnemyLeft::instance;

namespace {

void appendInt(std::string& out, int value) {
  // The longest 32-bit int, "-2147483648", takes 11 characters, so the conversion always fits.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

}  // namespace

void EnemyLeft::awake() {
  instance = engine::Ref<EnemyLeft>(this);
}

void EnemyLeft::start() {
  myenemiesleft = enterTotalEnimes;
}

void EnemyLeft::update() {
  engine::GameObject::findGameObjectsWithTag(kEnemyTag, found_);
  enemies.clear();
  for (engine::GameObject* e : found_) enemies.emplace_back(e);
  enemiesLeft = static_cast<int>(enemies.size());
  if (enemiesLeft == 0) {
    // Repeats every frame while nothing is left; the controller acts on the first call only.
    if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete();
    engine::Time::setTimeScale(0.0f);
  }

  // Code elsewhere lowers this public counter, so it is clamped before display.
  myenemiesleft = std::max(myenemiesleft, 0);
  if (engine::Text* text = finalEnemyShowText.get()) {
    shown_.clear();
    appendInt(shown_, myenemiesleft);
    shown_ += '/';
    appendInt(shown_, enterTotalEnimes);
    text->setText(shown_);
  }
}

}  // namespace game
