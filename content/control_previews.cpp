#include "content/control_previews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/settings_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/controls/controls.h"
#include "game/controls/layout_editor.h"
#include "game/frontend/setting_slider.h"
#include "game/progress/keys.h"
#include "kits/touch/joystick.h"
#include "kits/touch/touch_button.h"

namespace content {

namespace {

using engine::GameObject;
using namespace engine::ui::layout;

enum class Shape : std::uint8_t { Stick, Round, Rounded };

// How one control looks and where the scene puts it by default: a right-handed phone layout on a
// 1280x720 screen, the stick in the bottom-left corner, fire and the moves around the right thumb,
// the weapon actions in between. The customization panels use the same places, so a preview
// starts exactly over the control it stands for.
struct ControlLook {
  Shape shape;
  std::string_view caption;  // drawn on the control; none for the stick
  std::string_view button;   // the touch button's name, which the shooter kit reads
  Anchor anchor;
  glm::vec2 pos;
  glm::vec2 size;
  glm::vec4 colour;
  // The caption's font size; 0 takes 30% of the control's shorter side. A round control's caption
  // must fit inside the circle with room to spare, which a long word at 30% does not.
  int captionSize = 0;
};

constexpr glm::vec4 kFireColour{0.86f, 0.22f, 0.18f, 0.85f};
constexpr glm::vec4 kMoveColour{1.0f, 1.0f, 1.0f, 0.45f};
constexpr glm::vec4 kActionColour{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kWeaponColour{0.93f, 0.55f, 0.13f, 0.80f};
constexpr glm::vec4 kKnobColour{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kCaptionColour{0.08f, 0.09f, 0.12f, 1.0f};

// Index N-1 is control N of the key schema (kControlKeys), in the same order.
constexpr std::array<ControlLook, 11> kLooks{{
    {Shape::Round, "FIRE", "Fire", Anchor::BottomRight, {-50, 140}, {160, 160}, kFireColour},
    {Shape::Round, "ZOOM", "Zoom", Anchor::BottomRight, {-80, 320}, {100, 100}, kActionColour, 24},
    {Shape::Rounded,
     "SWAP",
     "ChangeWeapon",
     Anchor::BottomRight,
     {-50, 450},
     {140, 70},
     kWeaponColour},
    // The weapon's pair at the bottom between the stick and RUN, a little left of the middle:
    // on a 4:3 screen (960 units wide) that gap is 270 units, and both keep 10 clear of each side.
    {Shape::Rounded, "PICK UP", "PickUp", Anchor::Bottom, {20, 30}, {120, 64}, kWeaponColour},
    {Shape::Rounded, "DROP", "DropWeapon", Anchor::Bottom, {-110, 30}, {120, 64}, kWeaponColour},
    {Shape::Round, "JUMP", "Jump", Anchor::BottomRight, {-50, 20}, {100, 100}, kActionColour},
    {Shape::Stick, "", "", Anchor::BottomLeft, {60, 60}, {240, 240}, kMoveColour},
    {Shape::Round, "R", "Reload", Anchor::BottomRight, {-230, 140}, {100, 100}, kActionColour},
    {Shape::Round, "RUN", "Run", Anchor::BottomRight, {-290, 20}, {100, 100}, kActionColour},
    {Shape::Round, "C", "Crouch", Anchor::BottomRight, {-170, 20}, {100, 100}, kActionColour},
    // Low enough to stay clear of the tips' box on a 4:3 screen with a banner at the top.
    {Shape::Round, "G", "Grenade", Anchor::BottomRight, {-215, 250}, {90, 90}, kActionColour},
}};
static_assert(kLooks.size() == game::kControlKeys.size(), "one look per movable control");

// Coverage of a pixel centre by a shape whose signed distance is `d` (negative inside).
float coverage(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

engine::Sprite makeSprite(std::string name, int w, int h, float radius, float ring) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const glm::vec2 half(0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Signed distance to a rectangle with corners rounded by `radius` (a disc when the radius
      // is half the side).
      const glm::vec2 p = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - half) - (half - radius);
      const float d = glm::length(glm::max(p, 0.0f)) + std::min(std::max(p.x, p.y), 0.0f) - radius;
      float a = coverage(d);
      // A ring variant: solid rim, faint inside (the stick's base).
      if (ring > 0.0f) a = std::max(coverage(std::abs(d + 0.5f * ring) - 0.5f * ring), 0.3f * a);
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return engine::Sprite::generated(std::move(name), w, h, std::move(rgba));
}

// Made once; copies share the pixels.
const engine::Sprite& shapeSprite(Shape shape) {
  static const engine::Sprite disc = makeSprite("controlDisc", 128, 128, 64.0f, 0.0f);
  static const engine::Sprite ring = makeSprite("controlRing", 128, 128, 64.0f, 8.0f);
  static const engine::Sprite pill = makeSprite("controlRounded", 128, 64, 22.0f, 0.0f);
  switch (shape) {
    case Shape::Stick:
      return ring;
    case Shape::Round:
      return disc;
    case Shape::Rounded:
      break;
  }
  return pill;
}

// A control's picture and, for the stick, its thumb knob.
struct DrawnControl {
  GameObject& object;
  GameObject* knob = nullptr;
};

// The control's picture: its shape, its caption or, for the stick, the thumb knob in its middle.
// Knob and caption catch no pointers, so a press anywhere on the control reaches the control.
DrawnControl drawControl(GameObject& parent, std::size_t index) {
  const ControlLook& look = kLooks[index];
  GameObject& go = image(parent, std::string(game::kControlKeys[index].control), look.anchor,
                         look.pos, look.size, shapeSprite(look.shape));
  go.getComponent<engine::Image>()->setColor(look.colour);
  GameObject* knobObject = nullptr;
  if (look.shape == Shape::Stick) {
    GameObject& knob =
        image(go, "Knob", Anchor::Center, {0, 0}, look.size * 0.4f, shapeSprite(Shape::Round));
    engine::Image& img = *knob.getComponent<engine::Image>();
    img.setColor(kKnobColour);
    img.setRaycastTarget(false);
    knobObject = &knob;
  }
  if (!look.caption.empty()) {
    const int fontSize = look.captionSize > 0
                             ? look.captionSize
                             : static_cast<int>(std::min(look.size.x, look.size.y) * 0.3f);
    label(go, "Text", Anchor::Stretch, {0, 0}, {0, 0}, look.caption, fontSize)
        .getComponent<engine::Text>()
        ->setColor(kCaptionColour);
  }
  return {go, knobObject};
}

// The component of one row, added to `go` with its object field naming `target`.
#define VM_ADD_DRAG(Control, Index)                       \
  case Index: {                                           \
    auto& drag = go.addComponent<game::Control##_Drag>(); \
    drag.Control = &target;                               \
    return;                                               \
  }
#define VM_ADD_DROP(Control, Index)                       \
  case Index: {                                           \
    auto& drop = go.addComponent<game::Control##_Drop>(); \
    drop.Control = &target;                               \
    return;                                               \
  }

void addDrag(GameObject& go, std::size_t index, GameObject& target) {
  switch (index) { VM_CONTROL_TABLE(VM_ADD_DRAG) }
}

void addDrop(GameObject& go, std::size_t index, GameObject& target) {
  switch (index) { VM_CONTROL_TABLE(VM_ADD_DROP) }
}

#undef VM_ADD_DRAG
#undef VM_ADD_DROP

}  // namespace

void buildControlPreviews(GameObject& panel) {
  // On the panel itself, so it is enabled (and remembers the layout) each time the panel opens.
  auto& editor = panel.addComponent<game::LayoutEditor>();
  // A row across the top, below the panel's title and SAVE and above every control's place in the
  // default and the mirrored layouts (the highest, SWAP, ends 200 px below the top). 940 units
  // wide, so it keeps on a 4:3 screen (960 units) and, at 16:9 with the banner's strip bringing
  // it down level with the top of SWAP, ends left of SWAP (190 units in from the right). Made
  // before the previews, so they are drawn over it: a control dragged onto it stays in reach.
  constexpr float kGap = 10, kHeight = 64, kSliderRow = 230, kValueWidth = 115, kValueHeight = 40;
  constexpr glm::vec4 kToolColour{0.20f, 0.24f, 0.30f, 0.95f};
  GameObject& tools = group(panel, "LayoutTools", Anchor::Top, {0, -136},
                            {120 + 180 + 140 + 2 * kSliderRow + 4 * kGap, kHeight});
  float x = 0;
  const auto tool = [&](std::string name, float width, std::string_view caption,
                        std::string_view handler) {
    GameObject& b = onClick(button(tools, std::move(name), Anchor::Left, {x, 0}, {width, kHeight},
                                   caption, kToolColour),
                            editor, handler);
    // Small enough that every caption keeps to one line of its button.
    if (auto* text = b.getComponentInChildren<engine::Text>(true)) text->setFontSize(22);
    x += width + kGap;
  };
  tool("btnLayoutReset", 120, "RESET", "LayoutReset");
  tool("btnLayoutMirror", 180, "LEFT-HANDED", "LayoutMirror");
  tool("btnLayoutCancel", 140, "UNDO ALL", "LayoutCancel");
  // A slider each for the size and the opacity of all controls ("sldLayoutScale",
  // "sldLayoutOpacity"), the editor's text of the value beside it in the row's upper part, clear
  // of SWAP's caption where a 4:3 screen with the banner brings the row down beside it.
  const auto sliderRow = [&](const std::string& name, const engine::PrefKey<float>& key,
                             float minValue, float maxValue) {
    GameObject& row = group(tools, name + "Row", Anchor::Left, {x, 0}, {kSliderRow, kHeight});
    x += kSliderRow + kGap;
    slider(row, "sld" + name, Anchor::Left, {0, 0}, {kSliderRow - kValueWidth, kHeight}, key,
           minValue, maxValue)
        .step = 0.05f;
    auto* value =
        label(row, "txtValue", Anchor::TopRight, {0, 0}, {kValueWidth, kValueHeight}, "", 16)
            .getComponent<engine::Text>();
    // Kept to the row's right end, away from SWAP's caption.
    value->setAlignment(engine::TextAlignment::Right);
    return value;
  };
  editor.scaleText =
      sliderRow("LayoutScale", game::kLayoutScale, game::kMinLayoutScale, game::kMaxLayoutScale);
  editor.opacityText = sliderRow("LayoutOpacity", game::kLayoutOpacity, game::kMinLayoutOpacity,
                                 game::kMaxLayoutOpacity);
  for (std::size_t i = 0; i < kLooks.size(); ++i) {
    GameObject& preview = drawControl(panel, i).object;
    // The preview stores its own position: it is the object the player drags.
    addDrag(preview, i, preview);
    editor.previews[i] = &preview;
  }
}

PlayControls buildPlayControls(GameObject& hud) {
  PlayControls made{};
  for (std::size_t i = 0; i < kLooks.size(); ++i) {
    const DrawnControl drawn = drawControl(hud, i);
    GameObject& control = drawn.object;
    made[i] = &control;
    if (kLooks[i].shape == Shape::Stick) {
      auto& stick = control.addComponent<touch::Joystick>();
      stick.knob = drawn.knob;
    } else {
      control.addComponent<touch::TouchButton>().buttonName = std::string(kLooks[i].button);
    }
    addDrop(control, i, control);
  }
  return made;
}

}  // namespace content
