// A gamepad's buttons and axes by code, and their names for scripts and bindings ("a", "start",
// "dpup", "leftx", "righttrigger"...; the names the desktop's controller layer also uses).
//
// Axes run -1..1 with up and right positive (a stick pushed forward reads leftY = 1, as
// "Vertical" does); the triggers run 0..1. The triggers also count as buttons, held from half way
// down, so a binding can treat "fire" the same whether it comes from a button or a trigger.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  // Held while the trigger's axis is past half way (set by the input system, not by events).
  LeftTrigger,
  RightTrigger,
  Count
};
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);
// The buttons a pad reports itself; the two after them follow the trigger axes.
inline constexpr std::size_t kPadRealButtonCount = static_cast<std::size_t>(PadButton::LeftTrigger);

enum class PadAxis : std::uint8_t {
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  Count
};
inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

// Where a trigger counts as pressed, and where it counts as let go again (the gap keeps a trigger
// resting near the mark from chattering).
inline constexpr float kTriggerPress = 0.5f;
inline constexpr float kTriggerRelease = 0.4f;

std::string_view padButtonName(PadButton button);
std::string_view padAxisName(PadAxis axis);
// Case-insensitive; only the buttons a pad reports (the triggers are axes: "lefttrigger" names
// the axis). Empty for an unknown name.
std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);
// The lowest and highest value the axis takes (-1 or 0, and 1).
float padAxisMin(PadAxis axis);

}  // namespace engine
