// The level file format: tables, parser and checks. See content/levels/README.md for the format
// as designers read it; the README's tables are rendered from the tables below.
//
// [SECTION] Tables
// [SECTION] Text helpers
// [SECTION] Header keys
// [SECTION] LevelFile queries
// [SECTION] Parser
// [SECTION] Checks
// [SECTION] Markdown
#include "content/level_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>

#include "content/tutorial_words.h"
#include "engine/core/number_text.h"

namespace content {

// [SECTION] Tables ---------------------------------------------------------------------------

namespace {

using game::Mission;
using game::Objective;

// The missions whose row of the game's table satisfies `pick`.
template <class Pick>
constexpr MissionMask missionsWhere(Pick pick) {
  // Folds the matching rows into one bit per mission at compile time. The masks below therefore
  // follow the game's table when a mission's armed flag or objective changes there.
  MissionMask mask = 0;
  for (const game::MissionInfo& m : game::kMissions)
    if (pick(m)) mask |= missionBit(m.mission);
  return mask;
}
// These masks fill the missions column of the tile table, and checkTilesFit reports a tile whose
// mask lacks the level's mission. An unarmed mission, for example, turns away weapon pickups.
constexpr MissionMask kArmedMissions = missionsWhere([](auto& m) { return m.armed; });
constexpr MissionMask kKillMissions =
    missionsWhere([](auto& m) { return m.objective == Objective::KillSoldiers; });
constexpr MissionMask kVehicleMissions =
    missionsWhere([](auto& m) { return m.objective == Objective::ReachVehicle; });
constexpr MissionMask kBombMissions =
    missionsWhere([](auto& m) { return m.objective == Objective::PlantBomb; });
// Won by the first report: a goal's, the eliminate-all counter's or the tutorial's.
constexpr MissionMask kReportMissions =
    missionsWhere([](auto& m) { return m.objective == Objective::Report; });

using L = LevelFile;

// clang-format off
constexpr std::array<TileInfo, std::size_t(TileKind::Count)> kTiles = {{
  // glyph kind                      name               meaning
  //   walkable blocksSight mustReach missions  list / single
  {' ', TileKind::Void,            "outside",         "outside the level: nothing is built (pads short rows)",
    false, false, false, kAllMissions, nullptr, nullptr},
  {'#', TileKind::Wall,            "wall",            "a full-height wall block, part of the level's one static body",
    false, true,  false, kAllMissions, &L::walls, nullptr},
  {'.', TileKind::Floor,           "floor",           "open floor",
    true,  false, false, kAllMissions, nullptr, nullptr},
  {'O', TileKind::Pillar,          "pillar",          "a column of the static body: cover that blocks movement and sight",
    false, true,  false, kAllMissions, &L::pillars, nullptr},
  {'P', TileKind::Spawn,           "spawn point",     "where the player starts, looking along \"facing:\"; exactly one",
    true,  false, false, kAllMissions, nullptr, &L::spawn},
  {'E', TileKind::Enemy,           "enemy",           "an enemy tagged \"Flesh\"; the eliminate-all counter waits for every one",
    true,  false, false, kAllMissions, &L::enemies, nullptr},
  {'S', TileKind::Soldier,         "soldier",         "a soldier tagged \"Soldier\", counted by the kill missions",
    true,  false, false, kKillMissions, &L::soldiers, nullptr},
  {'C', TileKind::Coin,            "coin pickup",     "a coin pickup: the player's touch pays 100 to 199 coins",
    true,  false, false, kAllMissions, &L::coins, nullptr},
  {'W', TileKind::WeaponPickup,    "weapon pickup",   "a weapon on the floor: walking over it picks it up (not in the unarmed missions)",
    true,  false, false, kArmedMissions, &L::weaponPickups, nullptr},
  {'V', TileKind::Vehicle,         "vehicle",         "the vehicle to reach before the countdown ends (wheels spin); at most one",
    true,  false, true,  kVehicleMissions, nullptr, &L::vehicle},
  {'B', TileKind::Bomb,            "bomb",            "the bomb \"_Time_Bomb\" to carry to the planting point; at most one",
    true,  false, true,  kBombMissions, nullptr, &L::bomb},
  {'X', TileKind::PlantingPoint,   "planting point",  "the planting point \"_bombPlacingPosition\"; at most one",
    true,  false, true,  kBombMissions, nullptr, &L::plantingPoint},
  {'G', TileKind::Goal,            "goal",            "a goal trigger: reaching it reports the mission done",
    true,  false, true,  kReportMissions, &L::goals, nullptr},
  {'K', TileKind::Crate,           "crate",           "a waist-high crate: cover that blocks movement but not sight",
    false, false, false, kAllMissions, &L::crates, nullptr},
  {'*', TileKind::ExplosionPiece,  "explosion piece", "a loose piece (barrel, plank) that the bomb's explosion sets falling",
    false, false, false, kBombMissions, &L::explosionPieces, nullptr},
  {'D', TileKind::Decoration,      "decoration",      "a prop (plant, lamp, sign): blocks movement, not sight",
    false, false, false, kAllMissions, &L::decorations, nullptr},
  {'F', TileKind::Follower,        "follower",        "a friendly character that walks up to the player and then stays",
    true,  false, false, kAllMissions, &L::followers, nullptr},
  {'R', TileKind::RotatingDisplay, "rotating display","a display on a plinth that turns slowly: blocks movement, not sight",
    false, false, false, kAllMissions, &L::rotatingDisplays, nullptr},
}};

// The checker's and the docs' columns; the rules themselves are game::kMissions'.
constexpr std::array<MissionRules, kMissionCount> kRules = {{
  // mission         label              rules (docs)                                          tutorial
  {Mission::Mission1, "plain mission",
   "won when the eliminate-all counter (\"enemies:\") sees no enemy left, or at the first mission-done report of a goal 'G' or the tutorial; lost only by the player's death",
   true},
  {Mission::Mission2, "vehicle mission",
   "reach the vehicle 'V' before the 30 s countdown runs out; no weapon",
   false},
  {Mission::Mission3, "sniper mission",
   "kill every soldier 'S' from the spawn point: the player cannot move, so each soldier must be in sight of 'P'",
   false},
  {Mission::Mission4, "timed mission",
   "reach a goal 'G' (or clear the enemies counted by \"enemies:\") before the 120 s countdown runs out",
   false},
  {Mission::Mission5, "bomb mission",
   "carry the bomb 'B' to the planting point 'X', then get at least 8 units away before it goes off 19 s later; no weapon",
   false},
  {Mission::Mission6, "kill mission",
   "hunt down and kill every soldier 'S'; each must be reachable from the spawn point",
   false},
}};

// The first row is also the fallback of LevelFile::look(), so "day" has to stay first to remain
// the default the key table promises.
const std::array<LevelLook, 6> kLooks = {{
  {"day",      {0.53f, 0.74f, 0.92f}, {0.75f, 0.82f, 0.90f}, {0.62f, 0.60f, 0.56f}, {0.42f, 0.45f, 0.40f}, 1.00f},
  {"dusk",     {0.93f, 0.55f, 0.38f}, {0.70f, 0.48f, 0.42f}, {0.55f, 0.47f, 0.44f}, {0.36f, 0.32f, 0.30f}, 0.70f},
  {"night",    {0.04f, 0.06f, 0.14f}, {0.08f, 0.10f, 0.16f}, {0.30f, 0.32f, 0.38f}, {0.18f, 0.19f, 0.22f}, 0.35f},
  {"overcast", {0.62f, 0.65f, 0.68f}, {0.66f, 0.68f, 0.70f}, {0.50f, 0.52f, 0.54f}, {0.34f, 0.36f, 0.35f}, 0.75f},
  {"desert",   {0.80f, 0.86f, 0.95f}, {0.90f, 0.84f, 0.70f}, {0.80f, 0.68f, 0.50f}, {0.76f, 0.64f, 0.44f}, 1.00f},
  {"snow",     {0.78f, 0.84f, 0.90f}, {0.88f, 0.90f, 0.93f}, {0.70f, 0.72f, 0.76f}, {0.92f, 0.93f, 0.95f}, 0.90f},
}};
// clang-format on

static_assert(kTiles.size() == std::size_t(TileKind::Count), "one tile row per TileKind");

// missionRules() uses the mission's value as an index into kRules, so a row out of order would
// silently give one mission another's label and rules. Comparing with the game's table row by row
// turns such a slip into a build error.
constexpr bool rulesInMissionOrder() {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (kRules[i].mission != game::kMissions[i].mission) return false;
  }
  return true;
}
static_assert(rulesInMissionOrder(), "row i of kRules holds the Mission whose value is i");

// The docs line of a mission with a countdown states it ("30 s"): the figure is the game's.
constexpr bool statesCountdown(const MissionRules& m) {
  // A mission without a countdown has no figure to state.
  if (m.countdown() <= 0) return true;
  char digits[12] = {};
  int n = 0;
  // The digits come out lowest first, so they are reversed below: 120 gives '0', '2', '1', then
  // the text "120 s" that is searched for in the docs line. It is done by hand so that it can run
  // at compile time.
  for (int v = m.countdown(); v > 0; v /= 10) digits[n++] = char('0' + v % 10);
  std::string_view::size_type at = 0;
  std::array<char, 14> figure{};
  for (int i = 0; i < n; ++i) figure[std::size_t(i)] = digits[n - 1 - i];
  figure[std::size_t(n)] = ' ';
  figure[std::size_t(n) + 1] = 's';
  at = m.rules.find(std::string_view(figure.data(), std::size_t(n) + 2));
  return at != std::string_view::npos;
}
constexpr bool docsStateCountdowns() {
  for (const MissionRules& m : kRules)
    if (!statesCountdown(m)) return false;
  return true;
}
static_assert(docsStateCountdowns(), "a mission's docs line states the game's countdown");

// tileInfo() uses the kind as an index. The assertion that calls this stands after the parser,
// near the end of the code.
constexpr bool tilesInKindOrder() {
  for (std::size_t i = 0; i < kTiles.size(); ++i) {
    if (kTiles[i].kind != TileKind(i)) return false;
  }
  return true;
}

}  // namespace

std::span<const TileInfo> tileTable() {
  return kTiles;
}

namespace {
// Tile row of every byte value, -1 for none: the map checks look a cell up many times over.
constexpr std::array<std::int8_t, 256> kGlyphIndex = [] {
  // Filled with -1 first, because 0 is a real row (the outside tile). The index goes through
  // unsigned char since a plain char may be signed, and a byte such as 0xE9 would otherwise index
  // before the array.
  std::array<std::int8_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < kTiles.size(); ++i) {
    index[static_cast<unsigned char>(kTiles[i].glyph)] = std::int8_t(i);
  }
  return index;
}();
}  // namespace

// Returns a pointer into the static table, valid for the whole run, or null for a byte that is no
// tile. readMap reports such bytes, so the rows of a parsed level hold known glyphs.
const TileInfo* findTile(char glyph) {
  const int i = kGlyphIndex[static_cast<unsigned char>(glyph)];
  return i < 0 ? nullptr : &kTiles[std::size_t(i)];
}

// A kind past the end is clamped to the last row instead of reading outside the table.
const TileInfo& tileInfo(TileKind kind) {
  // The table is in kind order (checked below), so the kind is the index.
  return kTiles[std::min(std::size_t(kind), kTiles.size() - 1)];
}

std::span<const MissionRules> missionRulesTable() {
  return kRules;
}

// Clamped in the same way as tileInfo(): a value past the table gives its last row.
const MissionRules& missionRules(game::Mission mission) {
  return kRules[std::min(std::size_t(mission), kRules.size() - 1)];
}

std::span<const LevelLook> lookTable() {
  return kLooks;
}

// The name must match exactly, including case. Null means an unknown look, which the "sky" key
// turns into an error.
const LevelLook* findLook(std::string_view name) {
  for (const LevelLook& l : kLooks) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// [SECTION] Text helpers ---------------------------------------------------------------------

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Strips spaces and tabs at both ends; other characters stay and count as content. The result is a
// view of the same bytes, so it lives no longer than the text behind it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool blankLine(std::string_view s) {
  return trim(s).empty();
}

// The parameter is unsigned, so byte 0xE9 prints as \xE9 and not as a sign-extended eight-digit
// value. Four characters and the terminator fit the buffer.
std::string hexByte(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
  return buf;
}

// Number of UTF-8 code points in `s`, or -1 when it is not valid UTF-8 or holds a control
// character (the UI's text would show garbage or nothing).
int printableLength(std::string_view s) {
  // Counts code points, not bytes, so that length limits mean characters to a level's author. An
  // empty text gives 0, which is a valid result; callers that need some text test for it
  // themselves.
  int count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    // The high bits of the first byte tell how many continuation bytes follow, and the rest start
    // the code point. A stray continuation byte (10xxxxxx) matches none of the patterns and makes
    // the text invalid.
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return -1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return -1;
    }
    // The sequence must end inside the text. A two-byte lead as the last byte has i + 1 equal to
    // the size and is turned away before the loop below would read past the end.
    if (extra > 0 && i + extra >= s.size()) return -1;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return -1;
      // Each continuation byte adds six bits. For C3 A9, the lead leaves 3, and 3 * 64 + 0x29
      // gives 233, which is U+00E9.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of continuation bytes and holds the smallest code point that
    // needs them. C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += extra + 1;
    ++count;
  }
  return count;
}

// A value as messages show it: printable ASCII and valid UTF-8 kept, other bytes as \xNN,
// quotes escaped, cut after about 40 bytes (never inside a UTF-8 sequence).
std::string quoted(std::string_view s) {
  constexpr std::size_t kShown = 40;
  // Decided for the whole value: one bad byte anywhere makes all its non-ASCII bytes appear as
  // \xNN, since the value's encoding is then unknown.
  const bool utf8 = printableLength(s) >= 0;
  std::size_t cut = std::min(s.size(), kShown);
  // Steps back while the first byte to be cut off is a continuation byte. If byte 40 continues a
  // character that starts at byte 39, the cut moves to 39 and the whole character is left out.
  // Invalid text is cut at 40, as there are no characters to split.
  while (utf8 && cut > 0 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  std::string out = "\"";
  for (std::size_t i = 0; i < cut; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Quotes and backslashes are escaped so that the end of the value, and a \xNN written by this
    // function, can be told from the same characters in the file.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if ((c >= 0x20 && c < 0x7F) || (c >= 0x80 && utf8)) {
      out += char(c);
    } else {
      out += hexByte(c);
    }
  }
  if (cut < s.size()) out += "...";
  out += '"';
  return out;
}

// Tabs, control characters and bytes above ASCII appear as '\x09' and the like, because printed as
// they are they would be invisible or broken in a one-line message.
std::string glyphText(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u > 0x20 && u < 0x7F) return std::string("'") + c + "'";
  if (u == 0x20) return "' '";
  return "'" + hexByte(u) + "'";
}

std::string tileText(const TileInfo& t) {
  return std::string(t.name) + " " + glyphText(t.glyph);
}

// "12", "12.5": distances in messages.
std::string number(float v) {
  char buf[32];
  // A value that one decimal would show as ".0" is printed whole: 12.04 gives "12" and 12.96 gives
  // "13", while 12.5 keeps its decimal.
  if (std::fabs(v - std::round(v)) < 0.05f) {
    std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
  }
  return buf;
}

// The whole text must be one number in the range: "12x" stops before the end, "+5" is not accepted
// by from_chars, and a number too large for int sets ec. On failure out keeps its old value, so a
// bad line leaves the level's default in place.
bool readWhole(std::string_view s, int lo, int hi, int& out) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Both bounds are allowed values. As with readWhole, out is written after the checks and keeps its
// old value on failure.
bool readDecimal(std::string_view s, float lo, float hi, float& out) {
  float v = 0;
  // The negated range test also turns away NaN.
  if (!engine::parseFixed(s, v) || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

// An empty value reads "found nothing" instead of a pair of empty quotes.
std::string expectedFound(std::string_view key, std::string_view expected, std::string_view value) {
  std::string found = value.empty() ? std::string("nothing") : quoted(value);
  return std::string(key) + ": expected " + std::string(expected) + ", found " + found;
}

// [SECTION] Header keys ----------------------------------------------------------------------

// Reads a key's value into the level; returns the error message when the value is not valid.
using KeyReader = std::optional<std::string> (*)(std::string_view value, LevelFile& level);

// One row per header key, shared by the parser, its messages and the docs table, so a new key is
// added in one place. The strings are views and must refer to literals or other storage that
// outlasts the table.
struct KeyInfo {
  std::string_view name;
  bool required;
  bool repeatable;
  std::string_view value;    // what the value must be, as messages and docs say it
  std::string_view meaning;  // docs
  KeyReader read;            // nullptr for "map:"
};

constexpr int kMaxTitle = 40;
constexpr int kMaxBriefing = 300;
constexpr int kMaxTutorialMessage = 120;

// Shared by the text keys. Emptiness is tested apart from the length because an empty text has the
// valid length 0. The length is in code points, so 40 accented letters fit a 40-character title
// although they take more bytes.
std::optional<std::string> readText(std::string_view key, std::string_view expected,
                                    std::string_view value, int maxLength, std::string& out) {
  const int length = printableLength(value);
  if (value.empty() || length < 0 || length > maxLength) {
    return expectedFound(key, expected, value);
  }
  out = std::string(value);
  return std::nullopt;
}

// "heavy health 300": a kind, one of game::kTuningFields and a value within that field's range.
std::optional<std::string> readEnemyTuning(std::string_view v,
                                           std::vector<game::TuningOverride>& out) {
  // The words are views into v, cut at spaces. A tab does not separate words: it stays inside one,
  // which then fails to match a name or a number.
  std::string_view words[3];
  int n = 0;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && v[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < v.size() && v[i] != ' ') ++i;
    // Nothing but spaces was left, so there is no further word.
    if (i == begin) break;
    // Tested before storing, as the array holds three words. A fourth word is an error and is not
    // ignored, since it usually means a typing mistake.
    if (n == 3) return expectedFound("enemy", "a kind, a figure's name and its value", v);
    words[n++] = v.substr(begin, i - begin);
  }
  if (n != 3) return expectedFound("enemy", "a kind, a figure's name and its value", v);
  const auto kind = game::enemyKindFromName(words[0]);
  if (!kind) return expectedFound("enemy", "a kind: guard, heavy, marksman or officer", words[0]);
  const game::TuningField* field = game::findTuningField(words[1]);
  if (!field) {
    // The list of names is built from the game's table, so the message keeps up with the figures
    // that can be tuned.
    std::string names;
    for (const game::TuningField& f : game::kTuningFields) {
      if (!names.empty()) names += ", ";
      names += f.name;
    }
    return expectedFound("enemy", "a figure's name: one of " + names, words[1]);
  }
  float value = 0.0f;
  // Each figure brings its own limits, which is why the name has to be resolved before the value
  // is read.
  if (!readDecimal(words[2], field->min, field->max, value))
    return expectedFound("enemy",
                         std::string(field->name) + " from " + std::to_string(int(field->min)) +
                             " to " + std::to_string(int(field->max)),
                         words[2]);
  // The override stores the figure as its index in kTuningFields, found by pointer distance, so
  // field must point into that array. Overrides are appended in file order and repeats are kept,
  // not merged.
  out.push_back({*kind, std::size_t(field - game::kTuningFields.data()), value});
  return std::nullopt;
}

// clang-format off
const std::array<KeyInfo, 11> kKeys = {{
  {"mission", true, false, "Mission1 to Mission6",
   "the mission type (see the mission table)",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     // Written to the level when the name is known. After an error the level keeps its default
     // mission, so checkLevel asks keyOk("mission") before it relies on the value.
     if (auto m = game::missionFromName(v)) { l.mission = *m; return std::nullopt; }
     return "unknown mission " + (v.empty() ? std::string("(nothing)") : quoted(v)) +
            "; expected one of Mission1, Mission2, Mission3, Mission4, Mission5, Mission6";
   }},
  {"title", true, false, "the level's name, 1 to 40 characters",
   "shown on the level selection and the briefing panel",
   [](std::string_view v, LevelFile& l) {
     return readText("title", "the level's name, 1 to 40 characters", v, kMaxTitle, l.title);
   }},
  {"briefing", true, false, "the briefing text, 1 to 300 characters on one line",
   "the mission briefing shown when the level starts",
   [](std::string_view v, LevelFile& l) {
     return readText("briefing", "the briefing text, 1 to 300 characters on one line", v,
                     kMaxBriefing, l.briefing);
   }},
  {"enemies", false, false, "a whole number of enemies from 1 to 200",
   "the level carries the eliminate-all counter, starting from this number; it must equal the enemies 'E' in the map",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     int n = 0;
     // The range is written out in the check, in the message and in the row's value text; the
     // three have to change together.
     if (!readWhole(v, 1, 200, n)) return expectedFound("enemies", "a whole number of enemies from 1 to 200", v);
     l.enemyCount = n;
     return std::nullopt;
   }},
  {"countdown", false, false, "a whole number of seconds from 1 to 3600",
   "the level carries a countdown that loses the level when it falls below 0 and feeds the statistics board",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     int n = 0;
     if (!readWhole(v, 1, 3600, n)) return expectedFound("countdown", "a whole number of seconds from 1 to 3600", v);
     l.countdown = n;
     return std::nullopt;
   }},
  {"enemy", false, true, "a kind (guard, heavy, marksman, officer), a figure's name and its value",
   "replaces one figure of the campaign's tuning of that kind in this level: enemy: heavy health 300",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     return readEnemyTuning(v, l.enemyTuning);
   }},
  {"cell", false, false, "a number of world units from 1 to 8 (default 2)",
   "the size of one map cell",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     float f = 0;
     if (!readDecimal(v, 1.0f, 8.0f, f)) return expectedFound("cell", "a number of world units from 1 to 8", v);
     l.cell = f;
     return std::nullopt;
   }},
  {"sky", false, false, "a look: day, dusk, night, overcast, desert or snow (default day)",
   "the sky and palette the level is drawn with",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     // The name is stored, not the look itself, and look() searches for it again. Testing it here
     // means that a parsed level names a look the table has.
     if (!findLook(v)) return expectedFound("sky", "one of " + lookNames(), v);
     l.sky = std::string(v);
     return std::nullopt;
   }},
  {"facing", false, false, "whole degrees from 0 to 359 (default 0)",
   "the spawn point's facing: 0 looks north (up the map), 90 east",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     int n = 0;
     if (!readWhole(v, 0, 359, n)) return expectedFound("facing", "whole degrees from 0 to 359", v);
     l.facing = n;
     return std::nullopt;
   }},
  {"tutorial", false, true, "one tutorial message, 1 to 120 characters",
   "nine lines, in step order: move, look, pick up, aim, fire, health, briefing, mission key, radar; level 1 only; input words in braces ({tap} {move} {look} {aim} {fire} {pickup}) are written for the touch screen, the keys and mouse or a gamepad",
   [](std::string_view v, LevelFile& l) -> std::optional<std::string> {
     // Read into a local first, so a message with a bad input word is not added. One failing line
     // then leaves the list short, and checkTutorial may report the count as well.
     std::string message;
     if (auto e = readText("tutorial", "one tutorial message, 1 to 120 characters", v, kMaxTutorialMessage, message)) return e;
     if (auto e = tipWordsError(message)) return "tutorial: " + *e;
     l.tutorial.push_back(std::move(message));
     return std::nullopt;
   }},
  {"map", true, false, "nothing after the colon; the map's rows follow, to the end of the file",
   "starts the map (the last key)", nullptr},
}};
// clang-format on

std::string keyNames() {
  // Built from the table in its order, so the "unknown key" message lists a new key without
  // further work.
  std::string out;
  for (const KeyInfo& k : kKeys) {
    if (!out.empty()) out += ", ";
    out += k.name;
  }
  return out;
}

const KeyInfo* findKey(std::string_view name) {
  for (const KeyInfo& k : kKeys) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

// The name must be a key of the table: findKey's null for an unknown one would make the
// subtraction meaningless. readHeader calls it after its own findKey has succeeded, and the checks
// pass names spelled out in the code.
std::size_t keyIndex(std::string_view name) {
  return std::size_t(findKey(name) - kKeys.data());
}

std::string expectedTiles() {
  std::string out;
  for (const TileInfo& t : kTiles) {
    // The outside tile's glyph is a space, which would vanish in a list separated by spaces; the
    // end of the text names it in words.
    if (t.kind == TileKind::Void) continue;
    if (!out.empty()) out += ' ';
    out += t.glyph;
  }
  return out + ", or a space outside the level";
}

// Lists the names in the order of the game's table, whatever the order in which the mask was
// built.
std::string missionList(MissionMask mask) {
  std::string out;
  for (const game::MissionInfo& m : game::kMissions) {
    if (!(mask & missionBit(m.mission))) continue;
    if (!out.empty()) out += ", ";
    out += m.name;
  }
  return out;
}

}  // namespace

std::string lookNames() {
  std::string out;
  for (const LevelLook& l : kLooks) {
    if (!out.empty()) out += ", ";
    out += l.name;
  }
  return out;
}

// [SECTION] LevelFile queries ----------------------------------------------------------------

const LevelLook& LevelFile::look() const {
  // The name is looked up at each call. A level not made by the parser may hold an unknown name
  // and gets the first look.
  const LevelLook* l = findLook(sky);
  return l ? *l : kLooks[0];
}

TileKind LevelFile::tileAt(int column, int row) const {
  // Cells beyond the map count as outside, so callers may probe a neighbour of an edge cell
  // without testing bounds first.
  if (row < 0 || row >= height || column < 0 || column >= width) return TileKind::Void;
  // width and rows are separate members, and a row shorter than width reads as outside. The parser
  // pads its rows, so its levels do not come here.
  if (std::size_t(row) >= rows.size() || std::size_t(column) >= rows[std::size_t(row)].size()) {
    return TileKind::Void;
  }
  const TileInfo* t = findTile(rows[std::size_t(row)][std::size_t(column)]);
  return t ? t->kind : TileKind::Void;
}

glm::vec3 LevelFile::worldPosition(int column, int row) const {
  // The centre of the cell, with x growing east and z growing north while rows count southward.
  // With cell 2 and height 10, column 3 of row 0 lies at x 7, z 19, and row 9 at z 1. The height
  // comes from the surfaces, so they must be built before positions are taken.
  return {(float(column) + 0.5f) * cell, floorHeight(column, row),
          (float(height - row) - 0.5f) * cell};
}

const CellFloors& LevelFile::floorsAt(int column, int row) const {
  // One shared empty value lets the function return a reference for cells outside the map and for
  // a level whose surfaces are not built.
  static const CellFloors kNone{};
  if (row < 0 || row >= height || column < 0 || column >= width) return kNone;
  // Surfaces are stored row by row: in a map 20 wide, column 3 of row 2 is entry 43.
  const std::size_t i = std::size_t(row) * std::size_t(width) + std::size_t(column);
  return i < surfaces.size() ? surfaces[i] : kNone;
}

float LevelFile::floorHeight(int column, int row) const {
  // The top surface counts: on a deck that is the deck and not the ground below, and on a ramp it
  // is the height at the middle of the cell. A cell without surfaces gives 0.
  const CellFloors& f = floorsAt(column, row);
  return f.count > 0 ? f.top().centre() : 0.0f;
}

bool LevelFile::walkableLayer(int column, int row, int layer) const {
  const CellFloors& f = floorsAt(column, row);
  // A wall or an outside cell has no surfaces, so each layer is refused here. An ordinary floor
  // has layer 0 alone, and a deck adds layer 1.
  if (layer < 0 || layer >= f.count) return false;
  // What the map places in a cell stands on its top surface. A crate on a deck blocks the deck,
  // and one may still walk beneath it.
  if (layer < f.count - 1) return true;  // the ground under a deck
  return tileInfo(tileAt(column, row)).walkable;
}

bool LevelFile::inSight(int fromColumn, int fromRow, int toColumn, int toRow) const {
  // Walks every cell the segment between the two centres touches, in integer steps: at each
  // step the sign of `decision` says whether the segment leaves the cell through its side in x,
  // in y, or exactly through a corner.
  const int dx = toColumn - fromColumn;
  // Row differences are taken as they are, since the walk stays in map coordinates. Floor heights
  // play no part here: the tiles' blocksSight decides.
  const int dy = toRow - fromRow;
  const int nx = std::abs(dx);
  const int ny = std::abs(dy);
  const int sx = dx > 0 ? 1 : -1;
  const int sy = dy > 0 ? 1 : -1;
  // The target cell does not block the view of itself, and the starting cell is not tested because
  // the walk checks cells after leaving it. Cells outside the map count as Void, which does not
  // block.
  auto blocks = [&](int c, int r) {
    if (c == toColumn && r == toRow) return false;
    return tileInfo(tileAt(c, r)).blocksSight;
  };
  int c = fromColumn;
  int r = fromRow;
  for (int ix = 0, iy = 0; ix < nx || iy < ny;) {
    // Compares the next crossing in x, (0.5 + ix) / nx, with the next in y, (0.5 + iy) / ny,
    // multiplied out to avoid division and rounding. For 2 columns and 1 row it gives -1, 1, -3:
    // step in x, in y, then in x, through (1,0), (1,1), (2,1).
    const long long decision = (1LL + 2LL * ix) * ny - (1LL + 2LL * iy) * nx;
    if (decision == 0) {
      // Exactly through a corner, a blocking cell on either side closes the line. This is stricter
      // than openLine below, where a ray that grazes a corner passes.
      if (blocks(c + sx, r) || blocks(c, r + sy)) return false;
      c += sx;
      r += sy;
      ++ix;
      ++iy;
    } else if (decision < 0) {
      c += sx;
      ++ix;
    } else {
      r += sy;
      ++iy;
    }
    if (blocks(c, r)) return false;
  }
  return true;
}

namespace {

// Whether a thin ray between two cell centres stays clear of every cell that blocks sight (a ray
// that only grazes a wall's corner passes, as the game's rays do); sampled finely.
bool openLine(const LevelFile& level, const Placement& a, const Placement& b) {
  // In units of cells, with centres at .5, so that floor() of a point gives its cell.
  const float ax = float(a.column) + 0.5f, ay = float(a.row) + 0.5f;
  const float bx = float(b.column) + 0.5f, by = float(b.row) + 0.5f;
  // About 50 samples per cell crossed, counted as columns plus rows plus one: a ray over 3 columns
  // and 1 row takes 250. Time grows with the distance, so long lines cost more.
  const int samples = 50 * (std::abs(b.column - a.column) + std::abs(b.row - a.row) + 1);
  for (int i = 1; i < samples; ++i) {
    const float t = float(i) / float(samples);
    const int c = int(std::floor(ax + (bx - ax) * t));
    const int r = int(std::floor(ay + (by - ay) * t));
    // The two end cells do not block their own line, whatever stands in them.
    if ((c == a.column && r == a.row) || (c == b.column && r == b.row)) continue;
    if (tileInfo(level.tileAt(c, r)).blocksSight) return false;
  }
  return true;
}

}  // namespace

std::vector<Placement> enemiesSeeingSpawn(const LevelFile& level) {
  std::vector<Placement> out;
  // Without a spawn point there is nothing to see, and where the player cannot move the result is
  // empty by rule, not because no enemy has a view.
  if (!level.spawn || !game::missionInfo(level.mission).canMove) return out;
  const Placement& spawn = *level.spawn;
  // An enemy's kind depends on its place in its own list, so the index passed here must count as
  // it does where the enemies are made. Enemies and soldiers are numbered separately, each from 0.
  auto check = [&](const Placement& e, bool soldier, int index) {
    const game::EnemyKind kind =
        game::enemyKindFor(level.number, level.mission, soldier, index, game::kFinaleLevel);
    // The range includes the level's own "enemy:" overrides and is taken at Normal difficulty.
    const float range =
        game::enemyTuning(level.number, kind, game::Difficulty::Normal, level.enemyTuning)
            .sightRange;
    // The distance is measured on the ground plane and ignores height. With a sight range of 20
    // and cells of 2, an enemy within 24 units goes on to the line test, which is the costlier of
    // the two.
    const glm::vec3 d = e.position - spawn.position;
    // Two cells' margin: the player's first steps must not walk into its sight either.
    if (std::sqrt(d.x * d.x + d.z * d.z) > range + 2.0f * level.cell) return;
    if (openLine(level, e, spawn)) out.push_back(e);
  };
  int index = 0;
  for (const Placement& e : level.enemies) check(e, false, index++);
  index = 0;
  for (const Placement& e : level.soldiers) check(e, true, index++);
  return out;
}

std::vector<int> LevelFile::walkSteps(int column, int row) const {
  // Holds the fewest steps from the start to each cell, row by row, and -1 where walking does not
  // lead. It is a breadth-first search over surfaces instead of cells, because under a deck two
  // places share one cell.
  const std::size_t cells = std::size_t(width) * std::size_t(height);
  std::vector<int> steps(cells, -1);
  // A start outside the map or surfaces not yet built leave all cells at -1, which callers read as
  // unreachable.
  if (column < 0 || column >= width || row < 0 || row >= height || surfaces.size() != cells)
    return steps;
  // Searches the surfaces (cell, layer): node = cell * 2 + layer. Which ones may be walked on is
  // worked out once, not at every visit.
  std::vector<std::uint8_t> open(cells * 2, 0);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      for (int l = 0; l < 2; ++l)
        open[std::size_t((r * width + c) * 2 + l)] = walkableLayer(c, r, l) ? 1 : 0;
  std::vector<int> nodeSteps(cells * 2, -1);
  // A plain vector read by a moving index serves as the queue. A node gets its step count when it
  // is added and is not added twice, so the list is bounded by two nodes per cell.
  std::vector<int> queue;
  queue.reserve(cells);
  // The walk starts on the top surface, where the map's tile stands: in cell 7 with a deck that is
  // node 15, and without one node 14. The max keeps a cell without surfaces from giving layer -1.
  const int startLayer = std::max(surfaces[std::size_t(row * width + column)].count - 1, 0);
  const int startNode = (row * width + column) * 2 + startLayer;
  nodeSteps[std::size_t(startNode)] = 0;
  queue.push_back(startNode);
  // Map rows run south, so a row step of +1 is dz = -1 on the surfaces.
  constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (std::size_t q = 0; q < queue.size(); ++q) {
    // Undoes the numbering: node 15 is layer 1 of cell 7. Nodes leave the queue in order of
    // distance, so the first count a surface gets is also its smallest.
    const int node = queue[q];
    const int cellIndex = node / 2, layer = node % 2;
    const int c = cellIndex % width, r = cellIndex / width;
    const int here = nodeSteps[std::size_t(node)];
    const shooter::WalkSurface& from = surfaces[std::size_t(cellIndex)].surface[std::size_t(layer)];
    for (const auto& d : kStep) {
      const int nc = c + d[0];
      const int nr = r + d[1];
      if (nc < 0 || nc >= width || nr < 0 || nr >= height) continue;
      const int ni = nr * width + nc;
      const CellFloors& to = surfaces[std::size_t(ni)];
      // Both layers of the neighbour are tried. Whether a step leads onto a deck, under it or
      // nowhere depends on how the two surfaces meet, which joins decides.
      for (int nl = 0; nl < to.count; ++nl) {
        const int next = ni * 2 + nl;
        if (!open[std::size_t(next)] || nodeSteps[std::size_t(next)] >= 0) continue;
        if (!shooter::joins(from, to.surface[std::size_t(nl)], d[0], -d[1])) continue;
        nodeSteps[std::size_t(next)] = here + 1;
        queue.push_back(next);
      }
    }
  }
  // The answer for a cell is that of its top surface, where its tile stands. A coin on a deck
  // stays at -1 even if the ground under it was reached.
  for (std::size_t i = 0; i < cells; ++i) {
    const int top = std::max(surfaces[i].count - 1, 0);
    steps[i] = nodeSteps[i * 2 + std::size_t(top)];
  }
  return steps;
}

// [SECTION] Parser ---------------------------------------------------------------------------

namespace {

// Collects one file's errors and stops taking them after kMaxErrorsPerFile.
class FileErrors {
 public:
  FileErrors(std::vector<ContentError>& out, std::string_view file) : out_(out), file_(file) {}

  void add(int line, int column, std::string message) {
    // Once full, further errors are dropped here, so callers may report without asking first. The
    // loops that test full() do it to save work.
    if (full_) return;
    // The error after the last allowed one is replaced by a closing notice, which is not counted.
    // A file with exactly the limit gets no notice.
    if (count_ == kMaxErrorsPerFile) {
      out_.push_back({file_, line, column, "too many errors in this file; stopping here"});
      full_ = true;
      return;
    }
    out_.push_back({file_, line, column, std::move(message)});
    ++count_;
  }
  // Counts this file's errors alone, whereas out_ may already hold those of other files; run()
  // must judge the level by this count and not by the vector's size.
  int count() const { return count_; }
  bool full() const { return full_; }

 private:
  // A reference to the caller's vector, which has to outlive the parser; errors go straight into
  // it and need no copying at the end.
  std::vector<ContentError>& out_;
  std::string file_;
  int count_ = 0;
  bool full_ = false;
};

struct SourcePos {
  int line = 0;
  int column = 0;
};

// Splits on LF, CRLF or a lone CR (old Mac editors); a final line end does not start another line.
std::vector<std::string_view> splitLines(std::string_view text) {
  // The lines are views into the text, which has to stay alive and unchanged while the parser
  // runs. Empty lines are kept, so index i is always line i + 1 of the file.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CRLF is skipped as one line end; taken as two, it would add an empty line and shift the
    // reported line numbers. At the end of the text the added 1 ends the loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

int numberFromFileName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  // The stem ends at the first dot: "levels/07.level" gives 7. A name that is no number gives 0,
  // and checkTutorial then leaves out its level-1 test, so text without a numbered name can still
  // be parsed.
  const std::string_view stem = fileName.substr(0, fileName.find('.'));
  int n = 0;
  if (stem.size() > 4 || !readWhole(stem, 0, 9999, n)) return 0;
  if (!std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return n;
}

// Parses one text, in order: header, map, heights, placements, checks. Each stage writes into
// level_ and the next ones read from it. An object serves one run, because run() moves the level
// out.
class Parser {
 public:
  Parser(std::string_view text, std::string_view fileName, std::vector<ContentError>& errors)
      : text_(text), errors_(errors, fileName) {
    level_.fileName = std::string(fileName);
    level_.number = numberFromFileName(fileName);
  }

  std::optional<LevelFile> run() {
    // Tested before splitting, so an oversized text costs no further work. It is the loader's
    // limit again, for callers that pass text directly.
    if (text_.size() > kMaxFileBytes) {
      errors_.add(1, 1,
                  "file is " + std::to_string(text_.size()) +
                      " bytes; a level file holds at most " + std::to_string(kMaxFileBytes));
      return std::nullopt;
    }
    lines_ = splitLines(text_);
    // Header errors do not end the run: the map is still read and checked, and an author sees the
    // problems of both parts together.
    if (!readHeader()) return std::nullopt;
    // The order matters. Surfaces need the map's rows, placements take their height from the
    // surfaces, and the checks use the collected lists. With an unusable map or unusable height
    // rows the rest is skipped, as it would report mere consequences.
    if (readMap() && readHeights()) {
      collectPlacements();
      checkLevel();
    }
    // One error of any kind withholds the level, so a caller does not receive a partly filled one.
    if (errors_.count() > 0) return std::nullopt;
    return std::move(level_);
  }

 private:
  // [SECTION] Parser: header

  // Returns false when there is nothing more worth reading (an empty file).
  bool readHeader() {
    bool anyContent = false;
    // Stops at "map:", since below it a '#' is a wall and no longer a comment.
    for (std::size_t i = 0; i < lines_.size() && !errors_.full(); ++i) {
      const std::string_view line = lines_[i];
      const int ln = int(i) + 1;
      std::size_t p = 0;
      while (p < line.size() && isBlank(line[p])) ++p;
      if (p == line.size() || line[p] == '#') continue;
      anyContent = true;
      // The first colon separates key and value, so later ones belong to the value: "title: Dusk:
      // the bridge" has the title "Dusk: the bridge".
      const std::size_t colon = line.find(':', p);
      if (colon == std::string_view::npos) {
        errors_.add(ln, int(p) + 1,
                    "expected \"key: value\" or \"map:\", found " + quoted(trim(line)));
        continue;
      }
      const std::string_view key = trim(line.substr(p, colon - p));
      // The blanks after the colon are skipped by index and not by trim alone, because errors need
      // the column at which the value starts. For an empty value that is just past the end of the
      // line.
      std::size_t v = colon + 1;
      while (v < line.size() && isBlank(line[v])) ++v;
      const std::string_view value = trim(line.substr(v));
      const SourcePos keyPos{ln, int(p) + 1};
      const SourcePos valuePos{ln, int(v) + 1};
      const KeyInfo* info = findKey(key);
      if (!info) {
        errors_.add(keyPos.line, keyPos.column,
                    "unknown key " + quoted(key) + "; expected one of " + keyNames());
        continue;
      }
      const std::size_t k = keyIndex(key);
      if (!info->read) {  // "map:"
        // Text after "map:" is reported, but the map is read all the same, so its own errors show
        // up in the same run.
        if (!value.empty()) {
          errors_.add(valuePos.line, valuePos.column,
                      "map: expected the map's rows on the lines below, found " + quoted(value) +
                          " after \"map:\"");
        }
        seen_[k] = keyPos;
        mapIndex_ = i;
        break;
      }
      // The first line's value stands and the later one is not read, which leaves a single error
      // for the repetition.
      if (seen_[k].line > 0 && !info->repeatable) {
        errors_.add(keyPos.line, keyPos.column,
                    "duplicate key " + quoted(key) + "; it was set on line " +
                        std::to_string(seen_[k].line));
        continue;
      }
      // A repeatable key keeps the position of its first line, where later errors about the key as
      // a whole are shown.
      if (seen_[k].line == 0) {
        seen_[k] = keyPos;
        valueAt_[k] = valuePos;
        ok_[k] = true;
      }
      if (auto message = info->read(value, level_)) {
        errors_.add(valuePos.line, valuePos.column, std::move(*message));
        // Set to true on the first line of a key and not again, so one bad line among several
        // marks the key as not valid for good.
        ok_[k] = false;
      }
    }
    if (!anyContent) {
      errors_.add(1, 1, "empty file: expected a header (\"mission: Mission1\") and a map");
      return false;
    }
    // "map:" has no reader and is passed over here; its absence is reported below, at the end of
    // the file, where the map would have followed.
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const KeyInfo& info = kKeys[k];
      if (!info.required || !info.read || seen_[k].line > 0) continue;
      errors_.add(1, 1,
                  "no \"" + std::string(info.name) + ":\" line; expected \"" +
                      std::string(info.name) + ": <" + std::string(info.value) +
                      ">\" before the map");
    }
    if (mapIndex_ == std::string_view::npos) {
      const int last = int(lines_.size());
      // One column past the last line's text. A file without lines has already been reported as
      // empty.
      const int column = last > 0 ? int(lines_.back().size()) + 1 : 1;
      errors_.add(std::max(last, 1), column,
                  "no map: expected a \"map:\" line followed by the map's rows");
    }
    return true;
  }

  // [SECTION] Parser: map

  // Reads and pads the rows. Returns false when the map cannot be used for the checks.
  bool readMap() {
    // A missing map was reported by readHeader, so no second error is added.
    if (mapIndex_ == std::string_view::npos || errors_.full()) return false;
    const std::size_t begin = mapIndex_ + 1;
    std::size_t end = lines_.size();
    // A "heights:" line ends the map; its rows follow (no map row holds an 'h', so no older file
    // has one).
    for (std::size_t i = begin; i < lines_.size(); ++i) {
      if (trim(lines_[i]) == "heights:") {
        heightsIndex_ = i;
        end = i;
        break;
      }
    }
    while (end > begin && blankLine(lines_[end - 1])) --end;
    const int mapLn = int(mapIndex_) + 1;
    // Trailing blank lines were dropped above, so a map of blank lines alone is also "none". A
    // blank line between rows stays and becomes a row of outside cells.
    if (end == begin) {
      errors_.add(mapLn, 1, "map: expected the map's rows on the lines after \"map:\", found none");
      return false;
    }
    bool usable = true;
    std::size_t height = end - begin;
    if (height > std::size_t(kMaxMapSide)) {
      errors_.add(mapLn + kMaxMapSide + 1, 1,
                  "map is " + std::to_string(height) + " rows tall; at most " +
                      std::to_string(kMaxMapSide));
      // The rows up to the limit are still scanned, so their unknown tiles are reported too, but
      // the map is not used.
      height = std::size_t(kMaxMapSide);
      usable = false;
    }
    std::size_t width = 0;
    for (std::size_t r = 0; r < height && !errors_.full(); ++r) {
      const std::string_view row = lines_[begin + r];
      const int ln = int(begin + r) + 1;
      if (row.size() > std::size_t(kMaxMapSide)) {
        errors_.add(ln, kMaxMapSide + 1,
                    "map row is " + std::to_string(row.size()) + " columns wide; at most " +
                        std::to_string(kMaxMapSide));
        usable = false;
      }
      // An overlong row is scanned up to the limit only; its width has been reported, and a
      // runaway line would fill the error list.
      const std::size_t shown = std::min(row.size(), std::size_t(kMaxMapSide));
      for (std::size_t c = 0; c < shown && !errors_.full(); ++c) {
        if (!findTile(row[c])) {
          errors_.add(ln, int(c) + 1,
                      "unknown tile " + glyphText(row[c]) + "; expected one of " + expectedTiles());
          usable = false;
        }
      }
      width = std::max(width, shown);
    }
    if (!usable) return false;
    // begin is the row's index from 0 and mapLine its line number from 1; at() adds the row to it
    // to place an error in the file.
    level_.mapLine = int(begin) + 1;
    level_.width = int(width);
    level_.height = int(height);
    level_.rows.reserve(height);
    for (std::size_t r = 0; r < height; ++r) {
      std::string row(lines_[begin + r]);
      // Spaces fill short rows up to the longest one, which makes the map a rectangle of outside
      // cells where nothing was typed. Rows can thus be indexed by column without further tests.
      row.resize(width, ' ');
      level_.rows.push_back(std::move(row));
    }
    return true;
  }

  // [SECTION] Parser: heights

  // Reads the "heights:" rows into level_.heightRows and builds every cell's surfaces. Returns
  // false when a height row cannot be used (the errors are reported).
  bool readHeights() {
    const std::size_t w = std::size_t(level_.width);
    const std::size_t h = std::size_t(level_.height);
    // Ground everywhere to begin with, so a level without a "heights:" section, and cells its rows
    // leave out, are flat.
    level_.heightRows.assign(h, std::string(w, '.'));
    if (heightsIndex_ != std::string_view::npos) {
      const std::size_t begin = heightsIndex_ + 1;
      std::size_t end = lines_.size();
      while (end > begin && blankLine(lines_[end - 1])) --end;
      level_.heightsLine = int(begin) + 1;
      bool usable = true;
      // Fewer rows than the map has are fine, and the rest stay ground. The error points at the
      // first row too many.
      if (end - begin > h) {
        errors_.add(int(begin + h) + 1, 1,
                    "heights: " + std::to_string(end - begin) + " rows for a map of " +
                        std::to_string(h) + "; give at most one height row per map row");
        usable = false;
      }
      for (std::size_t r = 0; r < std::min(end - begin, h) && !errors_.full(); ++r) {
        const std::string_view row = lines_[begin + r];
        const int ln = int(begin + r) + 1;
        if (row.size() > w) {
          errors_.add(ln, int(w) + 1,
                      "height row is " + std::to_string(row.size()) + " columns wide; the map is " +
                          std::to_string(w));
          usable = false;
          // A row that is too wide is not scanned or copied: copying it would make the stored row
          // longer than the map.
          continue;
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
          if (!heightGlyph(row[c])) {
            errors_.add(ln, int(c) + 1,
                        "unknown height " + glyphText(row[c]) +
                            "; expected '.' (ground), 1 to 9 or A to Z (a floor raised by that "
                            "many half units, A for 10), a to z (a deck one can walk under, a "
                            "for 5 units up), or '/' (a ramp)");
            usable = false;
          }
        }
        // Overwrites the beginning of the row of dots, so a short height row keeps ground to its
        // right.
        level_.heightRows[r].replace(0, row.size(), row);
      }
      if (!usable) return false;
    }
    buildSurfaces();  // its errors leave flat floors behind: the other checks still run
    return true;
  }

  // Whether `c` may stand in a height row.
  static bool heightGlyph(char c) {
    // A space, '#' and '0' are accepted as ground beside '.', so an author can copy the map's
    // outline and fill in heights. levelOf gives 0 for them.
    return c == '.' || c == ' ' || c == '#' || c == '/' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  // The level of a floor or deck glyph; 0 for the ground marks and the ramp.
  static int levelOf(char c) {
    // Digits and letters form one scale, with letters going on from 10: '4' is 4 half units, or 2
    // units up, and 'c' is a deck at level 12, or 6 units up.
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 0;
  }
  static bool deckGlyph(char c) { return c >= 'a' && c <= 'z'; }
  char heightAt(int column, int row) const {
    // Ground outside the map stops the scans along a ramp at the edge, where the cell then has no
    // surface to serve as an end.
    if (row < 0 || row >= level_.height || column < 0 || column >= level_.width) return '.';
    return level_.heightRows[std::size_t(row)][std::size_t(column)];
  }
  // Meaningful when the file has a "heights:" section. The glyphs that lead to errors can come
  // from nowhere else, since the default is ground.
  SourcePos heightPos(int column, int row) const { return {level_.heightsLine + row, column + 1}; }
  void heightError(int column, int row, std::string message) {
    const SourcePos p = heightPos(column, row);
    errors_.add(p.line, p.column, std::move(message));
  }

  void buildSurfaces() {
    const int w = level_.width;
    level_.surfaces.assign(std::size_t(w) * std::size_t(level_.height), CellFloors{});
    // Floors and decks first: a ramp takes its heights from the floors at its two ends.
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < w; ++c) {
        const TileKind kind = level_.tileAt(c, r);
        const char g = heightAt(c, r);
        CellFloors& f = level_.surfaces[std::size_t(r * w + c)];
        // Walls and the outside keep a count of 0, which the walk and the ramps take as "no floor
        // here". Ground marks on them are accepted without complaint.
        if (kind == TileKind::Void || kind == TileKind::Wall) {
          if (levelOf(g) > 0 || g == '/') {
            heightError(c, r,
                        "height " + glyphText(g) + " on " + tileText(tileInfo(kind)) +
                            "; walls and the outside take no height (use '.' or '#' there)");
          }
          continue;
        }
        const float y = float(levelOf(g)) * kLevelStep;
        // A deck cell has two surfaces, the ground at layer 0 and the deck at layer 1. That order
        // is relied on by top() and by the walk.
        if (deckGlyph(g)) {
          f.count = 2;
          f.deck = true;
          f.surface[0] = shooter::WalkSurface::flat(0.0f);
          f.surface[1] = shooter::WalkSurface::flat(y);
        } else {
          f.count = 1;
          // A ramp glyph comes here too and has level 0, so its cell is flat ground until
          // buildRamp replaces the surface. A ramp that fails its checks simply stays so.
          f.surface[0] = shooter::WalkSurface::flat(y);
        }
      }
    }
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < w; ++c) {
        // The count test passes over ramps drawn on walls, which were reported in the first pass.
        if (heightAt(c, r) == '/' && level_.floorsAt(c, r).count > 0) buildRamp(c, r);
      }
    }
    for (const CellFloors& f : level_.surfaces)
      if (f.count > 0 && f.top().highest() > 0.0f) level_.raised = true;
  }

  // One end of a run of ramp cells: the first cell past the run in direction (dc, dr), if it is a
  // floor or a deck (not another ramp, a wall or the outside).
  struct RampEnd {
    bool ok = false;
    float y = 0.0f;
    int distance = 0;  // cells from the ramp cell to the end
  };
  RampEnd rampEnd(int c, int r, int dc, int dr) const {
    RampEnd e;
    // Moves on while the cells are ramps; k ends as the distance to the first cell that is not
    // one. The limit only bounds the loop, since beyond the map's edge heightAt gives ground.
    int k = 1;
    while (heightAt(c + dc * k, r + dr * k) == '/' && k <= kMaxMapSide) ++k;
    const CellFloors& f = level_.floorsAt(c + dc * k, r + dr * k);
    if (f.count == 0) return e;
    e.ok = true;
    // The end's top surface counts, so a ramp beside a deck leads up to the deck. A flat end has
    // the same height at its centre and its edge.
    e.y = f.top().centre();
    e.distance = k;
    return e;
  }

  void buildRamp(int c, int r) {
    CellFloors& f = level_.surfaces[std::size_t(r * level_.width + c)];
    // All four directions are looked at because the glyph does not say which way the ramp runs;
    // the heights of the ends have to tell.
    const RampEnd west = rampEnd(c, r, -1, 0), east = rampEnd(c, r, 1, 0);
    const RampEnd north = rampEnd(c, r, 0, -1), south = rampEnd(c, r, 0, 1);
    // An axis qualifies when both its ends are floors and differ in height; between equal floors
    // there is nothing to climb.
    bool alongRow = west.ok && east.ok && west.y != east.y;
    bool alongColumn = north.ok && south.ok && north.y != south.y;
    // A run of ramp cells says its own axis; a lone cell or a block of them goes by its ends.
    const bool runsAlongRow = heightAt(c - 1, r) == '/' || heightAt(c + 1, r) == '/';
    const bool runsAlongColumn = heightAt(c, r - 1) == '/' || heightAt(c, r + 1) == '/';
    // Neighbouring ramp cells on exactly one axis settle the direction. A row of three between
    // floors 0 and 3 climbs along the row, even if there are floors of different heights north and
    // south of it.
    if (runsAlongRow != runsAlongColumn) {
      alongColumn = alongColumn && runsAlongColumn;
      alongRow = alongRow && runsAlongRow;
      if (!alongRow && !alongColumn) {
        // Once per run, at its first cell (west or north).
        if (heightAt(c - 1, r) == '/' || (runsAlongColumn && heightAt(c, r - 1) == '/')) return;
        heightError(c, r,
                    std::string("ramp '/' needs floors of different heights at the two ends of "
                                "its run, along its ") +
                        (runsAlongRow ? "row" : "column"));
        return;
      }
    }
    // Both true means that the direction is ambiguous, both false that no axis has a rise.
    if (alongRow == alongColumn) {
      heightError(c, r,
                  alongRow ? std::string("ramp '/' could run along its row or its column; "
                                         "keep a run of ramp cells between floors of different "
                                         "heights on one axis only")
                           : std::string("ramp '/' needs floors of different heights at the two "
                                         "ends of its run, along its row or its column"));
      return;
    }
    // `low` is the end at the smaller x (west) or z (south); heights interpolate along the run.
    const RampEnd& low = alongRow ? west : south;
    // "low" and "high" refer to position along the axis, not to height; a ramp that falls toward
    // the east or north has a negative rise, and the sums below work for it unchanged.
    const RampEnd& high = alongRow ? east : north;
    // Both distances count this cell, so one is taken off. In the middle of three ramp cells they
    // are 2 and 2, which gives a run of 3.
    const int run = low.distance + high.distance - 1;  // ramp cells in the run
    const float rise = high.y - low.y;
    // The slope is judged over the whole run and its length in world units, so a larger "cell:"
    // allows a higher rise for the same number of ramp cells.
    if (std::fabs(rise) > kMaxRampSlope * float(run) * level_.cell) {
      if (low.distance > 1) return;  // said once, at the run's first cell
      heightError(c, r,
                  "ramp '/' rises " + number(std::fabs(rise)) + " units over " +
                      number(float(run) * level_.cell) + "; at most " +
                      number(kMaxRampSlope * float(run) * level_.cell) + " (make the run longer)");
      return;
    }
    // The heights at this cell's two edges, as shares of the whole rise. With a rise of 1.5 over
    // three cells, the middle one goes from 0.5 to 1.0, and neighbouring cells agree on their
    // common edge.
    const float y0 = low.y + rise * float(low.distance - 1) / float(run);
    const float y1 = low.y + rise * float(low.distance) / float(run);
    f.ramp = true;
    // The corners go round from the south-west by south-east and north-east to north-west. Along a
    // row the two western corners get y0, along a column the two southern ones.
    f.surface[0] =
        alongRow ? shooter::WalkSurface{{y0, y1, y1, y0}} : shooter::WalkSurface{{y0, y0, y1, y1}};
  }

  // Turns a map cell into its place in the file: rows follow mapLine downward, and columns count
  // from 1.
  SourcePos at(int column, int row) const { return {level_.mapLine + row, column + 1}; }
  SourcePos at(const Placement& p) const { return at(p.column, p.row); }

  void collectPlacements() {
    // Every character thinks, moves and is drawn each frame: a level holds at most
    // kMaxCharactersPerKind of each kind, whether a mission counts them or not.
    std::array<int, kTiles.size()> characters{};
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        const TileInfo& t = tileInfo(level_.tileAt(c, r));
        if (t.kind == TileKind::Void) continue;
        // The position includes the floor's height, so the surfaces have to be complete by now.
        const Placement p{c, r, level_.worldPosition(c, r)};
        // The count is compared with exactly one more than the limit, so a kind is reported once,
        // at the first character too many, and not at each one after it.
        if ((t.kind == TileKind::Enemy || t.kind == TileKind::Soldier ||
             t.kind == TileKind::Follower) &&
            ++characters[std::size_t(t.kind)] == kMaxCharactersPerKind + 1) {
          const SourcePos here = at(p);
          errors_.add(here.line, here.column,
                      tileText(t) + " number " + std::to_string(kMaxCharactersPerKind + 1) +
                          "; a level holds at most " + std::to_string(kMaxCharactersPerKind) +
                          " of each kind of character (enemies, soldiers, followers)");
        }
        // Everything but walls and the outside goes here, including cells under pillars, crates
        // and props: something has to be built beneath them.
        if (t.kind != TileKind::Wall) level_.floors.push_back(p);
        // The tile table names the list as a pointer to a member, so a new listed tile needs a
        // table row and no new case here.
        if (t.list) (level_.*t.list).push_back(p);
        if (t.single) {
          std::optional<Placement>& slot = level_.*t.single;
          // The first one in reading order keeps the slot, and later ones are reported with its
          // position. The checks then go on with the first.
          if (slot) {
            const SourcePos first = at(*slot);
            const SourcePos here = at(p);
            errors_.add(here.line, here.column,
                        "second " + tileText(t) + "; a level has " +
                            (t.kind == TileKind::Spawn ? "exactly one" : "at most one") +
                            " (the first is at " + std::to_string(first.line) + ":" +
                            std::to_string(first.column) + ")");
          } else {
            slot = p;
          }
        }
      }
    }
  }

  // [SECTION] Checks

  std::vector<Placement> cellsOf(TileKind kind) const {
    // Scans the map instead of a list, which works for any kind, whether the level stores it in a
    // list, in a single slot or not at all. The result is in reading order.
    std::vector<Placement> out;
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        if (level_.tileAt(c, r) == kind) out.push_back({c, r, level_.worldPosition(c, r)});
      }
    }
    return out;
  }

  // What a level with heights adds to "cannot be reached": the rule the walk follows.
  std::string stepNote() const {
    if (!level_.hasHeights()) return "";
    return " (walking climbs at most " + number(shooter::kMaxStepRise) +
           " units from one cell to the next)";
  }

  void errorAt(const Placement& p, std::string message) {
    const SourcePos s = at(p);
    errors_.add(s.line, s.column, std::move(message));
  }

  void errorAtKey(std::string_view key, std::string message) {
    const std::size_t k = keyIndex(key);
    // Points at the key's first value. A key that is not in the file has no position, and the
    // error goes to the file's start.
    const SourcePos s = valueAt_[k].line > 0 ? valueAt_[k] : SourcePos{1, 1};
    errors_.add(s.line, s.column, std::move(message));
  }

  // False for a key that is absent as well as for one with a bad value. To tell the two apart,
  // test seen_.
  bool keyOk(std::string_view key) const { return ok_[keyIndex(key)]; }

  void checkLevel() {
    // The line of "map:" itself, one above the first row.
    const int mapLn = level_.mapLine - 1;
    if (!level_.spawn) errors_.add(mapLn, 1, "no spawn point: the map needs one 'P'");
    checkEnclosed();
    checkTutorial();
    // The checks so far do not depend on the mission. Those below do, and with a missing or wrong
    // mission they would measure the level by the default one's rules.
    if (!keyOk("mission")) return;
    const MissionRules& mission = level_.rules();
    const std::string missionText =
        std::string(mission.label) + " (" + std::string(game::missionName(mission.mission)) + ")";
    checkTilesFit(missionText);

    for (TileKind need : mission.needs()) {
      // Void stands for an unused entry in the list of needed tiles.
      if (need == TileKind::Void || !cellsOf(need).empty()) continue;
      const TileInfo& t = tileInfo(need);
      errorAtKey("mission", missionText + " needs " + (t.single ? "a " : "at least one ") +
                                tileText(t) + " in the map");
    }
    // A counter with a bad value is not compared with the map, since enemyCount was not set from
    // that line.
    if (level_.enemyCount && keyOk("enemies")) checkEnemyCounter(mission, missionText);
    // A counter given with a bad value has been reported already; it still counts as the way.
    const bool counterGiven = seen_[keyIndex("enemies")].line > 0;
    // Each of the three ways counts by its presence alone here. Whether it fits and works is the
    // task of the other checks, which keeps one mistake from being reported as a missing way too.
    if (mission.needsWayToWin() && !counterGiven && level_.goals.empty() &&
        level_.tutorial.empty()) {
      errorAtKey("mission", missionText +
                                " needs a way to win: an \"enemies:\" counter with enemies 'E' "
                                "to eliminate, or a goal 'G'" +
                                (mission.allowsTutorial ? ", or the tutorial" : ""));
    }
    if (!level_.tutorial.empty() && !mission.allowsTutorial) {
      errorAtKey("tutorial",
                 "tutorial: the tutorial ends by reporting the mission done, which "
                 "only wins a plain mission (Mission1); this is a " +
                     missionText);
    }
    // The walking and sight checks need a starting point, and its absence has been reported at the
    // top.
    if (level_.spawn) checkFromSpawn(mission, missionText);
  }

  void checkEnclosed() {
    static constexpr struct {
      int dc, dr;
      const char* side;
    } kSides[] = {{0, -1, "north"}, {0, 1, "south"}, {1, 0, "east"}, {-1, 0, "west"}};
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        const TileKind kind = level_.tileAt(c, r);
        // Walls may touch the outside. Every other tile, even a crate or a pillar, needs a
        // neighbour that is not outside on all four sides; diagonal gaps are not looked at, as
        // walking goes by sides.
        if (kind == TileKind::Void || kind == TileKind::Wall) continue;
        for (const auto& s : kSides) {
          // tileAt gives Void beyond the map, so a floor on the map's very edge counts as open
          // too.
          if (level_.tileAt(c + s.dc, r + s.dr) != TileKind::Void) continue;
          const SourcePos p = at(c, r);
          errors_.add(p.line, p.column,
                      tileText(tileInfo(kind)) + " is open to the outside on its " + s.side +
                          " side; enclose the level with walls '#'");
          return;  // one hole is enough to report: the rest usually follow from it
        }
      }
    }
  }

  void checkTutorial() {
    if (level_.tutorial.empty()) return;
    if (int(level_.tutorial.size()) != kTutorialSteps) {
      errorAtKey("tutorial", "tutorial: expected " + std::to_string(kTutorialSteps) +
                                 " messages, one per step, found " +
                                 std::to_string(level_.tutorial.size()));
    }
    // Number 0 means that the file name held no number, so there is nothing to compare.
    if (level_.number != 0 && level_.number != 1) {
      errorAtKey("tutorial", "tutorial: the tutorial plays only in level 1; this is level " +
                                 std::to_string(level_.number));
    }
  }

  void checkTilesFit(const std::string& missionText) {
    const MissionMask bit = missionBit(level_.mission);
    std::array<bool, kTiles.size()> reported{};  // the first misplaced tile of each kind only
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        const TileInfo& t = tileInfo(level_.tileAt(c, r));
        // Tiles without a mission of their own, such as walls and floors, carry the mask of all
        // missions and pass.
        if ((t.missions & bit) || reported[std::size_t(t.kind)]) continue;
        reported[std::size_t(t.kind)] = true;
        // The position is left empty because errorAt uses the column and row alone.
        errorAt({c, r, {}}, tileText(t) + " does not belong in a " + missionText +
                                "; it is used in " + missionList(t.missions));
      }
    }
  }

  void checkEnemyCounter(const MissionRules& mission, const std::string& missionText) {
    const int count = *level_.enemyCount;
    const int placed = int(level_.enemies.size());
    // The cases go from the broadest to the narrowest, and the first that applies is the one
    // reported: a counter in the wrong mission is not also compared with the map.
    if (!mission.allowsEnemyCounter()) {
      errorAtKey("enemies", "enemies: the eliminate-all counter does not fit a " + missionText +
                                "; only " + missionList(kReportMissions) + " carry it");
    } else if (placed == 0) {
      errorAtKey("enemies", "enemies: the counter says " + std::to_string(count) +
                                " but the map places no enemy 'E'; the level would be won in "
                                "its first frame");
    } else if (placed != count) {
      errorAtKey("enemies", "enemies: the counter says " + std::to_string(count) +
                                " but the map places " + std::to_string(placed) +
                                (placed == 1 ? " enemy 'E'" : " enemies 'E'"));
    }
  }

  void checkFromSpawn(const MissionRules& mission, const std::string& missionText) {
    const Placement& spawn = *level_.spawn;
    // One search from the spawn point answers all the questions of reach below, as a lookup per
    // tile.
    const std::vector<int> steps = level_.walkSteps(spawn.column, spawn.row);
    auto stepsTo = [&](const Placement& p) {
      return steps[std::size_t(p.row * level_.width + p.column)];
    };
    // Where the player walks a level with heights, every enemy and pickup must be reachable too:
    // an enemy on a ledge nobody can climb to shoots without being found, a coin there is only a
    // tease. Flat levels keep the checks they always had, so every older file still loads.
    const bool walks = mission.game().canMove && level_.hasHeights();
    // With a counter in force the enemies get their own loop and message below, so they are left
    // out of the general one to avoid two errors for the same tile.
    const bool counted = level_.enemyCount && mission.allowsEnemyCounter();
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        const TileInfo& t = tileInfo(level_.tileAt(c, r));
        const bool pickup = t.kind == TileKind::Coin || t.kind == TileKind::WeaponPickup;
        const bool enemy = t.kind == TileKind::Enemy && !counted;
        // Tiles marked mustReach are tested in all levels; pickups and uncounted enemies join them
        // where the player can walk and the level has heights.
        if (!(t.mustReach || (walks && (pickup || enemy)))) continue;
        if (steps[std::size_t(r * level_.width + c)] >= 0) continue;
        errorAt({c, r, {}},
                tileText(t) + " cannot be reached on foot from the spawn point" + stepNote());
      }
    }
    if (counted) {
      for (const Placement& e : level_.enemies) {
        if (stepsTo(e) >= 0) continue;
        errorAt(e,
                "enemy 'E' cannot be reached from the spawn point, and the eliminate-all "
                "counter waits for every enemy" +
                    stepNote());
      }
    }
    for (const Placement& s : level_.soldiers) {
      // The two soldier rules are independent and come from the mission: one asks for a way to
      // walk there, the other for a clear line from the spawn cell.
      if (mission.soldiersReachable() && stepsTo(s) < 0) {
        errorAt(s, "soldier 'S' cannot be reached from the spawn point; the " + missionText +
                       " needs every soldier killed" + stepNote());
      }
      if (mission.soldiersInSightOfSpawn() &&
          !level_.inSight(spawn.column, spawn.row, s.column, s.row)) {
        errorAt(s, "soldier 'S' is not in sight of the spawn point; in a " + missionText +
                       " the player cannot move");
      }
    }
    if (mission.countdown() > 0 && mission.timedTarget() != TileKind::Void) {
      checkTimedTarget(mission, missionText, stepsTo);
    }
    // If the planting point cannot be reached, that was reported above, and looking for a way to
    // run from it would add nothing.
    if (mission.needsBlastRoom() && level_.plantingPoint && stepsTo(*level_.plantingPoint) >= 0) {
      checkBlastRoom();
    }
  }

  template <class StepsTo>
  void checkTimedTarget(const MissionRules& mission, const std::string& missionText,
                        StepsTo stepsTo) {
    // With several targets the nearest by walking decides, since reaching one is enough. Its
    // distance is the fewest steps, not the straight line.
    std::optional<Placement> nearest;
    int best = std::numeric_limits<int>::max();
    for (const Placement& p : cellsOf(mission.timedTarget())) {
      const int s = stepsTo(p);
      if (s >= 0 && s < best) {
        best = s;
        nearest = p;
      }
    }
    if (!nearest) return;  // none present or none reachable: reported already
    // Steps go from cell to cell along the sides, so 30 steps with cells of 2 are 60 units.
    // Diagonal shortcuts are not counted, which makes the estimate rather long than short.
    const float distance = float(best) * level_.cell;
    // A level's own countdown shorter than the mission's is the one that loses it first.
    const bool ownIsShorter = level_.countdown && *level_.countdown < mission.countdown();
    const int seconds = ownIsShorter ? *level_.countdown : mission.countdown();
    // Only a share of what a steady run would cover is allowed, as the shortest path is seldom run
    // without a stop.
    const float limit = kPlanningRunSpeed * float(seconds) * kTimedRunShare;
    if (distance <= limit) return;
    const std::string given =
        ownIsShorter ? "the level's countdown gives " : "the " + missionText + " gives ";
    errorAt(*nearest, tileText(tileInfo(mission.timedTarget())) + " is " + number(distance) +
                          " units' walk from the spawn point; " + given + std::to_string(seconds) +
                          " s, so keep it within " + number(limit) + " units");
  }

  void checkBlastRoom() {
    const Placement& x = *level_.plantingPoint;
    // A second search, now from the planting point: the distances from the spawn point say nothing
    // about the ways leading away from here.
    const std::vector<int> steps = level_.walkSteps(x.column, x.row);
    // Half of what the walking speed covers before the explosion; the other half is left as a
    // margin.
    const float reach = kPlanningWalkSpeed * kBlastDelay * 0.5f;
    for (int r = 0; r < level_.height; ++r) {
      for (int c = 0; c < level_.width; ++c) {
        const int s = steps[std::size_t(r * level_.width + c)];
        // Two distances are at work: the walk has to be short enough, and the straight line on the
        // ground, tested below, long enough. A winding path can use up the walk without getting
        // clear.
        if (s < 0 || float(s) * level_.cell > reach) continue;
        const glm::vec3 d = level_.worldPosition(c, r) - x.position;
        // One such cell is enough, so the search ends without an error.
        if (std::sqrt(d.x * d.x + d.z * d.z) >= kBlastRadius) return;
      }
    }
    errorAt(x, "planting point 'X' has no floor at least " + number(kBlastRadius) +
                   " units away within " + number(reach) +
                   " units' walk; the player must get clear before the bomb goes off");
  }

  // A view of the caller's text. lines_ holds views into the same text, so it must outlive the
  // parser; what goes into level_ is copied.
  std::string_view text_;
  FileErrors errors_;
  LevelFile level_;
  std::vector<std::string_view> lines_;
  // npos means that no such line was found. Both are indices into lines_ from 0, one less than the
  // line number.
  std::size_t mapIndex_ = std::string_view::npos;
  std::size_t heightsIndex_ = std::string_view::npos;
  std::array<SourcePos, kKeys.size()> seen_{};     // key name position of each key's first line
  std::array<SourcePos, kKeys.size()> valueAt_{};  // its value's position
  std::array<bool, kKeys.size()> ok_{};            // set and valid
};

}  // namespace

static_assert(tilesInKindOrder(), "the tile table must list the kinds in TileKind order");

std::optional<LevelFile> parseLevel(std::string_view text, std::string_view fileName,
                                    std::vector<ContentError>& errors) {
  // The parser lives for this one call. The result owns its strings, so the text may be released
  // afterwards.
  return Parser(text, fileName, errors).run();
}

// [SECTION] Markdown -------------------------------------------------------------------------

std::string tileTableMarkdown() {
  // The docs tables are made from the tables the parser uses, so they cannot drift apart. Cell
  // text is not escaped: a '|' in a name or meaning would split its cell.
  std::string out =
      "| Tile | Name | Meaning | Walkable | Blocks sight | Missions |\n"
      "|---|---|---|---|---|---|\n";
  for (const TileInfo& t : kTiles) {
    // A space between backticks would be invisible in the table, so it is named in words.
    const std::string glyph =
        t.glyph == ' ' ? std::string("(space)") : "`" + std::string(1, t.glyph) + "`";
    out += "| " + glyph + " | " + std::string(t.name) + " | " + std::string(t.meaning) + " | " +
           (t.walkable ? "yes" : "no") + " | " + (t.blocksSight ? "yes" : "no") + " | " +
           (t.missions == kAllMissions ? std::string("all") : missionList(t.missions)) + " |\n";
  }
  return out;
}

std::string keyTableMarkdown() {
  std::string out = "| Key | Needed | Value | Meaning |\n|---|---|---|---|\n";
  for (const KeyInfo& k : kKeys) {
    // A required key shows "yes" even if it may be repeated; "repeated" therefore stands for
    // optional keys that can appear on several lines.
    out += "| `" + std::string(k.name) + ":` | " +
           (k.required ? "yes" : (k.repeatable ? "repeated" : "no")) + " | " +
           std::string(k.value) + " | " + std::string(k.meaning) + " |\n";
  }
  return out;
}

std::string missionTableMarkdown() {
  std::string out = "| Mission | Value | Kind | Countdown | Rules |\n|---|---|---|---|---|\n";
  for (const MissionRules& m : kRules) {
    // The countdown comes from the game's rules, while the rules text is written by hand; the
    // assertion near the tables keeps the two in agreement.
    out += "| `" + std::string(game::missionName(m.mission)) + "` | " +
           std::to_string(int(m.mission)) + " | " + std::string(m.label) + " | " +
           (m.countdown() > 0 ? std::to_string(m.countdown()) + " s" : std::string("none")) +
           " | " + std::string(m.rules) + " |\n";
  }
  return out;
}

}  // namespace content
