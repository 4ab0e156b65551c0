#include "content/gameplay_stats.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "content/gameplay_scene.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/statistics.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Text;
using namespace engine::ui::layout;

constexpr glm::vec4 kCaptionColour{0.75f, 0.78f, 0.84f, 1.0f};

// One copy of the board: the four value displays of one panel.
struct BoardCopy {
  Text* coins = nullptr;
  Text* kills = nullptr;
  Text* score = nullptr;
  Text* time = nullptr;
};

Text* textOf(GameObject& label) {
  return label.getComponent<Text>();
}

// The widths of a board's cells, captions and values. In a row each value gets the room its
// widest likely reading needs at its size: the coins the largest balance (ten digits), the score
// five digits, the kills three, the time four. The column's values all take the coins' width.
struct BoardLayout {
  std::array<float, 4> cell;
  float caption;
  float height;
  int captionSize, valueSize;
};
constexpr BoardLayout kRowLayout{{250, 124, 174, 144}, 64, 44, 20, 28};
constexpr BoardLayout kColumnLayout{{220, 220, 220, 220}, 76, 30, 18, 22};

// A board of four captioned values; in a row (the end panels) or in a column (the in-play
// corner). Until the board writes them (coins when the scene starts, kills and score on the first
// kill, time from a countdown) they read 0, or "-" for a level without a countdown.
BoardCopy statBoard(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos, bool row) {
  constexpr std::array<std::string_view, 4> kCaptions{"Coins", "Kills", "Score", "Time"};
  constexpr std::array<std::string_view, 4> kInitial{"0", "0", "0", "-"};
  const BoardLayout& l = row ? kRowLayout : kColumnLayout;
  float across = 0.0f;
  for (float w : l.cell) across = row ? across + w : std::max(across, w);
  const glm::vec2 size = row ? glm::vec2{across, l.height} : glm::vec2{across, l.height * 4};
  GameObject& board = group(parent, std::move(name), anchor, pos, size);
  std::array<Text*, 4> values{};
  float x = 0.0f;
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    const float k = static_cast<float>(i);
    const glm::vec2 cell{l.cell[i], l.height};
    const glm::vec2 at = row ? glm::vec2{x, 0} : glm::vec2{0, -l.height * k};
    x += l.cell[i];
    GameObject& c = group(board, std::string(kCaptions[i]), Anchor::TopLeft, at, cell);
    Text& caption = *textOf(label(c, "Caption", Anchor::Left, {0, 0}, {l.caption, cell.y},
                                  kCaptions[i], l.captionSize));
    caption.setColor(kCaptionColour);
    caption.setAlignment(engine::TextAlignment::Left);
    Text& value = *textOf(label(c, "Value", Anchor::Right, {0, 0}, {cell.x - l.caption, cell.y},
                                kInitial[i], l.valueSize));
    value.setAlignment(engine::TextAlignment::Left);
    values[i] = &value;
  }
  return {values[0], values[1], values[2], values[3]};
}

game::Statistics& buildBoard(GamePlayScene& s) {
  auto& stats = GameObject::create("Statistics").addComponent<game::Statistics>();
  const BoardCopy play = statBoard(*s.pnGamePlay, "Statistics", Anchor::TopLeft, {20, -146}, false);
  const BoardCopy complete =
      statBoard(*s.pnLevelComplete, "Statistics", Anchor::Top, {0, -110}, true);
  const BoardCopy over = statBoard(*s.pnGameOver, "Statistics", Anchor::Center, {0, 20}, true);
  stats.scores = play.coins;
  stats.scores1 = complete.coins;
  stats.scores2 = over.coins;
  stats.KilledEnemies = play.kills;
  stats.KilledEnemies1 = complete.kills;
  stats.KilledEnemies2 = over.kills;
  stats.LevelScore = play.score;
  stats.LevelScore1 = complete.score;
  stats.LevelScore2 = over.score;
  stats.TimeLeft = play.time;
  stats.TimeLeft1 = complete.time;
  stats.TimeLeft2 = over.time;
  return stats;
}

}  // namespace

game::Statistics& buildStatisticsBoard(GamePlayScene& s) {
  return buildBoard(s);
}

}  // namespace content
