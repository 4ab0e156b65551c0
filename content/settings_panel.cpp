#include "content/settings_panel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "content/frontend_style.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/choice_row.h"
#include "game/frontend/setting_slider.h"
#include "game/frontend/sound_volumes.h"
#include "game/play/enemy_tuning.h"
#include "game/progress/keys.h"
#include "kits/touch/look_sensitivity.h"

namespace content {
namespace {

using engine::GameObject;
using namespace engine::ui::layout;
using namespace content::frontend;

// A 920x600 card: two columns of five rows, the title above, the buttons below. It fits a 4:3
// screen with a banner's strip taken from it.
constexpr glm::vec2 kCard{920, 600};
constexpr float kColumnX = 225.0f;
constexpr glm::vec2 kRow{430, 56};
constexpr float kFirstRowY = 170.0f, kRowPitch = 70.0f;
constexpr glm::vec2 kLabel{150, 56};
constexpr glm::vec2 kControl{272, 56};
constexpr int kRowFontSize = 20;
constexpr int kOptionFontSize = 18;
constexpr int kNarrowOptionFontSize = 16;  // three options' captions fit a row, clear of its sides
constexpr int kBottomFontSize = 24;
constexpr float kOptionGap = 8.0f;
constexpr glm::vec2 kValue{76, 56};
constexpr glm::vec2 kKnob{28, 28};
constexpr float kTrackHeight = 8.0f;
constexpr glm::vec2 kBottomButton{200, 64};
constexpr float kBottomGap = 16.0f;
constexpr glm::vec4 kTrackColour{0.30f, 0.34f, 0.42f, 1.0f};
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

// A row of a column (0 left, 1 right; rows counted from the top): its group and label.
GameObject& row(GameObject& card, std::string name, int column, int index,
                std::string_view caption) {
  const glm::vec2 at{column == 0 ? -kColumnX : kColumnX,
                     kFirstRowY - kRowPitch * static_cast<float>(index)};
  GameObject& r = group(card, std::move(name), Anchor::Center, at, kRow);
  engine::Text& t = *label(r, "Label", Anchor::Left, {0, 0}, kLabel, caption, kRowFontSize)
                         .getComponent<engine::Text>();
  t.setAlignment(engine::TextAlignment::Left);
  return r;
}

struct OptionSpec {
  std::string_view suffix;  // the button is "btn" + the row's name + this
  std::string_view caption;
  int value;
};

// The row's option buttons side by side in its control area; returns the row's ChoiceRow. Each
// button chooses its value through the row, or through `screen`'s handler where one is given.
template <std::size_t N>
game::ChoiceRow& options(GameObject& r, std::string_view name,
                         const std::array<OptionSpec, N>& specs,
                         const std::array<std::string_view, N>* handlers = nullptr,
                         engine::Component* screen = nullptr) {
  auto& choice = r.addComponent<game::ChoiceRow>();
  choice.plainColour = kSecondaryColour;
  choice.selectedColour = kAccentColour;
  const float width = (kControl.x - kOptionGap * static_cast<float>(N - 1)) / static_cast<float>(N);
  for (std::size_t i = 0; i < N; ++i) {
    const float x = -(kControl.x - width) / 2.0f + static_cast<float>(i) * (width + kOptionGap);
    GameObject& b = button(r, "btn" + std::string(name) + std::string(specs[i].suffix),
                           Anchor::Center, {kRow.x / 2.0f - kControl.x / 2.0f + x, 0},
                           {width, kControl.y}, specs[i].caption, kSecondaryColour);
    engine::Text* caption = b.getComponentInChildren<engine::Text>(true);
    caption->setFontSize(N > 2 ? kNarrowOptionFontSize : kOptionFontSize);
    if (handlers && screen)
      onClick(b, *screen, (*handlers)[i]);
    else
      onClick(b, choice, "Choose", specs[i].value);
    // A bar under the caption marks the option in force, besides its colour.
    GameObject& mark =
        image(b, "Selected", Anchor::Bottom, {0, 6}, {width * 0.6f, 4}, glm::vec4(1.0f));
    mark.getComponent<engine::Image>()->setRaycastTarget(false);
    choice.options.push_back({specs[i].value, b.getComponent<engine::Image>(), caption, &mark});
  }
  return choice;
}

constexpr std::array<OptionSpec, 2> kOffOn{{{"Off", "OFF", 0}, {"On", "ON", 1}}};

int heldToSwitch(const engine::PrefKey<int>& key) {
  return std::clamp(engine::Prefs::get(key), 0, 1);
}

// An off/on row stored under `key` (values outside 0 and 1 show as the nearest of them).
game::ChoiceRow& switchRow(GameObject& card, std::string_view name, int column, int index,
                           std::string_view caption, const engine::PrefKey<int>& key) {
  GameObject& r = row(card, std::string(name) + "Row", column, index, caption);
  game::ChoiceRow& choice = options(r, name, kOffOn);
  choice.storeKey = &key;
  choice.current = [&key] { return heldToSwitch(key); };
  return choice;
}

// A slider row: the track (a tap or drag sets it) and the value beside it.
game::SettingSlider& sliderRow(GameObject& card, std::string_view name, int column, int index,
                               std::string_view caption, const engine::PrefKey<float>& key,
                               float minValue, float maxValue, game::SettingSlider::Format format) {
  GameObject& r = row(card, std::string(name) + "Row", column, index, caption);
  game::SettingSlider& s = slider(r, "sld" + std::string(name), Anchor::Right, {-kValue.x, 0},
                                  {kControl.x - kValue.x, kControl.y}, key, minValue, maxValue);
  s.format = format;
  s.step = format == game::SettingSlider::Format::Percent ? 0.01f : 0.05f;
  engine::Text& value = *label(r, "txtValue", Anchor::Right, {0, 0}, kValue, "", kRowFontSize)
                             .getComponent<engine::Text>();
  value.setAlignment(engine::TextAlignment::Right);
  s.display = &value;
  return s;
}

// The look settings live on scene-level objects, so they reach the touch kit every frame while
// the panel is hidden; the panel's rows only store them.
void lookSettings() {
  auto& look = GameObject::create("LookSensitivity").addComponent<touch::LookSensitivity>();
  look.storeKey = &game::kLookSensitivity;
  look.defaultValue = game::kLookSensitivity.absent;
  auto& aim = GameObject::create("AimLookSensitivity").addComponent<touch::LookSensitivity>();
  aim.storeKey = &game::kAimLookSensitivity;
  aim.defaultValue = game::kAimLookSensitivity.absent;
  aim.applies = touch::LookSensitivity::Applies::Aim;
  GameObject::create("LookInvert").addComponent<touch::LookInvert>().storeKey = &game::kLookInvert;
}

void leftColumn(GameObject& card, const SettingsPanelBindings& b) {
  // The menu music switch shows and hides the music and is not stored.
  GameObject& music = row(card, "MusicRow", 0, 0, "MUSIC");
  constexpr std::array<OptionSpec, 2> kMusic{{{"On", "ON", 1}, {"Off", "OFF", 0}}};
  constexpr std::array<std::string_view, 2> kMusicHandlers{"SoundOn", "SoundOff"};
  game::ChoiceRow& musicChoice = options(music, "Music", kMusic, &kMusicHandlers, &b.screen);
  musicChoice.current = [m = engine::Ref<GameObject>(&b.music)] {
    const GameObject* o = m.get();
    return o && o->activeSelf() ? 1 : 0;
  };
  using Format = game::SettingSlider::Format;
  sliderRow(card, "MusicVolume", 0, 1, "MUSIC VOLUME", game::kMusicVolume, game::kMinVolume,
            game::kMaxVolume, Format::Percent)
      .changed = [](float) { game::applyStoredVolumes(); };
  sliderRow(card, "EffectsVolume", 0, 2, "EFFECTS VOLUME", game::kEffectsVolume, game::kMinVolume,
            game::kMaxVolume, Format::Percent)
      .changed = [](float) { game::applyStoredVolumes(); };
  sliderRow(card, "Look", 0, 3, "LOOK SENSITIVITY", game::kLookSensitivity, 0.25f, 3.0f,
            Format::Factor);
  sliderRow(card, "AimLook", 0, 4, "AIM SENSITIVITY", game::kAimLookSensitivity, 0.25f, 3.0f,
            Format::Factor);
}

void rightColumn(GameObject& card) {
  switchRow(card, "LookInvert", 1, 0, "INVERT LOOK", game::kLookInvert);
  switchRow(card, "AimAssist", 1, 1, "AIM ASSIST", game::kAimAssist);
  switchRow(card, "Haptics", 1, 2, "VIBRATION", game::kHaptics);

  GameObject& quality = row(card, "GraphicsQualityRow", 1, 3, "GRAPHICS");
  constexpr std::array<OptionSpec, 2> kQuality{{{"Low", "LOW", 0}, {"High", "HIGH", 1}}};
  game::ChoiceRow& q = options(quality, "Graphics", kQuality);
  q.storeKey = &game::kGraphicsQuality;
  q.current = [] { return heldToSwitch(game::kGraphicsQuality); };
  // At once, so shadows and lamps come and go in the paused level behind the panel.
  q.chosen = [](int v) {
    if (engine::Renderer* r = engine::Renderer::active()) r->scene().setQuality(v);
  };

  // A run started with `--difficulty` shows that run's until an option is chosen, which is
  // stored and ends the run's own. The enemies in play take it at once (their EnemyTuner).
  GameObject& difficulty = row(card, "DifficultyRow", 1, 4, "DIFFICULTY");
  constexpr std::array<OptionSpec, 3> kDifficulty{
      {{"Easy", "EASY", 0}, {"Normal", "NORMAL", 1}, {"Hard", "HARD", 2}}};
  game::ChoiceRow& d = options(difficulty, "Difficulty", kDifficulty);
  d.current = [] { return static_cast<int>(game::currentDifficulty()); };
  d.chosen = [](int v) {
    game::setRunDifficulty(std::nullopt);
    engine::Prefs::set(game::kDifficulty, v);
  };
}

}  // namespace

game::SettingSlider& slider(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                            glm::vec2 size, const engine::PrefKey<float>& key, float minValue,
                            float maxValue) {
  GameObject& track = image(parent, std::move(name), anchor, pos, size, kClear);
  auto& s = track.addComponent<game::SettingSlider>();
  s.storeKey = &key;
  s.minValue = minValue;
  s.maxValue = maxValue;
  // Drawn inside the track's target; none of them catches a pointer, so the track takes them all.
  GameObject& bar =
      image(track, "Track", Anchor::Center, {0, 0}, {size.x - kKnob.x, kTrackHeight}, kTrackColour);
  bar.getComponent<engine::Image>()->setRaycastTarget(false);
  GameObject& fill = image(bar, "Fill", Anchor::Stretch, {0, 0}, {0, 0}, kAccentColour);
  s.fill = fill.getComponent<engine::Image>();
  s.fill->setRaycastTarget(false);
  GameObject& knob = image(bar, "Knob", Anchor::Center, {0, 0}, kKnob, glm::vec4(1.0f));
  knob.getComponent<engine::Image>()->setRaycastTarget(false);
  s.knob = knob.getComponent<engine::RectTransform>();
  return s;
}

SettingsButton controlsButton() {
  return {"btnControls", "CONTROLS", "CustomizationOn", kSecondaryColour};
}

SettingsButton backButton() {
  return {"btnSettingsBack", "BACK", "SetingBack", kSecondaryColour};
}

GameObject& buildSettingsPanel(GameObject& root, const SettingsPanelBindings& b) {
  lookSettings();
  GameObject& dim = hidden(backdrop(root, "settingPanel", kDimColour));
  // Opaque, so the pause panel left under it in play does not show through.
  GameObject& card =
      image(dim, "Card", Anchor::Center, {0, 0}, kCard, glm::vec4(glm::vec3(kCardColour), 1.0f));
  heading(card, "Title", Anchor::Top, {0, -20}, {500, 64}, "SETTINGS");
  leftColumn(card, b);
  rightColumn(card);
  const auto n = static_cast<float>(b.buttons.size());
  const float pitch = kBottomButton.x + kBottomGap;
  for (std::size_t i = 0; i < b.buttons.size(); ++i) {
    const SettingsButton& sb = b.buttons[i];
    const float x = (static_cast<float>(i) - (n - 1.0f) / 2.0f) * pitch;
    GameObject& bt = onClick(
        button(card, sb.name, Anchor::Bottom, {x, kMargin}, kBottomButton, sb.caption, sb.colour),
        b.screen, sb.handler);
    bt.getComponentInChildren<engine::Text>(true)->setFontSize(kBottomFontSize);
  }
  return dim;
}

}  // namespace content
