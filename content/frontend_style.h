// The look shared by the front-end screens (splash, menu, level selection, loading): colours,
// sizes for a 1280x720 screen, and a few composite pieces built from the UI layout helper.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/layout.h"

namespace engine {
class GameObject;
}

namespace content::frontend {

inline constexpr glm::vec4 kBackdropColour{0.05f, 0.07f, 0.10f, 1.0f};
inline constexpr glm::vec4 kBandColour{0.10f, 0.13f, 0.18f, 0.92f};
inline constexpr glm::vec4 kCardColour{0.14f, 0.17f, 0.23f, 0.95f};
inline constexpr glm::vec4 kAccentColour{0.93f, 0.55f, 0.13f, 1.0f};  // the layout's buttons
inline constexpr glm::vec4 kSecondaryColour{0.24f, 0.29f, 0.37f, 1.0f};
inline constexpr glm::vec4 kConfirmColour{0.20f, 0.62f, 0.32f, 1.0f};
inline constexpr glm::vec4 kDangerColour{0.75f, 0.20f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGoldColour{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr glm::vec4 kDimColour{0.0f, 0.0f, 0.0f, 0.6f};

inline constexpr int kTitleFontSize = 64;
inline constexpr int kHeadingFontSize = 40;
inline constexpr int kSmallFontSize = 22;
inline constexpr float kMargin = 24.0f;
inline constexpr glm::vec2 kTopBarButton{168, 72};

// Switches the object off and returns it, so a builder can write hidden(panel(...)).
engine::GameObject& hidden(engine::GameObject& object);
// A full-screen backdrop that catches every pointer, so nothing beneath it reacts.
engine::GameObject& backdrop(engine::GameObject& parent, std::string name,
                             glm::vec4 colour = kBackdropColour);
// A large caption in the accent gold.
engine::GameObject& heading(engine::GameObject& parent, std::string name,
                            engine::ui::layout::Anchor anchor, glm::vec2 pos, glm::vec2 size,
                            std::string_view text, int fontSize = kHeadingFontSize);
// Re-anchors `object` to the part of its parent between the normalised corners `min` and `max`,
// less `inset` pixels all round, so it grows and shrinks with the screen.
engine::GameObject& span(engine::GameObject& object, glm::vec2 min, glm::vec2 max,
                         float inset = 0.0f);
// Keeps the object's height and vertical place but stretches it across the normalised width
// `minX`..`maxX` of its parent, less `inset` pixels at each end.
engine::GameObject& spanX(engine::GameObject& object, float minX, float maxX, float inset = 0.0f);
// A coin counter: a dark pill with a gold coin and a label named `labelName` for the balance.
// Returns the label.
engine::GameObject& coinCounter(engine::GameObject& parent, std::string name, std::string labelName,
                                engine::ui::layout::Anchor anchor, glm::vec2 pos);

}  // namespace content::frontend
