/*
 * Simulates playback by time alone: play() appends a voice, and update() moves its position on
 * until the clip's length ends or wraps it. Each play is also written to a ring that outlives the
 * voice, which played() and timesPlayed() read back. Ids count up from 1, leaving 0 for no voice.
 */
#include "engine/audio/silent_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioBackend::Voice SilentBackend::play(AudioClipPtr clip, float volume, bool loop) {
  if (!clip) return 0;
  const Voice id = nextId_++;
  // The clip is copied here before the line below moves it away. With 64 slots, the 65th play
  // overwrites slot 0.
  plays_[playCount_ % kPlaysKept] = Played{id, clip, volume, 0.0f};
  ++playCount_;
  voices_.push_back(VoiceState{id, std::move(clip), 0.0f, volume, loop});
  return id;
}

void SilentBackend::setPan(Voice voice, float pan) {
  const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  if (VoiceState* v = find(voice)) v->pan = p;
  // The ring entry is matched by id, not through the live voice, so it takes the pan even if that
  // play was already stopped.
  if (playCount_ > 0) {
    Played& newest = plays_[(playCount_ - 1) % kPlaysKept];
    if (newest.voice == voice) newest.pan = p;
  }
}

float SilentBackend::pan(Voice voice) const {
  const VoiceState* v = find(voice);
  return v ? v->pan : 0.0f;
}

const SilentBackend::Played* SilentBackend::played(std::size_t back) const {
  if (back >= kPlaysKept || back >= playCount_) return nullptr;
  // After 70 plays, back 0 reads slot 5 and back 63 reads slot 6, the oldest kept.
  return &plays_[(playCount_ - 1 - back) % kPlaysKept];
}

int SilentBackend::timesPlayed(std::string_view name) const {
  int n = 0;
  for (std::size_t i = 0; const Played* p = played(i); ++i)
    if (p->clip && p->clip->name() == name) ++n;
  return n;
}

void SilentBackend::stop(Voice voice) {
  std::erase_if(voices_, [voice](const VoiceState& v) { return v.id == voice; });
}

void SilentBackend::setVolume(Voice voice, float volume) {
  if (VoiceState* v = find(voice)) v->volume = volume;
}

void SilentBackend::setLoop(Voice voice, bool loop) {
  if (VoiceState* v = find(voice)) v->loop = loop;
}

float SilentBackend::position(Voice voice) const {
  const VoiceState* v = find(voice);
  return v ? v->position : 0.0f;
}

void SilentBackend::update(float unscaledDelta) {
  if (paused_ || !(unscaledDelta > 0.0f)) return;
  for (VoiceState& v : voices_) {
    const float length = v.clip->duration();
    v.position += unscaledDelta;
    if (v.position < length) continue;
    if (v.loop) {
      // Keeps the overshoot: a 2 s clip reaching 2.2 resumes at 0.2. A zero length would make fmod
      // return not-a-number.
      v.position = length > 0.0f ? std::fmod(v.position, length) : 0.0f;
    } else {
      // Only marked, because erasing here would invalidate the loop's iterators.
      v.id = 0;  // ended: removed below
    }
  }
  std::erase_if(voices_, [](const VoiceState& v) { return v.id == 0; });
}

SilentBackend::VoiceState* SilentBackend::find(Voice voice) {
  if (voice == 0) return nullptr;
  for (VoiceState& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const SilentBackend::VoiceState* SilentBackend::find(Voice voice) const {
  return const_cast<SilentBackend*>(this)->find(voice);
}

}  // namespace engine
