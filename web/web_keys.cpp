/*
 * Turns the browser's key codes into engine keys, computing letters, digits and F1 to F9 from
 * their last character and looking up the rest. The codes name physical positions, so the keyboard
 * layout does not change the result.
 */
#include "web/web_keys.h"

#include <array>
#include <utility>

namespace web {

namespace {

using engine::KeyCode;

// Keys other than letters, digits and function keys, which map by range below.
constexpr std::array<std::pair<std::string_view, KeyCode>, 17> kKeys{{
    {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},
    {"Enter", KeyCode::Return},
    {"NumpadEnter", KeyCode::Return},
    {"Tab", KeyCode::Tab},
    {"Backspace", KeyCode::Backspace},
    {"ShiftLeft", KeyCode::LeftShift},
    {"ShiftRight", KeyCode::RightShift},
    {"ControlLeft", KeyCode::LeftControl},
    {"ControlRight", KeyCode::RightControl},
    {"AltLeft", KeyCode::LeftAlt},
    {"AltRight", KeyCode::RightAlt},
    {"ArrowUp", KeyCode::UpArrow},
    {"ArrowDown", KeyCode::DownArrow},
    {"ArrowLeft", KeyCode::LeftArrow},
    {"ArrowRight", KeyCode::RightArrow},
    {"F12", KeyCode::F12},
}};

// Relies on the engine's values being consecutive within each range: "KeyC" is A plus 2.
KeyCode offset(KeyCode first, int by) {
  return static_cast<KeyCode>(static_cast<int>(first) + by);
}

}  // namespace

std::optional<KeyCode> keyCodeFromDom(std::string_view code) {
  // The length is tested first, so the indexing stays in bounds and longer names sharing the
  // prefix don't match.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return offset(KeyCode::A, code[3] - 'A');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return offset(KeyCode::Alpha0, code[5] - '0');
  // Two characters cover F1 to F9 only; F10 and F11 follow, and F12 comes from the table.
  if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9')
    return offset(KeyCode::F1, code[1] - '1');
  if (code == "F10") return KeyCode::F10;
  if (code == "F11") return KeyCode::F11;
  for (const auto& [dom, key] : kKeys)
    if (dom == code) return key;
  return std::nullopt;
}

}  // namespace web
