/*
 * Converts between key codes and their names. One table, indexed by the enum value, serves both
 * directions; a second holds extra spellings that are used only for parsing. Parsing folds the
 * text first and then tries a bare digit, the canonical names and the aliases, in that order.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Canonical names, one per code in enum order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "none",        "a",
    "b",           "c",
    "d",           "e",
    "f",           "g",
    "h",           "i",
    "j",           "k",
    "l",           "m",
    "n",           "o",
    "p",           "q",
    "r",           "s",
    "t",           "u",
    "v",           "w",
    "x",           "y",
    "z",           "alpha0",
    "alpha1",      "alpha2",
    "alpha3",      "alpha4",
    "alpha5",      "alpha6",
    "alpha7",      "alpha8",
    "alpha9",      "space",
    "escape",      "return",
    "tab",         "backspace",
    "leftshift",   "rightshift",
    "leftcontrol", "rightcontrol",
    "leftalt",     "rightalt",
    "up",          "down",
    "left",        "right",
    "f1",          "f2",
    "f3",          "f4",
    "f5",          "f6",
    "f7",          "f8",
    "f9",          "f10",
    "f11",         "f12",
    "mouse0",      "mouse1",
    "mouse2",
};
// A missing name leaves an empty last element, which this catches. Names in the wrong order still
// compile, so keep them in step with the enum by hand.
static_assert(kNames.size() == kKeyCodeCount && !kNames.back().empty(),
              "one name per KeyCode: add the name of a new key here");

// Names here are compared with folded text, so write them in lower case without spaces or
// underscores.
struct Alias {
  std::string_view name;
  KeyCode key;
};
constexpr Alias kAliases[] = {
    {"esc", KeyCode::Escape},
    {"enter", KeyCode::Return},
    {"shift", KeyCode::LeftShift},
    {"ctrl", KeyCode::LeftControl},
    {"control", KeyCode::LeftControl},
    {"leftctrl", KeyCode::LeftControl},
    {"rightctrl", KeyCode::RightControl},
    {"alt", KeyCode::LeftAlt},
    {"uparrow", KeyCode::UpArrow},
    {"downarrow", KeyCode::DownArrow},
    {"leftarrow", KeyCode::LeftArrow},
    {"rightarrow", KeyCode::RightArrow},
};

}  // namespace

std::string_view keyName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  // Count and anything above it also read as "none".
  return i < kKeyCodeCount ? kNames[i] : std::string_view("none");
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
  // Lower-case and without spaces or underscores, so "Left Shift" and "left_shift" both work.
  std::string folded;
  folded.reserve(name.size());
  for (char c : name)
    if (c != ' ' && c != '_')
      folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // Text made only of spaces and underscores ends up here too.
  if (folded.empty()) return std::nullopt;
  // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
  if (folded.size() == 1 && folded[0] >= '0' && folded[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (folded[0] - '0'));
  // Skips index 0, so "none" is treated as an unknown name.
  for (std::size_t i = 1; i < kKeyCodeCount; ++i)
    if (kNames[i] == folded) return static_cast<KeyCode>(i);
  // For example "Left_Ctrl" folds to "leftctrl", matches no canonical name and is found here as
  // LeftControl.
  for (const Alias& a : kAliases)
    if (a.name == folded) return a.key;
  return std::nullopt;
}

}  // namespace engine
