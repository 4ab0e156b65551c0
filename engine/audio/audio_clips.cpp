/*
 * Keeps the named clips in one process-wide list, built with its first entry on first use, and
 * finds them by a linear scan. Adding under a taken name overwrites that slot, so the list holds
 * at most one clip per name.
 */
#include "engine/audio/audio_clips.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::vector<AudioClipPtr>& library() {
  static std::vector<AudioClipPtr> clips = [] {
    std::vector<AudioClipPtr> v;
    // A button click: a short, falling square blip.
    AudioClip::Synth click;
    click.waveform = AudioClip::Waveform::Square;
    click.frequency = 1800.0f;
    click.frequencyEnd = 900.0f;
    click.attack = 0.002f;
    click.release = 0.03f;
    click.gain = 0.35f;
    v.push_back(std::make_shared<const AudioClip>(AudioClip::synthesized("click", 0.06f, click)));
    return v;
  }();
  return clips;
}

// The result points into the vector and is valid only until the next push_back, so callers use it
// at once.
AudioClipPtr* findSlot(std::string_view name) {
  for (auto& c : library())
    if (c->name() == name) return &c;
  return nullptr;
}

}  // namespace

AudioClipPtr AudioClips::get(std::string_view name) {
  if (AudioClipPtr* slot = findSlot(name)) return *slot;
  Log::warning("AUDIO: [" + std::string(name) + "] no such clip");
  return nullptr;
}

bool AudioClips::has(std::string_view name) {
  return findSlot(name) != nullptr;
}

void AudioClips::add(AudioClipPtr clip) {
  if (!clip) return;
  if (AudioClipPtr* slot = findSlot(clip->name())) {
    *slot = std::move(clip);
  } else {
    library().push_back(std::move(clip));
  }
}

AudioClipPtr AudioClips::synthesize(std::string_view name, float seconds,
                                    const AudioClip::Synth& synth) {
  // A clip already under this name wins, even when seconds or synth differ.
  if (AudioClipPtr* slot = findSlot(name)) return *slot;
  auto clip =
      std::make_shared<const AudioClip>(AudioClip::synthesized(std::string(name), seconds, synth));
  library().push_back(clip);
  return clip;
}

}  // namespace engine
