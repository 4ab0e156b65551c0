// The played level's sky and fog reach the camera the play scene draws from: each level file's
// look, not the camera's default sky.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level_file.h"
#include "engine/render/camera.h"
#include "tests/support/gameplay_world.h"

namespace {

using testing_support::GamePlayWorld;

std::string levelWithSky(const std::string& sky) {
  return "mission: Mission1\ntitle: Run\nbriefing: Reach the flag.\nsky: " + sky +
         "\nmap:\n##########\n#P......G#\n##########\n";
}

void expectLook(const engine::Camera& camera, const content::LevelLook& look) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(camera.skyTop[i], look.sky[i]);
    EXPECT_FLOAT_EQ(camera.skyHorizon[i], look.fog[i]);
  }
}

TEST(LevelLook, ThePlayedLevelsSkyAndFogGoToTheMainCamera) {
  const std::vector<std::string> skies = {"dusk", "night", "day"};
  const engine::Camera defaults;
  for (std::size_t i = 0; i < skies.size(); ++i) {
    SCOPED_TRACE(skies[i]);
    GamePlayWorld world;
    std::vector<std::string> texts;
    for (const std::string& s : skies) texts.push_back(levelWithSky(s));
    world.useLevels(texts);
    world.play(static_cast<int>(i) + 1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const content::LevelLook* look = content::findLook(skies[i]);
    ASSERT_NE(look, nullptr);
    expectLook(*camera, *look);
    if (skies[i] == "dusk") {
      // A dusk sky is not the default one.
      EXPECT_NE(camera->skyTop, defaults.skyTop);
      EXPECT_NEAR(camera->skyTop.r, 0.93f, 1e-6f);
    }
    world.frames(3);  // later frames keep the level's look
    expectLook(*camera, *look);
  }
}

}  // namespace
