#include "content/gameplay_stats.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/gameplay_pickups.h"
#include "content/gameplay_scene.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/enemy_damage.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/play/textscript.h"
#include "game/play/timers.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Text;
using namespace engine::ui::layout;

constexpr glm::vec4 kCaptionColour{0.75f, 0.78f, 0.84f, 1.0f};
constexpr glm::vec4 kCoinTextColour{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kPromptColour{0.10f, 0.12f, 0.16f, 0.80f};
constexpr float kPromptSeconds = 1.5f;
constexpr float kHintSeconds = 4.0f;

// The reward prompts a payment shows one of, at random.
constexpr std::array<std::string_view, 4> kRewardPrompts{"Nice shot!", "Coins!", "Great!",
                                                         "Bonus!"};

// One copy of the board: the four value displays of one panel.
struct BoardCopy {
  Text* coins = nullptr;
  Text* kills = nullptr;
  Text* score = nullptr;
  Text* time = nullptr;
};

Text* textOf(GameObject& label) {
  return label.getComponent<Text>();
}

// A board of four captioned values; in a row (the end panels) or in a column (the in-play
// corner). Until the board writes them (coins when the scene starts, kills and score on the first
// kill, time from a countdown) they read 0, or "-" for a level without a countdown.
BoardCopy statBoard(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos, bool row) {
  constexpr std::array<std::string_view, 4> kCaptions{"Coins", "Kills", "Score", "Time"};
  constexpr std::array<std::string_view, 4> kInitial{"0", "0", "0", "-"};
  const glm::vec2 cell = row ? glm::vec2{170, 44} : glm::vec2{220, 30};
  const glm::vec2 size = row ? glm::vec2{cell.x * 4, cell.y} : glm::vec2{cell.x, cell.y * 4};
  GameObject& board = group(parent, std::move(name), anchor, pos, size);
  std::array<Text*, 4> values{};
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    const float k = static_cast<float>(i);
    const glm::vec2 at = row ? glm::vec2{cell.x * k, 0} : glm::vec2{0, -cell.y * k};
    GameObject& c = group(board, std::string(kCaptions[i]), Anchor::TopLeft, at, cell);
    Text& caption = *textOf(label(c, "Caption", Anchor::Left, {0, 0}, {cell.x * 0.5f, cell.y},
                                  kCaptions[i], row ? 20 : 18));
    caption.setColor(kCaptionColour);
    caption.setAlignment(engine::TextAlignment::Left);
    Text& value = *textOf(label(c, "Value", Anchor::Right, {0, 0}, {cell.x * 0.5f, cell.y},
                                kInitial[i], row ? 28 : 22));
    value.setAlignment(engine::TextAlignment::Left);
    values[i] = &value;
  }
  return {values[0], values[1], values[2], values[3]};
}

game::Statistics& buildBoard(GamePlayScene& s) {
  auto& stats = GameObject::create("Statistics").addComponent<game::Statistics>();
  const BoardCopy play = statBoard(*s.pnGamePlay, "Statistics", Anchor::TopLeft, {20, -146}, false);
  const BoardCopy complete =
      statBoard(*s.pnLevelComplete, "Statistics", Anchor::Top, {0, -110}, true);
  const BoardCopy over = statBoard(*s.pnGameOver, "Statistics", Anchor::Center, {0, 20}, true);
  stats.scores = play.coins;
  stats.scores1 = complete.coins;
  stats.scores2 = over.coins;
  stats.KilledEnemies = play.kills;
  stats.KilledEnemies1 = complete.kills;
  stats.KilledEnemies2 = over.kills;
  stats.LevelScore = play.score;
  stats.LevelScore1 = complete.score;
  stats.LevelScore2 = over.score;
  stats.TimeLeft = play.time;
  stats.TimeLeft1 = complete.time;
  stats.TimeLeft2 = over.time;
  return stats;
}

// A prompt that hides itself timew8 seconds after each showing. It is its own picture and panel,
// so a later showing brings all of it back.
GameObject& selfHidingPrompt(GameObject& parent, std::string name, glm::vec2 pos, glm::vec2 size,
                             std::string_view text, float seconds) {
  GameObject& prompt = image(parent, std::move(name), Anchor::Top, pos, size, kPromptColour);
  prompt.getComponent<engine::Image>()->setRaycastTarget(false);
  label(prompt, "Text", Anchor::Stretch, {0, 0}, {-16, 0}, text, 30);
  auto& hide = prompt.addComponent<game::textscript>();
  hide.txtimage = &prompt;
  hide.parent = &prompt;
  hide.timew8 = seconds;
  return prompt;
}

std::vector<engine::Ref<GameObject>> buildRewardPrompts(GameObject& hud) {
  // Above the middle of the view, below the tutorial's tips.
  GameObject& holder = group(hud, "scoreobjects", Anchor::Center, {0, 70}, {420, 64});
  std::vector<engine::Ref<GameObject>> prompts;
  for (std::string_view text : kRewardPrompts) {
    GameObject& p =
        selfHidingPrompt(holder, std::string(text), {0, 0}, {420, 64}, text, kPromptSeconds);
    p.setActive(false);  // shown by a payment
    prompts.emplace_back(&p);
  }
  return prompts;
}

// A hint that comes up with the level and goes away by itself, hiding its text and then its panel.
void buildHint(GameObject& hud) {
  // Just above the bottom buttons, clear of the briefing panel in the middle.
  GameObject& panel = image(hud, "pnHint", Anchor::Bottom, {0, 106}, {560, 44}, kPromptColour);
  panel.getComponent<engine::Image>()->setRaycastTarget(false);
  GameObject& text = label(panel, "txtHint", Anchor::Stretch, {0, 0}, {-16, 0},
                           "Coins pay for new weapons in the shop.", 24);
  auto& hide = panel.addComponent<game::textscript>();
  hide.txtimage = &text;
  hide.parent = &panel;
  hide.timew8 = kHintSeconds;
}

void wireLevel(GamePlayLevel& level, const game::ScoreScript& coins, Text& coinDisplay,
               Text& countdown) {
  const LevelFile& file = *level.file;
  GameObject& root = *level.root;

  GameObject& pickups = GameObject::create("Pickups", &root);
  for (const Placement& p : file.coins) makeCoinPickup(pickups, p.position);
  for (const Placement& p : file.weaponPickups) makeWeaponPickup(pickups, "Weapon", p.position);

  if (file.countdown) {
    auto& timer = level.objectives->addComponent<game::Timers>();
    timer.timess = *file.countdown;
    timer.Timess = &countdown;
  }

  // Kept under the level's active templates, so the copies a death makes come out active.
  GameObject& smoke = makeSmokeTemplate(*level.templates);
  GameObject& gun =
      makeWeaponPickup(*level.templates, "PickupGun", level.templates->transform().position());

  auto hook = [&](GameObject* enemy) {
    auto* damage = enemy->getComponent<game::EnemyDamage>();
    if (!damage) return;
    damage->Enemy = enemy;
    damage->scoreobjects = coins.scoreobjects;
    damage->textScore = &coinDisplay;
    damage->fXSmoke = &smoke;
    damage->PickupGun = &gun;
  };
  for (GameObject* e : level.enemies) hook(e);
  for (GameObject* e : level.soldiers) hook(e);
}

}  // namespace

void buildPlayStatistics(GamePlayScene& s) {
  GameObject& hud = *s.pnGamePlay;
  buildBoard(s);

  Text& coinDisplay =
      *textOf(label(hud, "textScore", Anchor::TopLeft, {20, -90}, {220, 48}, "", 34));
  coinDisplay.setColor(kCoinTextColour);
  coinDisplay.setAlignment(engine::TextAlignment::Left);
  Text& countdown = *textOf(label(hud, "Timess", Anchor::Top, {0, -136}, {220, 40}, "", 32));

  auto& coins = GameObject::create("ScoreScript").addComponent<game::ScoreScript>();
  coins.scoreobjects = buildRewardPrompts(hud);
  buildHint(hud);

  for (GamePlayLevel& level : s.levels) wireLevel(level, coins, coinDisplay, countdown);
}

}  // namespace content
