// The tags and object names the play scene's objectives look objects up by; the scene builder
// gives its objects the same constants.
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kEnemyTag = "Flesh";      // counted by EnemyLeft
inline constexpr std::string_view kSoldierTag = "Soldier";  // counted by the kill missions
// The bomb the player comes to plant, hidden when the bomb sequence begins.
inline constexpr std::string_view kTimeBombName = "_Time_Bomb";
// The planting point: the bomb copy, the explosion and the distance check are all taken there.
inline constexpr std::string_view kBombPlacingPositionName = "_bombPlacingPosition";

}  // namespace game
