// The settings panel of the main menu and of the play scene, built by one builder so both have the
// same rows in the same order, the same words and the same look: two columns of labelled rows
// (music on/off, the two volumes, the two look sensitivities; invert look, aim assist, haptics,
// graphics quality, difficulty) above a row of the screen's own buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/store/prefs.h"
#include "engine/ui/layout.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {
class SettingSlider;
}

namespace content {

// A slider's track (it takes the taps and drags) with its bar, fill and knob, for the value under
// `key` between `minValue` and `maxValue`; its text, format and step are the caller's.
game::SettingSlider& slider(engine::GameObject& parent, std::string name,
                            engine::ui::layout::Anchor anchor, glm::vec2 pos, glm::vec2 size,
                            const engine::PrefKey<float>& key, float minValue, float maxValue);

// A button of the panel's bottom row, bound to `handler` of the screen's controller.
struct SettingsButton {
  std::string name;
  std::string_view caption;
  std::string_view handler;
  glm::vec4 colour;
};

// What the panel binds to: the screen's controller, which lists "SoundOn" and "SoundOff" (the
// music switch, not stored: it shows and hides `music`), and the bottom row's buttons.
struct SettingsPanelBindings {
  engine::Component& screen;
  engine::GameObject& music;
  std::vector<SettingsButton> buttons;
};

// The buttons every settings panel ends with: the control layout first, back last; a screen's own
// go between them.
SettingsButton controlsButton();
SettingsButton backButton();

// Builds the hidden panel "settingPanel" (a dimmed backdrop holding the "Card") under `root`, and
// the scene-level look settings that apply while it is hidden. Returns the backdrop.
engine::GameObject& buildSettingsPanel(engine::GameObject& root,
                                       const SettingsPanelBindings& bindings);

}  // namespace content
