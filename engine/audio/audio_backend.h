// What plays sounds: the silent back end (headless runs and tests) or a device back end (window
// mode). Called on the main thread only; a device back end mixes on its own thread behind this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  // A playing sound. Ids are never reused, so a stale id simply reads as stopped; 0 is none.
  using Voice = std::uint64_t;

  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Starts `clip` from its beginning.
  virtual Voice play(AudioClipPtr clip, float volume, bool loop) = 0;
  virtual void stop(Voice voice) = 0;
  virtual void stopAll() = 0;
  virtual void setVolume(Voice voice, float volume) = 0;
  virtual void setLoop(Voice voice, bool loop) = 0;
  // Where the voice sits between the ears: -1 all left, 0 the middle (both ears at full gain),
  // +1 all right; the far ear fades linearly, the near one keeps the voice's volume. Clamped;
  // not-a-number counts as the middle.
  virtual void setPan(Voice voice, float pan) = 0;
  // A paused voice still counts as playing.
  virtual bool isPlaying(Voice voice) const = 0;
  // Seconds into the clip; 0 for a voice that has ended.
  virtual float position(Voice voice) const = 0;
  virtual std::size_t voiceCount() const = 0;

  // The listener: while paused nothing is heard and no voice advances.
  virtual void setPaused(bool paused) = 0;
  virtual void setMasterVolume(float volume) = 0;

  // Once per frame with the frame's unscaled delta: sounds do not follow the game's time scale.
  virtual void update(float unscaledDelta) = 0;
};

}  // namespace engine
