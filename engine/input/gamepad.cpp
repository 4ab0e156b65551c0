/*
 * Turns gamepad button and axis codes into the names used by scripts and bindings, and names back
 * into codes. Both directions share two tables indexed by enum value, so table order and enum
 * order must stay in step. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/input/gamepad.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// Indexed by PadButton, so a new button needs its name at the same position.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames{"a",
                                                                     "b",
                                                                     "x",
                                                                     "y",
                                                                     "back",
                                                                     "start",
                                                                     "leftstick",
                                                                     "rightstick",
                                                                     "leftshoulder",
                                                                     "rightshoulder",
                                                                     "dpup",
                                                                     "dpdown",
                                                                     "dpleft",
                                                                     "dpright",
                                                                     "lefttrigger",
                                                                     "righttrigger"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames{
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Only a is lowered, so b must already be lower case: "DPUp" matches the entry "dpup", but an
// entry "DPUp" would match nothing.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

std::string_view padButtonName(PadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kPadButtonCount ? kButtonNames[i] : "none";
}

std::string_view padAxisName(PadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kPadAxisCount ? kAxisNames[i] : "none";
}

// Scans indices 0 to 13, so "lefttrigger" at index 14 gives nullopt here, while padAxisFromName()
// finds it at axis index 4.
std::optional<PadButton> padButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPadRealButtonCount; ++i)
    if (sameName(name, kButtonNames[i])) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPadAxisCount; ++i)
    if (sameName(name, kAxisNames[i])) return static_cast<PadAxis>(i);
  return std::nullopt;
}

// InputSystem::queuePadAxis() clamps to this bound, so a trigger fed -0.3 is stored as 0 while a
// stick keeps -0.3.
float padAxisMin(PadAxis axis) {
  return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger ? 0.0f : -1.0f;
}

}  // namespace engine
