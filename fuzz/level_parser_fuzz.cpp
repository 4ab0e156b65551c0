// libFuzzer target for the level parser: any bytes must give a level or positioned errors, never a
// crash; the same text with CRLF or CR line ends reads the same; a level that parses answers every
// map query (walking steps, line of sight, the surfaces of its heights) for its placements. `make
// fuzz` builds and runs it with the seed corpus in fuzz/corpus/level_parser.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_file.h"

namespace {

struct Outcome {
  bool ok = false;
  std::size_t errors = 0;
  int firstLine = 0, firstColumn = 0;
  std::vector<std::string> rows;
};

Outcome parse(std::string_view text, std::vector<content::ContentError>& errors,
              std::optional<content::LevelFile>& level) {
  errors.clear();
  level = content::parseLevel(text, "fuzz.level", errors);
  Outcome o;
  o.ok = bool(level);
  o.errors = errors.size();
  if (!errors.empty()) {
    o.firstLine = errors.front().line;
    o.firstColumn = errors.front().column;
  }
  if (level) o.rows = level->rows;
  return o;
}

void checkLevel(const content::LevelFile& level) {
  if (!level.spawn || int(level.rows.size()) != level.height) std::abort();
  if (level.width < 1 || level.width > content::kMaxMapSide) std::abort();
  if (int(level.enemies.size()) > content::kMaxCharactersPerKind ||
      int(level.soldiers.size()) > content::kMaxCharactersPerKind ||
      int(level.followers.size()) > content::kMaxCharactersPerKind)
    std::abort();
  const std::vector<int> steps = level.walkSteps(level.spawn->column, level.spawn->row);
  if (int(steps.size()) != level.width * level.height) std::abort();
  for (const auto* list : {&level.enemies, &level.soldiers, &level.goals}) {
    for (const content::Placement& p : *list) {
      (void)level.inSight(level.spawn->column, level.spawn->row, p.column, p.row);
      if (level.tileAt(p.column, p.row) == content::TileKind::Void) std::abort();
    }
  }
  // Every surface lies between the ground and the highest level, a thing stands on its cell's
  // top surface, and a deck has the ground under it.
  const float top = float(content::kMaxLevel) * content::kLevelStep;
  for (int r = 0; r < level.height; ++r) {
    for (int c = 0; c < level.width; ++c) {
      const content::CellFloors& f = level.floorsAt(c, r);
      if (f.count < 0 || f.count > 2 || (f.deck != (f.count == 2))) std::abort();
      for (int l = 0; l < f.count; ++l)
        for (float y : f.surface[std::size_t(l)].corner)
          if (!(y >= 0.0f && y <= top)) std::abort();
    }
  }
  for (const content::Placement& p : level.floors)
    if (p.position.y != level.floorHeight(p.column, p.row)) std::abort();
  // Outside the map everything is void.
  if (level.tileAt(-1, 0) != content::TileKind::Void ||
      level.tileAt(level.width, level.height) != content::TileKind::Void)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<content::ContentError> errors;
  std::optional<content::LevelFile> level;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome lf = parse(text, errors, level);
  // A level comes back exactly when there is no error, and every error has a place.
  if (lf.ok == (lf.errors != 0)) std::abort();
  for (const content::ContentError& e : errors) {
    if (e.line < 1 || e.column < 1 || e.message.empty()) std::abort();
  }
  if (level) checkLevel(*level);

  // The same file saved with Windows or old Mac line ends reads the same.
  if (text.find('\r') == std::string_view::npos && text.find('\n') != std::string_view::npos &&
      size <= content::kMaxFileBytes / 2) {
    for (const char* ending : {"\r\n", "\r"}) {
      std::string other;
      other.reserve(size * 2);
      for (char c : text) other += c == '\n' ? std::string_view(ending) : std::string_view(&c, 1);
      const Outcome o = parse(other, errors, level);
      if (o.ok != lf.ok || o.errors != lf.errors || o.firstLine != lf.firstLine ||
          o.rows != lf.rows)
        std::abort();
    }
  }
  return 0;
}
