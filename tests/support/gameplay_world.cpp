#include "tests/support/gameplay_world.h"

#include <gtest/gtest.h>

#include "content/ads_object.h"
#include "content/gameplay_scene.h"
#include "content/scenes.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/play/tags.h"
#include "kits/adsim/ad_sim_system.h"
#include "game/progress/preferences.h"

namespace testing_support {

namespace {
// The scenes the play scene's buttons lead to; a stand-in is registered for any not built yet.
constexpr std::string_view kExitScenes[] = {"MainMenu", "LevelSelection", "LoadingScene"};
// What the ad manager logs for each entry of its video sequence, served or not.
constexpr std::string_view kVideoRotationLines[] = {"empty video sequences",
                                                    "Admob Rewarded",
                                                    "Facebook Rewarded",
                                                    "Facebook Rewarded NOT Available",
                                                    "Orrin",
                                                    "Orrin1",
                                                    "Orrin Rewarded"};
}  // namespace

GamePlayWorld::GamePlayWorld() {
  engine::Log::setEchoLevel(engine::LogLevel::Warning);
  engine::RuntimeOptions options;
  options.dataDir = dir_.path();
  runtime_ = std::make_unique<engine::Runtime>(options);
  content::registerScenes(engine());
  for (std::string_view name : kExitScenes)
    if (!engine().hasScene(name))
      engine().registerScene(std::string(name), [n = std::string(name)] {
        engine::GameObject::create(n + "Stand-in");
      });
}

GamePlayWorld::~GamePlayWorld() = default;

int GamePlayWorld::useLevels(const std::vector<std::string>& texts) {
  levels_.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<content::ContentError> errors;
    const std::string name = (i < 9 ? "0" : "") + std::to_string(i + 1) + ".level";
    auto level = content::parseLevel(texts[i], name, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.format();
    if (level) levels_.push_back(std::move(*level));
  }
  customLevels_ = true;
  engine().registerScene(std::string(content::kGamePlayScene),
                         [this] { content::buildGamePlay(levels_); });
  return static_cast<int>(levels_.size());
}

void GamePlayWorld::play(int level) {
  game::Preferences::Instance().setLevel(level);
  loadGamePlay();
}

void GamePlayWorld::loadGamePlay() {
  engine().loadNow(content::kGamePlayScene);
  engine().frame();
}

engine::GameObject* GamePlayWorld::find(std::string_view nameOrPath) {
  const auto slash = nameOrPath.find('/');
  engine::GameObject* first = engine::GameObject::find(nameOrPath.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  engine::GameObject* rest = first->child(nameOrPath.substr(slash + 1));
  return rest && rest->activeInHierarchy() ? rest : nullptr;
}

void GamePlayWorld::tap(std::string_view nameOrPath) {
  engine::GameObject* button = find(nameOrPath);
  ASSERT_NE(button, nullptr) << nameOrPath << " is not shown";
  const auto* rect = button->getComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << nameOrPath << " has no rectangle";
  const glm::vec2 at = rect->screenRect().center();
  engine::EventSystem* events = engine::EventSystem::active();
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(events->elementAt(at), button) << nameOrPath << " is covered at its centre";
  engine::InputSystem* input = engine::InputSystem::active();
  input->queueMouseButton(0, true, at.x, at.y);
  engine().frame();
  input->queueMouseButton(0, false, at.x, at.y);
  engine().frame();
}

engine::GameObject& GamePlayWorld::object(std::string_view nameOrPath) {
  engine::GameObject* o = find(nameOrPath);
  EXPECT_NE(o, nullptr) << nameOrPath << " is not shown";
  if (!o) throw std::runtime_error("no object " + std::string(nameOrPath));
  return *o;
}

void GamePlayWorld::putPlayerAt(glm::vec3 position) {
  engine::GameObject* player = engine::GameObject::findWithTag(game::kPlayerTag);
  ASSERT_NE(player, nullptr);
  player->transform().setPosition(position);
}

void GamePlayWorld::installAds() {
  // No network fills: every request is made and logged, but no full-screen ad comes up to hold
  // game time while a scenario counts seconds.
  if (adsim::AdSimSystem* sim = adsim::AdSimSystem::find()) {
    adsim::Config config = sim->config();
    config.fillRate = 0.0;
    sim->setConfig(config);
  }
  content::createAdsObject();
}

int GamePlayWorld::videoRequests() const {
  int n = 0;
  for (std::string_view line : kVideoRotationLines) n += log_.count(line);
  return n;
}

std::string levelText(std::string_view header, const std::vector<std::string>& map) {
  std::string text(header);
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "map:\n";
  for (const std::string& row : map) text += row + '\n';
  return text;
}

}  // namespace testing_support
