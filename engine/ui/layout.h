// Shorthand for scene builders: each call creates one UI object under `parent` with its rectangle
// and components, so a screen reads as a list of its elements.
//
// An Anchor names both the anchor point in the parent and the object's pivot: TopLeft puts the
// object's top-left corner at `pos` from the parent's top-left corner (x right, y up, so
// {20, -20} is 20 px in from both edges); Center puts its centre `pos` from the parent's centre.
// Stretch fills the parent: `pos` offsets the centre and `size` is added to the parent's size
// ({0, 0} fills it exactly, {-40, -40} leaves a 20 px margin all round).
//
//   using namespace engine::ui::layout;
//   GameObject& root = canvas("MenuCanvas");
//   GameObject& pn = panel(root, "pnSettings", Anchor::Center, {0, 0}, {640, 420});
//   onClick(button(pn, "btnClose", Anchor::TopRight, {-16, -16}, {96, 64}, "X"), menu, "Close");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/sprite.h"

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace engine::ui::layout {

enum class Anchor : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch
};

inline constexpr glm::vec4 kPanelColour{0.06f, 0.08f, 0.11f, 0.86f};
inline constexpr glm::vec4 kButtonColour{0.93f, 0.55f, 0.13f, 1.0f};
inline constexpr glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr int kLabelFontSize = 28;
inline constexpr int kButtonFontSize = 30;

// Applies the anchor, pivot, position and size to a RectTransform.
void place(RectTransform& rect, Anchor anchor, glm::vec2 pos, glm::vec2 size);

// A root object covering the screen, carrying a Canvas (and a RectTransform).
GameObject& canvas(std::string name, int sortOrder = 0);
// A bare rectangle: groups children, draws nothing, catches nothing.
GameObject& group(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size);
// A background Image that catches pointers, so it covers what is beneath it.
GameObject& panel(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 colour = kPanelColour);
// An Image of one colour, or of a sprite (tinted white).
GameObject& image(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 colour);
GameObject& image(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, Sprite sprite);
// A Text.
GameObject& label(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, std::string_view text, int fontSize = kLabelFontSize);
// An Image plus a Button, with a child "Text" filling it that shows `caption` (none when empty).
GameObject& button(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                   glm::vec2 size, std::string_view caption, glm::vec4 colour = kButtonColour);
// Binds a method of `target` by name to the button's onClick (throws BindingError for a name the
// class does not list); returns the button object for chaining.
GameObject& onClick(GameObject& button, Component& target, std::string_view method,
                    MethodArg arg = {});

}  // namespace engine::ui::layout
