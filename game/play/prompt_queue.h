// PromptQueue: the order in which the play scene's messages reach the player, so play never
// starts under a pile of layers. First the briefing, alone; when it closes for the first time the
// start-of-level banner comes up and its timed hide (textoffscript) starts counting; once the
// banner is gone the prompt layers follow, one at a time: the first layer in `layers` that has
// something to show is shown and every other one is held back (hidden, so a self-hiding prompt
// counts its time only while it is in view). While the briefing is open again, no layer shows.
//
// A layer is a holder object; it has something to show while any of its children is active (a
// tip the Tutorial brought up, a hint its textscript has not hidden yet). The queue sets only
// the holders' own activity, never the children's, so whoever shows and hides a message keeps
// doing so. Runs in lateUpdate, after this frame's taps, updates and routines have shown or hidden
// their messages, so what is drawn is always the queue's order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class textoffscript;

class PromptQueue : public engine::Component {
  VM_COMPONENT(PromptQueue)
 public:
  static void methods(engine::MethodTable<PromptQueue>&) {}

  engine::Ref<engine::GameObject> briefing;  // the briefing panel
  engine::Ref<engine::GameObject> banner;    // hidden until the briefing first closes
  engine::Ref<textoffscript> bannerHide;     // disabled until then; enabling it starts its count
  std::vector<engine::Ref<engine::GameObject>> layers;  // holders, first has precedence

  enum class Stage : std::uint8_t { Briefing, Banner, Prompts };
  Stage stage() const { return stage_; }

  void lateUpdate() override;

 private:
  bool briefingOpen() const;
  void showLayers(bool any);

  Stage stage_ = Stage::Briefing;
};

}  // namespace game
