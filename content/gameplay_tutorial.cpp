#include "content/gameplay_tutorial.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/gameplay_scene.h"
#include "content/tutorial_words.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/objective_trigger.h"
#include "game/play/prompt_queue.h"
#include "game/play/textoffscript.h"
#include "game/play/textscript.h"
#include "game/play/tutorial.h"
#include "kits/minimap/minimap.h"
#include "kits/touch/input_action.h"
#include "kits/touch/input_words.h"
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

// Where every tip and hint shows: below the health bar, narrow enough to clear SWAP and the
// grenade button on a 4:3 screen with a banner up, tall enough for three lines, and far from the
// controls at the bottom of the screen (DROP, PICK UP).
// Only one of them is up at a time (the PromptQueue), so they share the box.
constexpr glm::vec2 kTipBoxAt{0, -232};
constexpr glm::vec2 kTipBox{560, 96};
constexpr int kTipFontSize = 24;
constexpr float kHintSeconds = 4.0f;

// Told when the last step is done, in the second before the level completes.
constexpr std::string_view kClosingTip =
    "Training complete! Well done, recruit: the level is yours.";

// One tip in the box, hidden; its text in the words of the input in use.
GameObject& tip(GameObject& holder, std::string name, std::string_view line) {
  GameObject& t = image(holder, std::move(name), Anchor::Stretch, {0, 0}, {0, 0}, kTipColour);
  t.getComponent<engine::Image>()->setRaycastTarget(false);
  GameObject& text = label(t, "Text", Anchor::Stretch, {0, 0}, {-24, 0},
                           tipText(line, touch::InputKind::Touch), kTipFontSize);
  auto& words = text.addComponent<touch::InputWords>();
  words.text = text.getComponent<engine::Text>();
  words.touchText = tipText(line, touch::InputKind::Touch);
  words.desktopText = tipText(line, touch::InputKind::Desktop);
  words.padText = tipText(line, touch::InputKind::Pad);
  t.setActive(false);  // the Tutorial shows them one at a time
  return t;
}

struct Tips {
  GameObject* holder = nullptr;
  std::vector<engine::Ref<GameObject>> steps;
  GameObject* closing = nullptr;
};

Tips buildTips(GameObject& hud, const LevelFile& file) {
  Tips tips;
  tips.holder = &group(hud, "tutorials", Anchor::Top, kTipBoxAt, kTipBox);
  for (std::size_t i = 0; i < file.tutorial.size(); ++i)
    tips.steps.emplace_back(&tip(*tips.holder, "Tip" + std::to_string(i + 1), file.tutorial[i]));
  tips.closing = &tip(*tips.holder, "TipEnd", kClosingTip);
  tips.holder->setActive(false);  // the PromptQueue shows it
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
// watchers sit on the same object for the same reason. Returns the holder of its tips.
GameObject& buildLevelTutorial(GamePlayLevel& level, GameObject& hud,
                               const TutorialTargets& targets) {
  GameObject& object = GameObject::create("Tutorial", level.root);
  auto& tutorial = object.addComponent<game::Tutorial>();
  Tips tips = buildTips(hud, *level.file);
  tutorial.tutorials = std::move(tips.steps);
  tutorial.closing = tips.closing;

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
  return *tips.holder;
}

// A hint that comes up with the level and goes away by itself, hiding its text and then its
// panel. In a holder of its own, so the PromptQueue can hold it back without touching the panel
// its textscript hides. Returns the holder.
GameObject& buildHint(GameObject& hud) {
  GameObject& holder = group(hud, "hints", Anchor::Top, kTipBoxAt, kTipBox);
  GameObject& panel = image(holder, "pnHint", Anchor::Top, {0, 0}, {kTipBox.x, 56}, kTipColour);
  panel.getComponent<engine::Image>()->setRaycastTarget(false);
  GameObject& text = label(panel, "txtHint", Anchor::Stretch, {0, 0}, {-24, 0},
                           "Coins pay for new weapons in the shop.", kTipFontSize);
  auto& hide = panel.addComponent<game::textscript>();
  hide.txtimage = &text;
  hide.parent = &panel;
  hide.timew8 = kHintSeconds;
  holder.setActive(false);  // the PromptQueue shows it
  return holder;
}

// The start-of-level banner, just above the crosshair where the eyes are and clear of the HUD's
// controls (the tips' box, which it shares, is empty while it shows); hidden until the briefing
// closes; its timed hide waits for that too
// (the PromptQueue shows the one and switches on the other).
game::textoffscript& buildBanner(GameObject& hud, GameObject*& banner) {
  GameObject& b =
      label(hud, "txtMissionStart", Anchor::Center, {0, 40}, {700, 80}, "Mission start!", 48);
  b.getComponent<engine::Text>()->setColor(kBannerColour);
  b.setActive(false);
  auto& hide = GameObject::create("textoffscript").addComponent<game::textoffscript>();
  hide.txt = &b;
  hide.setEnabled(false);
  banner = &b;
  return hide;
}

}  // namespace

LevelTutorialBuilder buildTutorial(GamePlayScene& s) {
  const TutorialTargets targets = buildTargets(s);
  auto& queue = GameObject::create("PromptQueue").addComponent<game::PromptQueue>();
  queue.briefing = s.panelMission;
  GameObject* banner = nullptr;
  queue.bannerHide = &buildBanner(*s.pnGamePlay, banner);
  queue.banner = banner;
  // The hint first, then the tips: a tip that comes up meanwhile waits for the hint to go.
  queue.layers.emplace_back(&buildHint(*s.pnGamePlay));
  LevelTutorialBuilder add = [queue = engine::Ref<game::PromptQueue>(&queue),
                              hud = engine::Ref<GameObject>(s.pnGamePlay),
                              targets](GamePlayLevel& level) {
    if (level.file->tutorial.empty() || !queue || !hud) return;
    queue->layers.emplace_back(&buildLevelTutorial(level, *hud, targets));
  };
  for (GamePlayLevel& level : s.levels) add(level);
  return add;
}

}  // namespace content
