// SaveNotice: tells the player, once per kind of trouble in a run, that saved progress cannot be
// read or that progress cannot be saved right now (the store keeps trying either way). The
// message shows for a few seconds in a strip of its own along the bottom edge of the screen (the
// top edge when a banner takes the bottom one): while it shows the screens lay out in what the
// strip leaves, so it never lies over a button.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class SaveNotice : public engine::Component {
  VM_COMPONENT(SaveNotice)
 public:
  static constexpr float kShowSeconds = 6.0f;
  // The height of the notice's strip, in UI units: one line of its text.
  static constexpr int kStripHeight = 48;
  static constexpr std::string_view kCannotRead =
      "Saved progress cannot be read right now. Playing without it; nothing saved is lost.";
  static constexpr std::string_view kCannotSave =
      "Progress cannot be saved right now. The game keeps trying.";

  engine::Ref<engine::GameObject>
      Banner;  // the line of text; hidden until there is something to tell
  engine::Ref<engine::GameObject> Backing;  // the strip's dark ground, shown with it
  engine::Ref<engine::Text> Message;

  void update() override;
  void onEnable() override;
  void onDisable() override;

  // Whether the notice shows now, and on which edge.
  bool showing() const { return left_ > 0.0f; }
  bool onTop() const { return onTop_; }

 private:
  // Takes the strip on the edge the banner leaves free (or gives it back) and lays the screens out
  // again at once, so not one frame shows the notice over a button.
  void placeStrip(bool show);

  float left_ = 0.0f;  // unscaled seconds the notice stays up
  bool onTop_ = false;
  bool stripTaken_ = false;
};

}  // namespace game
