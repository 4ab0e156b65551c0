// Small level files for the coins, tutorial and scene-behaviour scenarios. Level 1 is the
// tutorial level (tutorial lines are allowed in level 1 only); level 2 has the enemy counter, a
// countdown, coins, a weapon on the floor, a follower and a rotating display; level 3 the vehicle.
#pragma once

#include <string>
#include <vector>

namespace play2_levels {

inline const std::string kDrill = R"(mission: Mission1
title: Drill
briefing: Learn the controls.
tutorial: Move
tutorial: Look
tutorial: Pick up
tutorial: Aim
tutorial: Fire
tutorial: Health
tutorial: Briefing
tutorial: Goal
tutorial: Radar
map:
############
#P..W..C...#
#......R..E#
############
)";

inline const std::string kRange = R"(mission: Mission1
title: Range
briefing: Clear the range.
enemies: 2
countdown: 120
map:
##############
#P..C....C..E#
#............#
#.W..R.....E.#
#..F.........#
##############
)";

inline const std::string kGarage = R"(mission: Mission2
title: Garage
briefing: Get to the car.
map:
############
#P........V#
#..........#
############
)";

inline const std::vector<std::string> kLevels = {kDrill, kRange, kGarage};

enum Level : int { Drill = 1, Range, Garage };

}  // namespace play2_levels
