// The six mission types a level can have, stored as their int value, and the one table that
// names them ("Mission1".."Mission6", the names level files and the scene data use).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class Mission : int {
  Mission1 = 0,  // plain: the first MissionDone() completes the level
  Mission2 = 1,  // timed vehicle objective, 30 s
  Mission3 = 2,  // kill every soldier, joystick hidden
  Mission4 = 3,  // timed objective, 120 s
  Mission5 = 4,  // plant the bomb and get clear
  Mission6 = 5,  // kill every soldier, joystick kept
};

struct MissionInfo {
  Mission mission;
  std::string_view name;
};

inline constexpr std::array<MissionInfo, 6> kMissions{{
    {Mission::Mission1, "Mission1"},
    {Mission::Mission2, "Mission2"},
    {Mission::Mission3, "Mission3"},
    {Mission::Mission4, "Mission4"},
    {Mission::Mission5, "Mission5"},
    {Mission::Mission6, "Mission6"},
}};
static_assert(kMissions.size() == static_cast<std::size_t>(Mission::Mission6) + 1,
              "one row per Mission value");

constexpr bool missionTableIsInOrder() {
  for (std::size_t i = 0; i < kMissions.size(); ++i)
    if (static_cast<std::size_t>(kMissions[i].mission) != i) return false;
  return true;
}
static_assert(missionTableIsInOrder(), "row i of kMissions holds the Mission whose value is i");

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
