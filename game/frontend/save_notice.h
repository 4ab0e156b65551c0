// SaveNotice: tells the player, once per kind of trouble in a run, that saved progress cannot be
// read or that progress cannot be saved right now (the store keeps trying either way). The
// message shows for a few seconds over whatever screen is up.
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
  static constexpr std::string_view kCannotRead =
      "Saved progress cannot be read right now. Playing without it; nothing saved is lost.";
  static constexpr std::string_view kCannotSave =
      "Progress cannot be saved right now. The game keeps trying.";

  engine::Ref<engine::GameObject> Banner;  // hidden until there is something to tell
  engine::Ref<engine::Text> Message;

  void update() override;

 private:
  float left_ = 0.0f;  // unscaled seconds the banner stays up
};

}  // namespace game
