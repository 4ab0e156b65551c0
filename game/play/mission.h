// The six mission types a level can have, stored as their int value, and the one table of their
// rules: name ("Mission1".."Mission6", as level files and the scene data spell it), objective,
// whether the player is armed and can move, and the countdown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class Mission : int {
  Mission1 = 0,  // plain (the rules of each are its row of kMissions below)
  Mission2 = 1,  // reach the vehicle in time
  Mission3 = 2,  // snipe every soldier
  Mission4 = 3,  // beat the clock
  Mission5 = 4,  // plant the bomb and get clear
  Mission6 = 5,  // hunt down every soldier
};

// What a mission asks of the player, and so what reports the objective done (MissionDone()).
enum class Objective : std::uint8_t {
  Report,        // the first report wins: a goal, the eliminate-all counter, the tutorial
  ReachVehicle,  // reaching the vehicle reports and wins (then logs "Mission DOne")
  KillSoldiers,  // every soldier's death reports; the last one wins (and logs "Mission DOne")
  PlantBomb,     // the report begins the bomb sequence; won by being clear when it goes off
};

// The one table of mission rules: one row per Mission, in value order. The game runs it
// (MissionAI), the level format and its checker (content/level_file.cpp), the play scene's
// builders and the bot read it and add only columns of their own keyed by Mission. A new mission
// type is one row here.
struct MissionInfo {
  Mission mission;
  std::string_view name;  // as level files and the scene data spell it
  Objective objective;
  bool armed;            // the weapon button is shown (weapon pickups belong in the level)
  bool canMove;          // the move joystick is shown
  int countdownSeconds;  // the mission's own countdown; 0 for none
};

// clang-format off
inline constexpr std::array<MissionInfo, 6> kMissions{{
    // mission           name        objective                armed  canMove countdown
    {Mission::Mission1, "Mission1", Objective::Report,       true,  true,   0},
    {Mission::Mission2, "Mission2", Objective::ReachVehicle, false, true,   30},
    {Mission::Mission3, "Mission3", Objective::KillSoldiers, true,  false,  0},
    {Mission::Mission4, "Mission4", Objective::Report,       true,  true,   120},
    {Mission::Mission5, "Mission5", Objective::PlantBomb,    false, true,   0},
    {Mission::Mission6, "Mission6", Objective::KillSoldiers, true,  true,   0},
}};
// clang-format on
static_assert(kMissions.size() == static_cast<std::size_t>(Mission::Mission6) + 1,
              "one row per Mission value");

constexpr bool missionTableIsInOrder() {
  for (std::size_t i = 0; i < kMissions.size(); ++i)
    if (static_cast<std::size_t>(kMissions[i].mission) != i) return false;
  return true;
}
static_assert(missionTableIsInOrder(), "row i of kMissions holds the Mission whose value is i");

// The row of `m`; scene data may hold any int, and an unknown value behaves as the plain mission.
constexpr const MissionInfo& missionInfo(Mission m) {
  const auto i = static_cast<std::size_t>(m);
  return i < kMissions.size() ? kMissions[i] : kMissions[0];
}

// Whether the mission is won by killing every soldier (soldiers belong in its levels).
constexpr bool killsSoldiers(Mission m) {
  return missionInfo(m).objective == Objective::KillSoldiers;
}

constexpr bool rulesHold() {
  for (const MissionInfo& m : kMissions) {
    if (m.objective == Objective::KillSoldiers && !m.armed) return false;    // nothing to kill with
    if (!m.canMove && m.objective != Objective::KillSoldiers) return false;  // nothing to walk to
    if (m.countdownSeconds < 0) return false;
  }
  return true;
}
static_assert(rulesHold(),
              "a kill mission is armed; only a kill mission may keep the player still");

constexpr std::string_view missionName(Mission m) {
  const auto i = static_cast<std::size_t>(m);
  return i < kMissions.size() ? kMissions[i].name : std::string_view{};
}

// "Mission3" -> Mission3; anything else (case included) is no mission.
constexpr std::optional<Mission> missionFromName(std::string_view name) {
  for (const MissionInfo& m : kMissions)
    if (m.name == name) return m.mission;
  return std::nullopt;
}

// The stored int form; values outside 0..5 are no mission.
constexpr std::optional<Mission> missionFromValue(int value) {
  if (value < 0 || value >= static_cast<int>(kMissions.size())) return std::nullopt;
  return kMissions[static_cast<std::size_t>(value)].mission;
}

}  // namespace game
