// The game's sound set: made by the engine's synthesiser into its clip registry, every name the
// play scene and the menus ask for, each a clip with sound in it; adding it twice keeps the first.
#include "content/game_sounds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"

namespace {

TEST(GameSounds, EveryNameIsASynthesisedClipAddedOnce) {
  content::addGameSounds();
  for (std::string_view name : content::kGameSounds) {
    const engine::AudioClipPtr clip = engine::AudioClips::get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->duration(), 0.05f) << name;
  }
  const engine::AudioClipPtr music = engine::AudioClips::get("music");
  content::addGameSounds();
  EXPECT_EQ(engine::AudioClips::get("music"), music);
}

}  // namespace
