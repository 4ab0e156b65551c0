/*
 * Mixes on each update just enough samples to bring the page's queue back to its target length, so
 * a late frame is followed by a larger mix and an early one by a small mix or none.
 */
#include "web/web_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clips.h"
#include "web/web_page.h"

namespace web {

WebAudioBackend::WebAudioBackend() : mixer_(velmora_web_audio_rate()) {
  mixer_.pcm(engine::AudioClips::get("click"));
}

engine::AudioBackend::Voice WebAudioBackend::play(engine::AudioClipPtr clip, float volume,
                                                  bool loop) {
  mixer_.pcm(clip);
  return mixer_.play(clip, volume, loop);
}

void WebAudioBackend::update(float unscaledDelta) {
  if (unscaledDelta <= 0.0f) return;
  const int rate = mixer_.sampleRate();
  const int queued = velmora_web_audio_queued();
  if (queued < 0) {
    // No sound yet: the voices advance by the frame's time, and nothing is mixed.
    mixer_.advance(static_cast<int>(std::lround(unscaledDelta * static_cast<float>(rate))));
    return;
  }
  // At 48000 Hz the target is 4800 frames: with 3000 still queued, 1800 are mixed. A queue longer
  // than the target gives 0, not a negative count.
  const int frames =
      std::max(0, static_cast<int>(kQueuedSeconds * static_cast<float>(rate)) - queued);
  if (frames == 0) return;
  scratch_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.mix(scratch_.data(), frames);
  if (queued >= 0) velmora_web_audio_push(scratch_.data(), frames);
}

}  // namespace web
