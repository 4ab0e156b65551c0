#include "content/tutorial_words.h"

#include <array>
#include <cctype>

namespace content {

namespace {

// What each step of the tutorial asks the player to do, for a finger, for keys and the mouse
// (the desktop's bindings: content/gameplay_shooter.cpp and the touch kit's publisher; a left
// drag there fires, so looking takes the right button or Tab), and for a gamepad (the pad
// bindings of content/gameplay_shooter.cpp; in play the d-pad calls up the focus that reaches the
// HUD's buttons, and A presses what it is on).
struct TipWord {
  std::string_view name;
  std::string_view touch;
  std::string_view desktop;
  std::string_view pad;
};
constexpr std::array<TipWord, 6> kTipWords{{
    {"tap", "tap", "click", "select (d-pad, then A)"},
    {"move", "drag the stick on the left", "hold W, A, S or D (or the arrow keys)",
     "push the left stick"},
    {"look", "swipe on the right half of the screen",
     "hold the right mouse button and move the mouse (or press Tab)", "tilt the right stick"},
    {"aim", "tap ZOOM", "press Z", "pull LT"},
    {"fire", "tap FIRE", "click the left mouse button (or press F)", "pull RT"},
    {"pickup", "tap PICK UP", "press E", "press L3 (click the left stick)"},
}};

std::string_view wordsFor(const TipWord& w, touch::InputKind kind) {
  switch (kind) {
    case touch::InputKind::Desktop:
      return w.desktop;
    case touch::InputKind::Pad:
      return w.pad;
    case touch::InputKind::Touch:
      break;
  }
  return w.touch;
}

const TipWord* findWord(std::string_view name) {
  if (name.empty()) return nullptr;
  std::string lower(name);
  lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
  for (const TipWord& w : kTipWords)
    if (w.name == lower) return &w;
  return nullptr;
}

}  // namespace

std::string tipText(std::string_view tip, touch::InputKind kind) {
  std::string out;
  std::size_t i = 0;
  while (i < tip.size()) {
    const std::size_t open = tip.find('{', i);
    const std::size_t close = open == std::string_view::npos ? open : tip.find('}', open);
    if (close == std::string_view::npos) break;
    out += tip.substr(i, open - i);
    const std::string_view name = tip.substr(open + 1, close - open - 1);
    if (const TipWord* w = findWord(name)) {
      std::string words(wordsFor(*w, kind));
      if (std::isupper(static_cast<unsigned char>(name[0])))
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
      out += words;
    } else {
      out += tip.substr(open, close - open + 1);
    }
    i = close + 1;
  }
  if (i < tip.size()) out += tip.substr(i);
  return out;
}

std::optional<std::string> tipWordsError(std::string_view tip) {
  std::size_t i = 0;
  while ((i = tip.find_first_of("{}", i)) != std::string_view::npos) {
    if (tip[i] == '}') return "a '}' with no '{' before it";
    const std::size_t close = tip.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || tip[close] != '}') return "a '{' left open";
    const std::string_view name = tip.substr(i + 1, close - i - 1);
    if (!findWord(name))
      return "{" + std::string(name) + "} is not an input word; expected one of " + tipWordNames();
    i = close + 1;
  }
  return std::nullopt;
}

std::string tipWordNames() {
  std::string out;
  for (const TipWord& w : kTipWords) {
    if (!out.empty()) out += ' ';
    out += "{" + std::string(w.name) + "}";
  }
  return out;
}

}  // namespace content
