// A small library of named clips the game asks for by name ("click"). The built-in ones are
// synthesised, so no audio file ships; more can be added at start-up.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClips {
 public:
  // The clip of that name, or nullptr with a warning.
  static AudioClipPtr get(std::string_view name);
  static bool has(std::string_view name);
  // Adds a clip under its own name, replacing one of the same name.
  static void add(AudioClipPtr clip);
  // The clip of that name, synthesised and added first when the library has none.
  static AudioClipPtr synthesize(std::string_view name, float seconds,
                                 const AudioClip::Synth& synth);
};

}  // namespace engine
