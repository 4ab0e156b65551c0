// Small level files for the play-scene scenarios, one per objective, each as small as the level
// checker allows. Level i + 1 of kScenarioLevels is the i-th entry.
#pragma once

#include <string>
#include <vector>

namespace scenario_levels {

// Level 1: eliminate every enemy (two of them), counted from 2.
inline const std::string kEliminate = R"(mission: Mission1
title: Yard
briefing: Clear the yard of both gunmen.
enemies: 2
map:
##########
#P.......#
#........#
#......E.#
#..E.....#
##########
)";

// Level 2: walk to the goal.
inline const std::string kGoal = R"(mission: Mission1
title: Run
briefing: Reach the flag at the far end.
map:
##########
#P......G#
##########
)";

// Level 3: reach the vehicle before the 30 s countdown runs out.
inline const std::string kVehicle = R"(mission: Mission2
title: Getaway
briefing: Get to the car before the patrol arrives.
map:
############
#P........V#
#..........#
############
)";

// Level 4: four soldiers in sight of the spawn; the player cannot move.
inline const std::string kSniper = R"(mission: Mission3
title: Overwatch
briefing: Four soldiers on the wall. Take them all from where you stand.
map:
###########
#S.S...S.S#
#.........#
#.........#
#....P....#
###########
)";

// Level 5: reach the goal before the 120 s countdown runs out.
inline const std::string kTimed = R"(mission: Mission4
title: Relay
briefing: Reach the radio mast in two minutes.
map:
##########
#P......G#
##########
)";

// Level 6: carry the bomb to the planting point and get clear.
inline const std::string kBomb = R"(mission: Mission5
title: Demolition
briefing: Carry the charge to the depot door and get well clear.
map:
######################
#P.B....X............#
#......*.*...........#
######################
)";

// Level 7: hunt down two soldiers.
inline const std::string kHunt = R"(mission: Mission6
title: Hunt
briefing: Two deserters hide in the barn. Find them.
map:
##########
#P.....S.#
#....S...#
##########
)";

inline const std::vector<std::string> kScenarioLevels = {kEliminate, kGoal, kVehicle, kSniper,
                                                         kTimed,     kBomb, kHunt};

enum Level : int { Eliminate = 1, Goal, Vehicle, Sniper, Timed, Bomb, Hunt, Count = Hunt };

}  // namespace scenario_levels
