#include "content/gameplay_tutorial.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/gameplay_scene.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/objective_trigger.h"
#include "game/play/textoffscript.h"
#include "game/play/tutorial.h"
#include "kits/minimap/minimap.h"
#include "kits/touch/input_action.h"
#include "kits/touch/touch_axes.h"

namespace content {

namespace {

using engine::GameObject;
using namespace engine::ui::layout;

constexpr glm::vec4 kTipColour{0.05f, 0.20f, 0.30f, 0.85f};
constexpr glm::vec4 kHealthBack{0.10f, 0.10f, 0.10f, 0.70f};
constexpr glm::vec4 kHealthFill{0.25f, 0.85f, 0.30f, 0.95f};
constexpr glm::vec4 kRadarColour{0.05f, 0.12f, 0.08f, 0.75f};
constexpr glm::vec4 kBannerColour{1.0f, 0.82f, 0.25f, 1.0f};

// The HUD elements the information steps of the tutorial ask the player to tap.
struct TutorialTargets {
  GameObject* healthBar = nullptr;
  GameObject* missionKey = nullptr;
  GameObject* radar = nullptr;
  GameObject* briefing = nullptr;
};

TutorialTargets buildTargets(GamePlayScene& s) {
  GameObject& hud = *s.pnGamePlay;
  TutorialTargets t;

  // The player's health: the shooter kit's health display fills "Fill" from the hit points.
  // Below the radar and the objective's key, and tall enough to tap.
  GameObject& bar = button(hud, "HealthBar", Anchor::Top, {0, -176}, {360, 44}, "", kHealthBack);
  GameObject& fill = image(bar, "Fill", Anchor::Stretch, {0, 0}, {-6, -6}, kHealthFill);
  fill.getComponent<engine::Image>()->setRaycastTarget(false);
  t.healthBar = &bar;
  s.healthBar = &bar;
  s.healthFill = &fill;

  // The objective's key: a marker beside the briefing button.
  t.missionKey = &button(hud, "MissionKey", Anchor::TopRight, {-252, -20}, {96, 96}, "!");

  // Beside the corner counters, clear of the weapon buttons on the right.
  GameObject& radar =
      button(hud, "Radar", Anchor::TopLeft, {250, -20}, {150, 150}, "", kRadarColour);
  auto& map = radar.addComponent<minimap::Minimap>();
  map.player = s.player;
  map.size = 150.0f;
  t.radar = &radar;

  t.briefing = s.btnBriefing;
  return t;
}

std::vector<engine::Ref<GameObject>> buildTips(GameObject& hud, const LevelFile& file) {
  // Below the health bar, narrow enough to clear SWAP on a 4:3 screen, tall enough for three lines.
  GameObject& holder = group(hud, "tutorials", Anchor::Top, {0, -232}, {560, 96});
  std::vector<engine::Ref<GameObject>> tips;
  for (std::size_t i = 0; i < file.tutorial.size(); ++i) {
    GameObject& tip =
        image(holder, "Tip" + std::to_string(i + 1), Anchor::Stretch, {0, 0}, {0, 0}, kTipColour);
    tip.getComponent<engine::Image>()->setRaycastTarget(false);
    label(tip, "Text", Anchor::Stretch, {0, 0}, {-24, 0}, file.tutorial[i], 24);
    tip.setActive(false);  // the Tutorial shows them one at a time
    tips.emplace_back(&tip);
  }
  return tips;
}

// Raises `step` of the tutorial when the named button goes down or the named axes start to move.
void bindInput(GameObject& on, game::Tutorial& tutorial, std::string_view step,
               std::string_view button, std::vector<std::string> axes) {
  auto& action = on.addComponent<touch::InputAction>();
  action.buttonName = std::string(button);
  action.axisNames = std::move(axes);
  action.onAction.bind(tutorial, step);
}

void bindClick(GameObject* target, game::Tutorial& tutorial, std::string_view step) {
  if (!target) return;
  if (auto* b = target->getComponent<engine::Button>()) b->onClick.bind(tutorial, step);
}

// The Tutorial sits under the level's root, so only a played tutorial level runs it; its input
// watchers sit on the same object for the same reason.
void buildLevelTutorial(GamePlayLevel& level, GameObject& hud, const TutorialTargets& targets) {
  GameObject& object = GameObject::create("Tutorial", level.root);
  auto& tutorial = object.addComponent<game::Tutorial>();
  tutorial.tutorials = buildTips(hud, *level.file);

  const auto& steps = game::kTutorialSteps;
  bindInput(object, tutorial, steps[0], "",
            {std::string(touch::kHorizontal), std::string(touch::kVertical)});
  bindInput(object, tutorial, steps[1], "",
            {std::string(touch::kMouseX), std::string(touch::kMouseY)});
  // Picking up: walking over a weapon on the floor, or the pick-up button.
  bindInput(object, tutorial, steps[2], "PickUp", {});
  for (GameObject* pickup : level.weaponPickups)
    if (auto* zone = pickup->getComponent<game::ObjectiveTrigger>())
      zone->onReached.bind(tutorial, steps[2]);
  bindInput(object, tutorial, steps[3], "Zoom", {});
  bindInput(object, tutorial, steps[4], "Fire", {});
  bindClick(targets.healthBar, tutorial, steps[5]);
  bindClick(targets.briefing, tutorial, steps[6]);
  bindClick(targets.missionKey, tutorial, steps[7]);
  bindClick(targets.radar, tutorial, steps[8]);
}

void buildBanner(GameObject& hud) {
  GameObject& banner =
      label(hud, "txtMissionStart", Anchor::Center, {0, 220}, {700, 80}, "Mission start!", 56);
  banner.getComponent<engine::Text>()->setColor(kBannerColour);
  GameObject::create("textoffscript").addComponent<game::textoffscript>().txt = &banner;
}

}  // namespace

void buildTutorial(GamePlayScene& s) {
  const TutorialTargets targets = buildTargets(s);
  for (GamePlayLevel& level : s.levels)
    if (!level.file->tutorial.empty()) buildLevelTutorial(level, *s.pnGamePlay, targets);
  buildBanner(*s.pnGamePlay);
}

}  // namespace content
