// The device back end of window mode: an SDL audio device fed by the software mixer on SDL's
// audio thread. Every call from the game takes the device lock for its few instructions. When no
// device can be opened (no sound card, SDL_AUDIODRIVER=dummy in tests) it stays silent but keeps
// each voice's state, advancing by the frame's time as the silent back end does.
#pragma once

#include <SDL.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kSampleRate = 48000;

  // Opens the default device (SDL's audio subsystem is started if needed) and adds the built-in
  // sounds to the clip library.
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool hasDevice() const { return device_ != 0; }

  std::string_view name() const override { return device_ ? "sdl" : "sdl (no device)"; }
  Voice play(AudioClipPtr clip, float volume, bool loop) override;
  void stop(Voice voice) override;
  void stopAll() override;
  void setVolume(Voice voice, float volume) override;
  void setLoop(Voice voice, bool loop) override;
  void setPan(Voice voice, float pan) override;
  bool isPlaying(Voice voice) const override;
  float position(Voice voice) const override;
  std::size_t voiceCount() const override;
  void setPaused(bool paused) override;
  void setMasterVolume(float volume) override;
  void update(float unscaledDelta) override;

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  // Holds the device lock for the lifetime of the guard (nothing without a device).
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : device(d) {
      if (device) SDL_LockAudioDevice(device);
    }
    ~Lock() {
      if (device) SDL_UnlockAudioDevice(device);
    }
    SDL_AudioDeviceID device;
  };

  AudioMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool startedSubsystem_ = false;
  std::vector<float> scratch_;  // what a deviceless update mixes into
};

}  // namespace engine
