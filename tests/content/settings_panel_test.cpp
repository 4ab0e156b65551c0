// The settings panel of the main menu and of the play scene, driven through taps and drags: both
// have the same rows; a choice shows the option in force selected and stores it; a slider's drag
// stores a value held to its range and shows it; the volumes reach the mixer at once and hold
// again at the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/systems.h"
#include "content/frontend_style.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/choice_row.h"
#include "game/frontend/setting_slider.h"
#include "game/progress/keys.h"
#include "tests/support/gameplay_world.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using testing_support::GamePlayWorld;

const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Range
briefing: One gunman.
enemies: 1
facing: 90
map:
##########
#P......E#
##########
)",
};

enum class Where { Menu, Play };

// Opens the settings panel of the menu or of the play scene (through the pause panel).
void openSettings(GamePlayWorld& world, Where where) {
  if (where == Where::Play) {
    world.useLevels(kLevels);
    world.play(1);
    world.tap("btnCloseBriefing");
    world.tap("btnPause");
    world.tap("pnPause/btnSettings");
  } else {
    world.startAt("MainMenu");
    world.tap("btnSettings");
  }
  world.frame();
}

GameObject& card() {
  GameObject* panel = GameObject::find("settingPanel");
  GameObject* c = panel ? panel->child("Card") : nullptr;
  if (!c) throw std::runtime_error("no settings card shown");
  return *c;
}

std::string textOf(const GameObject* o) {
  const auto* t = o ? o->getComponent<engine::Text>() : nullptr;
  return t ? t->text() : "(none)";
}

// Each row of the card as one line: its name, its label, and its option buttons or slider with
// their captions and places within the row.
std::vector<std::string> rows() {
  std::vector<std::string> out;
  for (GameObject* r : card().children()) {
    GameObject* label = r->child("Label");
    if (!label) continue;
    std::string line = r->name() + " \"" + textOf(label) + "\"";
    const glm::vec2 at = r->getComponent<engine::RectTransform>()->anchoredPosition();
    line += " at " + std::to_string(static_cast<int>(at.x)) + "," +
            std::to_string(static_cast<int>(at.y));
    for (GameObject* part : r->children()) {
      if (part->getComponent<engine::Button>())
        line += " [" + part->name() + " \"" + textOf(part->child("Text")) + "\"]";
      if (part->getComponent<game::SettingSlider>()) line += " <" + part->name() + ">";
    }
    out.push_back(line);
  }
  return out;
}

TEST(SettingsPanel, TheMenuAndThePlaySceneHaveTheSameRows) {
  std::vector<std::string> menu, play;
  {
    GamePlayWorld world;
    openSettings(world, Where::Menu);
    menu = rows();
  }
  {
    GamePlayWorld world;
    openSettings(world, Where::Play);
    play = rows();
  }
  ASSERT_EQ(menu.size(), 10u);
  EXPECT_EQ(menu, play);
}

bool looksSelected(const GameObject& option) {
  const GameObject* mark = option.child("Selected");
  return mark && mark->activeSelf() &&
         option.getComponent<engine::Image>()->color() == content::frontend::kAccentColour;
}

// Which options of a row look selected, by name.
std::vector<std::string> selected(const GameObject& row) {
  std::vector<std::string> out;
  for (GameObject* o : row.children())
    if (o->getComponent<engine::Button>() && looksSelected(*o)) out.push_back(o->name());
  return out;
}

// A tap on an option stores it and moves the selected look to it, alone, in either scene.
TEST(SettingsPanel, ChoosingAnOptionShowsItSelectedAndStoresIt) {
  struct Case {
    const char* row;
    const char* option;
    const engine::PrefKey<int>& key;
    int stored;
  };
  const Case cases[] = {
      {"LookInvertRow", "btnLookInvertOn", game::kLookInvert, 1},
      {"AimAssistRow", "btnAimAssistOff", game::kAimAssist, 0},
      {"HapticsRow", "btnHapticsOff", game::kHaptics, 0},
      {"GraphicsQualityRow", "btnGraphicsLow", game::kGraphicsQuality, 0},
      {"DifficultyRow", "btnDifficultyHard", game::kDifficulty, 2},
      {"DifficultyRow", "btnDifficultyEasy", game::kDifficulty, 0},
  };
  for (const Where where : {Where::Menu, Where::Play}) {
    SCOPED_TRACE(where == Where::Menu ? "menu" : "play");
    GamePlayWorld world;
    openSettings(world, where);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.option);
      GameObject& row = *card().child(c.row);
      EXPECT_NE(selected(row), std::vector<std::string>{c.option});
      ASSERT_TRUE(world.tap(row.child(c.option)->path()));
      EXPECT_EQ(Prefs::get(c.key), c.stored);
      EXPECT_EQ(selected(row), std::vector<std::string>{c.option});
    }
  }
}

// The music switch shows the music's state (on after off no longer stays lit); it is not stored.
TEST(SettingsPanel, TheMusicSwitchShowsWhatItDid) {
  for (const Where where : {Where::Menu, Where::Play}) {
    SCOPED_TRACE(where == Where::Menu ? "menu" : "play");
    GamePlayWorld world;
    openSettings(world, where);
    GameObject& row = *card().child("MusicRow");
    EXPECT_EQ(selected(row), std::vector<std::string>{"btnMusicOn"});
    ASSERT_TRUE(world.tap(row.child("btnMusicOff")->path()));
    EXPECT_FALSE(world.shown("Music"));
    EXPECT_EQ(selected(row), std::vector<std::string>{"btnMusicOff"});
    ASSERT_TRUE(world.tap(row.child("btnMusicOn")->path()));
    EXPECT_TRUE(world.shown("Music"));
    EXPECT_EQ(selected(row), std::vector<std::string>{"btnMusicOn"});
  }
}

// Values a damaged store may hold show as the nearest in range, and a tap from there works.
TEST(SettingsPanel, StoredValuesOutsideTheirRangesShowHeldInside) {
  GamePlayWorld world;
  Prefs::set(game::kAimLookSensitivity, 50.0f);
  Prefs::set(game::kMusicVolume, -3.0f);
  Prefs::set(game::kLookInvert, 7);
  Prefs::set(game::kGraphicsQuality, 9);
  openSettings(world, Where::Menu);
  EXPECT_EQ(textOf(card().child("AimLookRow/txtValue")), "3.00x");
  EXPECT_EQ(textOf(card().child("MusicVolumeRow/txtValue")), "0%");
  EXPECT_EQ(selected(*card().child("LookInvertRow")), std::vector<std::string>{"btnLookInvertOn"});
  EXPECT_EQ(selected(*card().child("GraphicsQualityRow")),
            std::vector<std::string>{"btnGraphicsHigh"});
  ASSERT_TRUE(world.tap("btnLookInvertOff"));
  EXPECT_EQ(Prefs::get(game::kLookInvert), 0);
}

// A drag along the track sets the value at the pointer, held to the range past either end; a tap
// sets it where it lands; the text and the knob follow.
TEST(SettingsPanel, ASlidersDragStoresAHeldValueAndShowsIt) {
  GamePlayWorld world;
  openSettings(world, Where::Play);
  const std::string look = world.object("sldLook").path();
  GameObject& value = *card().child("LookRow/txtValue");
  EXPECT_EQ(textOf(&value), "1.00x");

  struct Step {
    float from, to;
    float stored;
    const char* shown;
  };
  for (const Step s : {Step{0.5f, 1.6f, 3.0f, "3.00x"}, Step{0.5f, -0.7f, 0.25f, "0.25x"},
                       Step{0.2f, 0.2f, 0.8f, "0.80x"}, Step{0.2f, 0.6f, 1.9f, "1.90x"}}) {
    SCOPED_TRACE(s.shown);
    ASSERT_TRUE(world.slide(look, s.from, s.to));
    EXPECT_NEAR(Prefs::get(game::kLookSensitivity), s.stored, 1e-4f);
    EXPECT_EQ(textOf(&value), s.shown);
  }
  GameObject* knob = world.object("sldLook").child("Track/Knob");
  EXPECT_NEAR(knob->getComponent<engine::RectTransform>()->anchorMin().x, 0.6f, 0.01f);

  ASSERT_TRUE(world.slide(world.object("sldEffectsVolume").path(), 0.9f, 0.8f));
  EXPECT_NEAR(Prefs::get(game::kEffectsVolume), 0.8f, 1e-4f);
  EXPECT_EQ(textOf(card().child("EffectsVolumeRow/txtValue")), "80%");
}

engine::SilentBackend& silent() {
  return dynamic_cast<engine::SilentBackend&>(engine::AudioSystem::current()->backend());
}

// The music's voice plays at its own volume times the music gain from the frame of the drag on,
// and a sound started later on the effects bus at the effects gain.
TEST(SettingsPanel, VolumesReachTheMixerAtOnce) {
  GamePlayWorld world;
  openSettings(world, Where::Play);
  engine::AudioSystem& audio = *engine::AudioSystem::current();
  const auto& music = world.component<engine::AudioSource>("Music");
  ASSERT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(silent().volume(music.voice()), music.volume());

  ASSERT_TRUE(world.slide(world.object("sldMusicVolume").path(), 0.5f, 0.25f));
  EXPECT_NEAR(audio.busGain(engine::AudioBus::Music), 0.25f, 1e-4f);
  EXPECT_NEAR(silent().volume(music.voice()), 0.25f * music.volume(), 1e-4f);
  EXPECT_FLOAT_EQ(audio.busGain(engine::AudioBus::Effects), 1.0f);

  ASSERT_TRUE(world.slide(world.object("sldEffectsVolume").path(), 0.5f, -1.0f));
  EXPECT_FLOAT_EQ(audio.busGain(engine::AudioBus::Effects), 0.0f);
  EXPECT_NEAR(silent().volume(music.voice()), 0.25f * music.volume(), 1e-4f);
  auto& click = GameObject::create("Click").addComponent<engine::AudioSource>();
  click.setClip(music.clip());
  click.play();
  EXPECT_FLOAT_EQ(silent().volume(click.voice()), 0.0f);
}

// The stored volumes are the mixer's gains from the start of the next run, held to 0..1.
TEST(SettingsPanel, StoredVolumesHoldAgainAtTheNextStart) {
  support::TempDir dir{"volumes"};
  engine::RuntimeOptions options = app::gameRuntimeOptions({});
  options.dataDir = dir.path();
  {
    engine::Runtime first(options);
    Prefs::set(game::kMusicVolume, 0.3f);
    Prefs::set(game::kEffectsVolume, 7.0f);
  }
  engine::Runtime second(options);
  const engine::AudioSystem& audio = *second.engine().system<engine::AudioSystem>();
  EXPECT_FLOAT_EQ(audio.busGain(engine::AudioBus::Music), 0.3f);
  EXPECT_FLOAT_EQ(audio.busGain(engine::AudioBus::Effects), 1.0f);
}

}  // namespace
