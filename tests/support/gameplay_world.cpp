/*
 * Runs play-scene scenarios from level texts to assertions. The parsed levels stay in the fixture,
 * and the builder registered with the engine reads them when the scene loads, so custom levels
 * have to be set before play() starts the scene. Lookups, taps and the teleport then act on what
 * is active in that scene. Ad scenarios are checked through the captured log, not through the ad
 * manager's own state.
 */
#include "tests/support/gameplay_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "content/ads_object.h"
#include "content/gameplay_scene.h"
#include "engine/core/engine.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "kits/adsim/ad_sim_system.h"

namespace testing_support {

namespace {
// What the ad manager logs for each entry of its video sequence, served or not.
constexpr std::string_view kVideoRotationLines[] = {"empty video sequences",
                                                    "Admob Rewarded",
                                                    "Facebook Rewarded",
                                                    "Facebook Rewarded NOT Available",
                                                    "Orrin",
                                                    "Orrin1",
                                                    "Orrin Rewarded"};
}  // namespace

int GamePlayWorld::useLevels(const std::vector<std::string>& texts) {
  levels_.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<content::ContentError> errors;
    char name[32];
    std::snprintf(name, sizeof name, "%02zu.level", i + 1);
    auto level = content::parseLevel(texts[i], name, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.format();
    // A text that fails to parse is left out, so the ones after it move down: if the second of
    // three fails, the third becomes level 2 and the result is 2.
    if (level) levels_.push_back(std::move(*level));
  }
  // The builder reads levels_ through `this` when it runs, so the fixture must be alive at each
  // load.
  engine().registerScene(std::string(content::kGamePlayScene),
                         [this] { content::buildGamePlay(levels_); });
  return static_cast<int>(levels_.size());
}

void GamePlayWorld::play(int level) {
  game::Preferences::Instance().setLevel(level);
  startAt(content::kGamePlayScene);
}

engine::GameObject* GamePlayWorld::find(std::string_view nameOrPath) {
  const auto slash = nameOrPath.find('/');
  // Without a slash, `slash` is npos and substr() keeps the whole name.
  engine::GameObject* first = engine::GameObject::find(nameOrPath.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  engine::GameObject* rest = first->child(nameOrPath.substr(slash + 1));
  return rest && rest->activeInHierarchy() ? rest : nullptr;
}

engine::GameObject& GamePlayWorld::object(std::string_view nameOrPath) {
  engine::GameObject* o = find(nameOrPath);
  if (!o) {
    ADD_FAILURE() << nameOrPath << " is not shown";
    // ADD_FAILURE() only records the failure, and a reference cannot be null, so throwing is the
    // way out.
    throw std::runtime_error("no active object " + std::string(nameOrPath));
  }
  return *o;
}

bool GamePlayWorld::tap(std::string_view nameOrPath) {
  engine::GameObject* target = find(nameOrPath);
  if (!target) {
    ADD_FAILURE() << "tap: " << nameOrPath << " is not shown";
    return false;
  }
  return GameWorld::tap(target->path());
}

void GamePlayWorld::putPlayerAt(glm::vec3 position) {
  engine::GameObject* player = engine::GameObject::findWithTag(game::kPlayerTag);
  // The assertion leaves only this function: without a player the test is marked failed, but the
  // caller carries on.
  ASSERT_NE(player, nullptr);
  player->transform().setPosition(position);
}

void GamePlayWorld::installAds() {
  if (adsim::AdSimSystem* sim = adsim::AdSimSystem::find()) {
    adsim::Config config = sim->config();
    // Set before the ad manager is created, so that even its earliest requests go unfilled.
    config.fillRate = 0.0;
    sim->setConfig(config);
  }
  content::createAdsObject();
}

int GamePlayWorld::videoRequests() {
  int n = 0;
  for (std::string_view line : kVideoRotationLines) n += log().count(line);
  return n;
}

}  // namespace testing_support
