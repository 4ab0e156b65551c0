// SDL audio device plumbing around the mixer.
#include "engine/audio/sdl_audio_backend.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Whether this machine can have a sound device at all. On Linux without a sound card (/dev/snd)
// and without a sound server's socket, every driver SDL tries fails, and the ALSA library prints
// a burst of errors on the terminal on the way: such a machine plays silently without asking.
// An explicit SDL_AUDIODRIVER is always tried.
bool soundDevicePossible() {
#if defined(__linux__)
  if (std::getenv("SDL_AUDIODRIVER")) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(runtime);
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(dir / socket, ec)) return true;
  }
  if (std::getenv("PULSE_SERVER")) return true;
  return false;
#else
  return true;
#endif
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() : mixer_(kSampleRate) {
  // Each clip is rendered at its first play (a short effect takes well under a millisecond);
  // only the button click is made now, as the first sound of every run.
  mixer_.pcm(AudioClips::get("click"));
  if (!SDL_WasInit(SDL_INIT_AUDIO) && !soundDevicePossible()) {
    Log::warning("AUDIO: [sdl] no sound device on this machine, playing silently");
    return;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::warning(std::string("AUDIO: [sdl] no audio: ") + SDL_GetError());
      return;
    }
    startedSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::warning(std::string("AUDIO: [sdl] no audio device, playing silently: ") + SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last part of SDL in use releases what SDL shares between them (its desktop-bus link).
  if (startedSubsystem_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlAudioBackend::callback(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->mixer_.mix(reinterpret_cast<float*>(stream),
                      bytes / static_cast<int>(2 * sizeof(float)));
}

AudioBackend::Voice SdlAudioBackend::play(AudioClipPtr clip, float volume, bool loop) {
  // Rendering a new clip happens outside the lock, so the audio thread never waits on it.
  mixer_.pcm(clip);
  Lock lock(device_);
  return mixer_.play(clip, volume, loop);
}

void SdlAudioBackend::stop(Voice voice) {
  Lock lock(device_);
  mixer_.stop(voice);
}

void SdlAudioBackend::stopAll() {
  Lock lock(device_);
  mixer_.stopAll();
}

void SdlAudioBackend::setVolume(Voice voice, float volume) {
  Lock lock(device_);
  mixer_.setVolume(voice, volume);
}

void SdlAudioBackend::setLoop(Voice voice, bool loop) {
  Lock lock(device_);
  mixer_.setLoop(voice, loop);
}

void SdlAudioBackend::setPan(Voice voice, float pan) {
  Lock lock(device_);
  mixer_.setPan(voice, pan);
}

bool SdlAudioBackend::isPlaying(Voice voice) const {
  Lock lock(device_);
  return mixer_.isPlaying(voice);
}

float SdlAudioBackend::position(Voice voice) const {
  Lock lock(device_);
  return mixer_.position(voice);
}

std::size_t SdlAudioBackend::voiceCount() const {
  Lock lock(device_);
  return mixer_.voiceCount();
}

void SdlAudioBackend::setPaused(bool paused) {
  Lock lock(device_);
  mixer_.setPaused(paused);
}

void SdlAudioBackend::setMasterVolume(float volume) {
  Lock lock(device_);
  mixer_.setMasterVolume(volume);
}

void SdlAudioBackend::update(float unscaledDelta) {
  if (device_ || unscaledDelta <= 0.0f) return;
  // No device: advance the voices by the frame's time, so sounds still end when they should.
  const int frames = static_cast<int>(std::lround(unscaledDelta * kSampleRate));
  scratch_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.mix(scratch_.data(), frames);
}

}  // namespace engine
