// The global listener: one pause and one volume for every sound of the running engine. While
// paused nothing is heard and no source advances; sources started meanwhile wait at their start.
// With no audio system installed there is nothing to pause: the calls do nothing and read as
// not paused, full volume.
#pragma once

namespace engine {

class AudioListener {
 public:
  static void setPause(bool paused);
  static bool pause();
  static void setVolume(float volume);
  static float volume();
};

}  // namespace engine
