// The legacy animation player: a component holding clips by name and playing one of them on its
// object. It samples in lateUpdate, after the frame's game code, in scaled time: a time scale of 0
// holds the pose, and a switched-off player stops sampling (the pose stays where it was).
//
// play() follows the legacy rule that the game's scripts rely on: it starts the current clip from
// its beginning unless that clip is already playing, in which case it keeps playing undisturbed. A
// character that re-issues play every physics step therefore keeps walking; a Once clip that has
// reached its end is no longer playing, so the next play() starts it over.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class Animation : public Component {
  VM_COMPONENT(Animation)

 public:
  using ClipPtr = std::shared_ptr<const AnimationClip>;

  // Registers a clip under its name (a clip of the same name is replaced).
  void addClip(ClipPtr clip);
  ClipPtr getClip(std::string_view name) const;
  std::size_t clipCount() const { return clips_.size(); }

  // The current clip: the one play() starts. Setting it also registers it; a different clip that
  // is playing goes on until the next play().
  const ClipPtr& clip() const { return clip_; }
  void setClip(ClipPtr clip);

  // Default: each clip's own mode. Changing it never restarts the playing clip.
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

  // Plays the current clip (see the top of this file). False when there is no current clip.
  bool play();
  // Makes the named clip current and plays it; false (and a warning) for an unknown name.
  bool play(std::string_view name);
  // Makes the named clip current and blends into it from the pose on screen over `seconds`
  // (its share of the pose rising linearly), then plays it on as play() does. A clip already
  // playing keeps playing undisturbed; 0 seconds is play(name). False (and a warning) for an
  // unknown name.
  bool crossFade(std::string_view name, float seconds);
  // Stops and rewinds; the pose stays as last sampled.
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view name) const;
  const ClipPtr& playingClip() const { return playing_; }
  // Seconds since the playing clip started (wrapped for Loop and PingPong); 0 when stopped.
  float time() const { return time_; }

  // Plays the current clip when the component starts (the legacy default).
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }

  void start() override;
  void lateUpdate() override;

 private:
  WrapMode effectiveMode() const;

  std::vector<ClipPtr> clips_;
  ClipPtr clip_;
  ClipPtr playing_;
  WrapMode wrapMode_ = WrapMode::Default;
  float time_ = 0.0f;
  // Frame in which play() began: that frame's sample shows the first pose, so time counts from
  // the frame after the call (a clip started between frames counts from the next frame).
  std::uint64_t playFrame_ = 0;
  // The cross-fade into the playing clip: its length and how far it has gone (seconds).
  float fadeSeconds_ = 0.0f;
  float fadeTime_ = 0.0f;
  float fadeShare_ = 0.0f;  // the clip's share of the pose after the last frame's sample
  bool playAutomatically_ = true;
};

}  // namespace engine
