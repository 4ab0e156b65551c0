// Keyboard keys and mouse buttons by code, and their names for scripts and key bindings
// ("a", "space", "escape", "alpha7" or "7", "f1", "mouse0"...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Escape,
  Return,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // Mouse buttons as keys: getKey(KeyCode::Mouse1) is the right button held.
  Mouse0,
  Mouse1,
  Mouse2,
  Count
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// The canonical lower-case name ("a", "alpha7", "space", "leftshift", "up", "f1", "mouse0");
// "none" for KeyCode::None.
std::string_view keyName(KeyCode key);
// Any canonical name, case-insensitive, plus the usual aliases: a bare digit ("7"), "esc",
// "enter", "shift" (left), "ctrl"/"control", "alt", "uparrow"..., "left shift". Empty for an
// unknown name.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

}  // namespace engine
