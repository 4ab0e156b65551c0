// The scenario levels themselves pass the level checker, so the scenarios test the play scene
// and not a broken fixture.
#include <gtest/gtest.h>

#include "content/level_file.h"
#include "tests/content/gameplay_levels.h"

namespace {

TEST(ScenarioLevels, EveryOneParses) {
  for (std::size_t i = 0; i < scenario_levels::kScenarioLevels.size(); ++i) {
    std::vector<content::ContentError> errors;
    const auto level = content::parseLevel(scenario_levels::kScenarioLevels[i],
                                           std::to_string(i + 1) + ".level", errors);
    EXPECT_TRUE(level.has_value()) << "level " << i + 1;
    for (const auto& e : errors) ADD_FAILURE() << e.format();
  }
}

}  // namespace
