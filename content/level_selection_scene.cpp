#include "content/level_selection_scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/frontend_style.h"
#include "content/level_catalog.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/frontend/level_selection.h"

namespace content {
namespace {

using engine::GameObject;
using game::LevelSelection;
using namespace engine::ui::layout;
using namespace content::frontend;

constexpr int kLevels = LevelSelection::kDisplayedLevels;
constexpr int kColumns = 8;
constexpr glm::vec2 kLevelButton{84, 84};
constexpr glm::vec2 kLevelPitch{96, 100};  // from one button's corner to the next one's
constexpr glm::vec2 kDetails{440, 560};
constexpr glm::vec2 kCover{440, 248};
constexpr int kCoverPixels[2] = {64, 36};
constexpr glm::vec4 kLockedColour{0.22f, 0.25f, 0.30f, 1.0f};

// The headline of each mission type on its card, in Mission order.
constexpr std::array<std::string_view, 6> kMissionHeadlines{
    "Complete the objective", "Reach the vehicle in time", "Snipe every soldier", "Beat the clock",
    "Plant the bomb",         "Hunt down every soldier",
};
static_assert(kMissionHeadlines.size() == game::kMissions.size(), "one headline per Mission");

// What a level's cover and card show; levels without a file yet show as coming soon.
struct LevelCard {
  std::string title = "Coming soon";
  std::string headline = "New mission on the way";
  std::string briefing;
  const LevelLook* look = nullptr;
};

std::vector<LevelCard> levelCards() {
  std::vector<LevelCard> cards(kLevels);
  std::vector<ContentError> errors;  // the content check reports these; the menu shows what loads
  for (const LevelFile& file : loadLevels(defaultLevelsDir(), errors)) {
    if (file.number < 1 || file.number > kLevels) continue;
    LevelCard& c = cards[file.number - 1];
    c.title = file.title;
    c.headline = std::string(kMissionHeadlines[static_cast<std::size_t>(file.mission)]);
    c.briefing = file.briefing;
    c.look = &file.look();
  }
  return cards;
}

std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f);
}

// A small generated picture: the level's sky fading into its ground, with a band of its walls.
engine::Sprite coverPicture(int level, const LevelLook* look) {
  const glm::vec3 sky = look ? look->sky : glm::vec3(0.25f, 0.27f, 0.32f);
  const glm::vec3 ground = look ? look->floor : glm::vec3(0.12f, 0.13f, 0.16f);
  const glm::vec3 wall = look ? look->wall : glm::vec3(0.18f, 0.19f, 0.22f);
  const int w = kCoverPixels[0];
  const int h = kCoverPixels[1];
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);  // rows run bottom-up
    for (int x = 0; x < w; ++x) {
      // A skyline of blocks whose heights vary with the level, so neighbours look different.
      const int block = (x / 8 + level) % 4;
      const bool building = y < h / 3 + block * 3;
      glm::vec3 c = building ? wall : glm::mix(ground, sky, t);
      if (y < h / 5) c = ground;
      std::uint8_t* px = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
      px[0] = channel(c.r);
      px[1] = channel(c.g);
      px[2] = channel(c.b);
      px[3] = 255;
    }
  }
  return engine::Sprite::generated("cover" + std::to_string(level), w, h, std::move(rgba));
}

// The start object's animation: a gentle pulse that invites a tap, switched off by start.
std::shared_ptr<const engine::AnimationClip> pulseClip() {
  auto clip = std::make_shared<engine::AnimationClip>("pulse", engine::WrapMode::PingPong);
  clip->addCurve("", engine::AnimationClip::Property::Scale,
                 {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(1.06f, 1.06f, 1.0f)}});
  return clip;
}

void buildLevelGrid(GameObject& root, LevelSelection& screen) {
  GameObject& grid =
      group(root, "levels", Anchor::TopLeft, {40, -120}, {kColumns * kLevelPitch.x, 500});
  for (int n = 1; n <= kLevels; ++n) {
    const int i = n - 1;
    const glm::vec2 at{(i % kColumns) * kLevelPitch.x, -(i / kColumns) * kLevelPitch.y};
    GameObject& b = onClick(button(grid, "level" + std::to_string(n), Anchor::TopLeft, at,
                                   kLevelButton, std::to_string(n)),
                            screen, "btnSelectLevel", n);
    // Shown by the scene: the screen hides it on unlocked levels and gives it its picture.
    GameObject& lock = image(b, "lock", Anchor::Stretch, {0, 0}, {0, 0}, kLockedColour);
    lock.getComponent<engine::Image>()->setRaycastTarget(false);
    label(lock, "Text", Anchor::Center, {0, 0}, {80, 40}, "LOCKED", 16);
    screen.levels.push_back(b.getComponent<engine::Button>());
  }
}

void buildDetails(GameObject& root, LevelSelection& screen, const std::vector<LevelCard>& cards) {
  GameObject& details =
      image(root, "Details", Anchor::TopRight, {-40, -120}, kDetails, kCardColour);
  // Under the covers: seen only until a level is chosen.
  label(details, "Hint", Anchor::Top, {0, -100}, {400, 60}, "Choose a level", 30);

  for (int n = 1; n <= kLevels; ++n) {
    const LevelCard& card = cards[n - 1];
    GameObject& cover = hidden(image(details, "Cover" + std::to_string(n), Anchor::Top, {0, 0},
                                     kCover, coverPicture(n, card.look)));
    label(cover, "Number", Anchor::TopLeft, {16, -12}, {200, 56}, "LEVEL " + std::to_string(n), 36);
    label(cover, "Title", Anchor::BottomLeft, {16, 12}, {408, 44}, card.title, 30)
        .getComponent<engine::Text>()
        ->setAlignment(engine::TextAlignment::Left);
    screen.Cover[n - 1] = &cover;

    GameObject& mission = hidden(group(details, "mission" + std::to_string(n), Anchor::Top,
                                       {0, -kCover.y - 12}, {kDetails.x - 32, 180}));
    heading(mission, "Headline", Anchor::Top, {0, 0}, {kDetails.x - 32, 44}, card.headline, 30);
    auto& brief = *label(mission, "Briefing", Anchor::Top, {0, -52}, {kDetails.x - 32, 128},
                         card.briefing, kSmallFontSize)
                       .getComponent<engine::Text>();
    brief.setAlignment(engine::TextAlignment::TopLeft);
    screen.mission[n - 1] = &mission;
  }

  // Shown from the start: START with nothing chosen plays the level stored last.
  GameObject& start = group(details, "startmission", Anchor::Bottom, {0, 20}, {320, 96});
  auto& anim = start.addComponent<engine::Animation>();
  anim.setClip(pulseClip());
  onClick(button(start, "btnStart", Anchor::Stretch, {0, 0}, {0, 0}, "START", kConfirmColour),
          screen, "playbutton");
  screen.startmission = &start;
}

}  // namespace

void buildLevelSelectionScene() {
  GameObject& root = canvas("LevelSelectionCanvas");
  backdrop(root, "Background");
  image(root, "TopBar", Anchor::Top, {0, 0}, {1280, 100}, kBandColour);

  auto& screen = GameObject::create("LevelSelection").addComponent<LevelSelection>();
  screen.BtnClickClip = engine::AudioClips::get("click");
  screen.lockSprite = engine::Sprite::named("lock");
  for (int n = 1; n <= LevelSelection::kDisplayedLevels; ++n)
    screen.multipleLockSprite.push_back(engine::Sprite::named("lock" + std::to_string(n)));

  onClick(button(root, "btnBack", Anchor::TopLeft, {kMargin, -14}, kTopBarButton, "BACK",
                 kSecondaryColour),
          screen, "btn_back");
  heading(root, "Title", Anchor::Top, {0, -14}, {700, 72}, "SELECT LEVEL");

  const std::vector<LevelCard> cards = levelCards();
  buildLevelGrid(root, screen);
  buildDetails(root, screen, cards);
}

}  // namespace content
