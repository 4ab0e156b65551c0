// LockedLevelTap: sits on a level button of the level selection. While the button is locked (not
// interactable, so it takes no selection) a tap on it still answers: its lock badge shakes for a
// moment and a short sound plays, so the player sees the level is closed rather than unresponsive.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class AudioSource;
}

namespace game {

class LockedLevelTap : public engine::Component, public engine::IPointerClickHandler {
  VM_COMPONENT(LockedLevelTap)
 public:
  engine::Ref<engine::GameObject> badge;  // the padlock that shakes
  engine::AudioClipPtr clip;              // played on each tap of a locked level

  void start() override;
  void onPointerClick(const engine::PointerEventData& data) override;
  // Whether the badge is shaking now.
  bool shaking() const { return shaking_; }

 private:
  engine::Routine shake();

  engine::Ref<engine::AudioSource> source_;
  bool shaking_ = false;
};

}  // namespace game
