#include "content/level_selection_scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/frontend_style.h"
#include "content/level_catalog.h"
#include "content/save_notice_ui.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/locked_level_tap.h"

namespace content {
namespace {

using engine::GameObject;
using game::LevelSelection;
using namespace engine::ui::layout;
using namespace content::frontend;

constexpr int kLevels = LevelSelection::kDisplayedLevels;
constexpr int kColumns = 8;
constexpr glm::vec2 kLevelButton{84, 84};
constexpr glm::vec2 kCover{440, 248};
constexpr int kCoverPixels[2] = {64, 36};
constexpr glm::vec4 kLockColour{0.85f, 0.87f, 0.9f, 1.0f};
// Seven lines of the longest briefing fit the card on a 4:3 screen.
constexpr int kBriefingFontSize = 16;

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
  bool loaded = false;  // its level file loaded: the level can be played
};

std::vector<LevelCard> levelCards(const std::filesystem::path& levelsDir) {
  std::vector<LevelCard> cards(kLevels);
  std::vector<ContentError> errors;  // the content check reports these; the menu shows what loads
  for (const LevelFile& file : loadLevels(levelsDir, errors)) {
    if (file.number < 1 || file.number > kLevels) continue;
    LevelCard& c = cards[file.number - 1];
    c.title = file.title;
    c.headline = std::string(kMissionHeadlines[static_cast<std::size_t>(file.mission)]);
    c.briefing = file.briefing;
    c.look = &file.look();
    c.loaded = true;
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

// The grid and the card share the screen below the top bar by fractions, so both scale with it;
// the grid's fractions keep its cells square on a 16:9 screen.
constexpr glm::vec2 kGridMin{0.03f, 0.18f}, kGridMax{0.62f, 0.84f};
constexpr glm::vec2 kCardMin{0.645f, 0.04f}, kCardMax{0.97f, 0.84f};
constexpr int kRows = kLevels / kColumns;
static_assert(kRows * kColumns == kLevels, "the grid holds every level");

void buildLevelGrid(GameObject& root, LevelSelection& screen) {
  GameObject& grid =
      span(group(root, "levels", Anchor::Stretch, {0, 0}, {0, 0}), kGridMin, kGridMax);
  for (int n = 1; n <= kLevels; ++n) {
    const int column = (n - 1) % kColumns;
    const int row = (n - 1) / kColumns;  // from the top
    const glm::vec2 cellMin{static_cast<float>(column) / kColumns,
                            1.0f - static_cast<float>(row + 1) / kRows};
    const glm::vec2 cellMax{static_cast<float>(column + 1) / kColumns,
                            1.0f - static_cast<float>(row) / kRows};
    GameObject& b = span(button(grid, "level" + std::to_string(n), Anchor::Center, {0, 0},
                                kLevelButton, std::to_string(n)),
                         cellMin, cellMax, 6.0f);
    onClick(b, screen, "btnSelectLevel", n);
    // A padlock badge in the corner, shown by the scene: the screen hides it on unlocked levels
    // and gives it its picture.
    GameObject& lock = image(b, "lock", Anchor::BottomRight, {-4, 4}, {34, 34}, kLockColour);
    lock.getComponent<engine::Image>()->setRaycastTarget(false);
    // A locked level takes no selection, but a tap on it shakes its badge with a sound.
    auto& locked = b.addComponent<game::LockedLevelTap>();
    locked.badge = &lock;
    locked.clip = engine::AudioClips::get("click");
    screen.levels.push_back(b.getComponent<engine::Button>());
  }
}

void buildDetails(GameObject& root, LevelSelection& screen, const std::vector<LevelCard>& cards) {
  GameObject& details = span(image(root, "Details", Anchor::Stretch, {0, 0}, {0, 0}, kCardColour),
                             kCardMin, kCardMax);
  // Under the covers: seen only until a level is chosen.
  span(label(details, "Hint", Anchor::Center, {0, 0}, {400, 60}, "Choose a level", 30),
       {0.0f, 0.62f}, {1.0f, 1.0f});

  for (int n = 1; n <= kLevels; ++n) {
    const LevelCard& card = cards[n - 1];
    GameObject& cover = hidden(span(image(details, "Cover" + std::to_string(n), Anchor::Center,
                                          {0, 0}, kCover, coverPicture(n, card.look)),
                                    {0.0f, 0.62f}, {1.0f, 1.0f}));
    label(cover, "Number", Anchor::TopLeft, {16, -12}, {200, 56}, "LEVEL " + std::to_string(n), 36);
    spanX(label(cover, "Title", Anchor::Bottom, {0, 12}, {408, 44}, card.title, 24), 0.0f, 1.0f,
          16.0f)
        .getComponent<engine::Text>()
        ->setAlignment(engine::TextAlignment::Left);
    screen.Cover[n - 1] = &cover;

    GameObject& mission = hidden(
        span(group(details, "mission" + std::to_string(n), Anchor::Center, {0, 0}, {400, 180}),
             {0.0f, 0.2f}, {1.0f, 0.61f}, 16.0f));
    // Sized to fit the narrowest card (a 4:3 screen) on one line.
    spanX(heading(mission, "Headline", Anchor::Top, {0, 0}, {400, 44}, card.headline, 22), 0.0f,
          1.0f);
    auto& brief = *span(label(mission, "Briefing", Anchor::Center, {0, 0}, {400, 128},
                              card.briefing, kBriefingFontSize),
                        {0.0f, 0.0f}, {1.0f, 0.78f})
                       .getComponent<engine::Text>();
    brief.setAlignment(engine::TextAlignment::TopLeft);
    screen.mission[n - 1] = &mission;
  }

  // Shown from the start: START with nothing chosen plays the level stored last.
  GameObject& start = span(group(details, "startmission", Anchor::Center, {0, 0}, {320, 96}),
                           {0.12f, 0.03f}, {0.88f, 0.18f});
  auto& anim = start.addComponent<engine::Animation>();
  anim.setClip(pulseClip());
  onClick(button(start, "btnStart", Anchor::Stretch, {0, 0}, {0, 0}, "START", kConfirmColour),
          screen, "playbutton");
  screen.startmission = &start;
}

}  // namespace

void buildLevelSelectionScene(const std::filesystem::path& levelsDir) {
  buildSaveNotice();
  GameObject& root = canvas("LevelSelectionCanvas");
  backdrop(root, "Background");
  spanX(image(root, "TopBar", Anchor::Top, {0, 0}, {1280, 100}, kBandColour), 0.0f, 1.0f);

  auto& screen = GameObject::create("LevelSelection").addComponent<LevelSelection>();
  screen.BtnClickClip = engine::AudioClips::get("click");
  screen.lockSprite = engine::Sprite::named("lock");
  for (int n = 1; n <= LevelSelection::kDisplayedLevels; ++n)
    screen.multipleLockSprite.push_back(engine::Sprite::named("lock" + std::to_string(n)));

  onClick(button(root, "btnBack", Anchor::TopLeft, {kMargin, -14}, kTopBarButton, "BACK",
                 kSecondaryColour),
          screen, "btn_back");
  heading(root, "Title", Anchor::Top, {0, -14}, {700, 72}, "SELECT LEVEL");

  const std::vector<LevelCard> cards = levelCards(levelsDir);
  buildLevelGrid(root, screen);
  for (const LevelCard& card : cards) screen.playable.push_back(card.loaded);
  buildDetails(root, screen, cards);
}

}  // namespace content
