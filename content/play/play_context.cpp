#include "content/play/play_context.h"

#include <array>
#include <string>
#include <string_view>

#include "content/game_sounds.h"
#include "content/gameplay_scene.h"
#include "content/gameplay_stats.h"
#include "content/play/player_hands.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/play/textscript.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Text;
using namespace engine::ui::layout;

constexpr glm::vec4 kCoinTextColour{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kPromptColour{0.10f, 0.12f, 0.16f, 0.80f};
constexpr glm::vec4 kFuseColour{0.55f, 0.06f, 0.04f, 0.85f};
constexpr float kPromptSeconds = 1.5f;
constexpr std::string_view kCoinClip = "coin";

// The reward prompts a payment shows one of, at random.
constexpr std::array<std::string_view, 4> kRewardPrompts{"Nice shot!", "Coins!", "Great!",
                                                         "Bonus!"};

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

}  // namespace

PlayContext buildPlayContext(GamePlayScene& s) {
  PlayContext play;
  play.player = s.player;
  play.hud = s.pnGamePlay;
  GameObject& hud = *s.pnGamePlay;

  game::Statistics& board = buildStatisticsBoard(s);
  Text& coinDisplay =
      *label(hud, "textScore", Anchor::TopLeft, {20, -90}, {220, 48}, "", 34).getComponent<Text>();
  coinDisplay.setColor(kCoinTextColour);
  coinDisplay.setAlignment(engine::TextAlignment::Left);
  play.coinDisplay = &coinDisplay;
  board.textScore = &coinDisplay;
  play.countdown =
      label(hud, "Timess", Anchor::Top, {0, -136}, {220, 40}, "", 32).getComponent<Text>();
  // The planted bomb's fuse, large, where the mission clock would stand: the bomb mission has none.
  GameObject& fuse = image(hud, "FuseDisplay", Anchor::Top, {0, -20}, {300, 88}, kFuseColour);
  fuse.getComponent<engine::Image>()->setRaycastTarget(false);
  play.fuse = label(fuse, "txtFuse", Anchor::Stretch, {0, 0}, {0, 0}, "", 56).getComponent<Text>();
  fuse.setActive(false);  // shown while a fuse burns

  auto& coins = GameObject::create("ScoreScript").addComponent<game::ScoreScript>();
  coins.scoreobjects = buildRewardPrompts(hud);
  play.rewardPrompts = coins.scoreobjects;

  // The weapons' sounds, then the hands that play them; the weapon pick-up sound plays from the
  // player, who stays when the pickup leaves the scene.
  addGameSounds();
  play.pickupSound = &buildPlayerHands(s);
  // The chime of a coin taken: a source of its own on the player, so it never cuts off the weapon
  // pick-up sound.
  GameObject& coinSound = GameObject::create("CoinSound", s.player);
  play.coinSound = &coinSound.addComponent<engine::AudioSource>();
  play.coinSound->setClip(engine::AudioClips::get(kCoinClip));
  return play;
}

}  // namespace content
