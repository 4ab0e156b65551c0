// Loading and checking the folder of level files.
#include "content/level_catalog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <system_error>

#include "engine/platform/install_dir.h"
#include "game/frontend/level_selection.h"

namespace content {

namespace {

// Turns a folder of numbered level files into parsed levels and a list of problems. The two
// loaders share one routine, which lists the folder, sorts the names by number, reports duplicates
// and gaps, and then reads and parses either all the numbered files or a chosen one. Problems are
// appended to the caller's vector and do not stop the remaining files, so one run reports as much
// as it can; a folder that is missing, unlistable or without numbered files ends the run early.
// The content check loads the whole folder, adds the level selection's limit and prints the
// collected errors.
struct LevelName {
  int number = 0;
  std::string name;  // "07.level"
  std::filesystem::path path;
};

// The number of "07.level"; -1 when the stem is not 1 to 4 digits.
int numberOfName(const std::string& stem) {
  // Four digits at most keep the number below 10000, so the sum cannot overflow. Leading zeros are
  // accepted: "07" and "7" both give 7, which the loader then reports as a duplicate.
  if (stem.empty() || stem.size() > 4) return -1;
  int n = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Line and column 0 mean that the error concerns the file or folder as a whole, not a place in its
// text.
ContentError fileError(const std::string& file, std::string message) {
  return ContentError{file, 0, 0, std::move(message)};
}

}  // namespace

namespace {
// An installed game keeps its levels in PREFIX/share/velmora/levels beside PREFIX/bin/velmora.
std::filesystem::path installedLevelsDir() {
  const std::filesystem::path data = engine::installedDataDir();
  if (data.empty()) return {};
  std::error_code ec;
  const std::filesystem::path dir = data / "levels";
  return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}
}  // namespace

// The environment variable wins, then an installed copy, then the source tree's path fixed at
// build time. An empty variable counts as unset, and a named folder is returned unchecked; loading
// reports it if it does not exist.
std::filesystem::path defaultLevelsDir() {
  const char* dir = std::getenv("VELMORA_CONTENT_DIR");
  if (dir && *dir) return dir;
  if (std::filesystem::path installed = installedLevelsDir(); !installed.empty()) return installed;
  return std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "levels";
}

namespace {

// Every level of `dir` when `only` is 0, else level `only` alone (the other files' names and
// numbers are still checked, their contents not). `files` counts the numbered files found, one
// per number.
std::vector<LevelFile> loadNumbered(const std::filesystem::path& dir,
                                    std::vector<ContentError>& errors, int only, int& files) {
  namespace fs = std::filesystem;
  files = 0;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back(fileError(dir.string(),
                               "no such folder; expected the folder of the level "
                               "files (01.level, 02.level, ...)"));
    return {};
  }
  std::vector<LevelName> names;
  // The error_code overloads keep a failing listing from throwing. An error ends the loop and is
  // tested after it, because a partial list would produce false reports of gaps.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".level") continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    const std::string name = path.filename().string();
    const int number = numberOfName(path.stem().string());
    if (number < 0) {
      errors.push_back(fileError(name,
                                 "file name: expected the level number and \".level\", "
                                 "like 07.level"));
    } else if (number == 0) {
      errors.push_back(fileError(name, "file name: level numbers start at 1"));
    } else {
      names.push_back({number, name, path});
    }
  }
  if (ec) {
    errors.push_back(fileError(dir.string(), "cannot list the folder: " + ec.message()));
    return {};
  }
  if (names.empty()) {
    errors.push_back(fileError(dir.string(),
                               "no level files (01.level, 02.level, ...) in this "
                               "folder"));
    return {};
  }
  // Directory order is unspecified, and the duplicate and gap tests below compare neighbours. The
  // name breaks ties, so "07.level" is kept and "7.level" is reported on each platform alike.
  std::sort(names.begin(), names.end(), [](const LevelName& a, const LevelName& b) {
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });

  std::vector<LevelFile> levels;
  int expected = 1;
  const LevelName* previous = nullptr;
  for (const LevelName& n : names) {
    if (previous && previous->number == n.number) {
      errors.push_back(fileError(n.name, "level " + std::to_string(n.number) + " is also " +
                                             previous->name + "; each number belongs to one file"));
      continue;
    }
    // With levels 1, 2 and 5, expected is 3 on reaching 5, so the message says "no levels 3 to 4".
    // Counting resumes at 6, and one gap gives one error.
    if (n.number > expected) {
      const std::string missing =
          n.number == expected + 1
              ? "no level " + std::to_string(expected)
              : "no levels " + std::to_string(expected) + " to " + std::to_string(n.number - 1);
      errors.push_back(fileError(n.name, missing + " before this one; the numbers must run from "
                                                   "1 without gaps"));
    }
    expected = n.number + 1;
    previous = &n;
    ++files;
    // This comes after the name checks and the count, so a single-level run still reports
    // duplicates and gaps and knows how many levels there are.
    if (only != 0 && n.number != only) continue;

    std::error_code sizeEc;
    const auto size = fs::file_size(n.path, sizeEc);
    // The size is tested before reading so that a huge file is not loaded into memory. If the size
    // cannot be had, the file is opened anyway and the parser applies the same limit.
    if (!sizeEc && size > kMaxFileBytes) {
      errors.push_back(ContentError{n.name, 1, 1,
                                    "file is " + std::to_string(size) +
                                        " bytes; a level file holds at most " +
                                        std::to_string(kMaxFileBytes)});
      continue;
    }
    std::ifstream in(n.path, std::ios::binary);
    if (!in) {
      errors.push_back(fileError(n.name, "cannot open the file for reading"));
      continue;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      errors.push_back(fileError(n.name, "cannot read the file"));
      continue;
    }
    if (auto level = parseLevel(text, n.name, errors)) levels.push_back(std::move(*level));
  }
  return levels;
}

}  // namespace

std::vector<LevelFile> loadLevels(const std::filesystem::path& dir,
                                  std::vector<ContentError>& errors) {
  int files = 0;
  return loadNumbered(dir, errors, 0, files);
}

std::optional<LevelFile> loadLevel(const std::filesystem::path& dir, int number,
                                   std::vector<ContentError>& errors, int& count) {
  // Level numbers start at 1, and 0 would mean "all" to the loader. A number below 1 becomes -1,
  // which matches no file: the names are checked and counted but nothing is parsed.
  std::vector<LevelFile> one = loadNumbered(dir, errors, number < 1 ? -1 : number, count);
  if (number < 1 || one.empty()) return std::nullopt;
  return std::move(one.front());
}

int checkContent(const std::filesystem::path& dir, std::ostream& out) {
  std::vector<ContentError> errors;
  const std::vector<LevelFile> levels = loadLevels(dir, errors);
  // The level selection has a button for levels 1 to 40 only: a level beyond them could be
  // reached only by Next from the last one and never chosen again, which is a catalog mistake.
  constexpr int shown = game::LevelSelection::kDisplayedLevels;
  for (const LevelFile& level : levels) {
    if (level.number <= shown) continue;
    errors.push_back(fileError(level.fileName, "the level selection shows levels 1 to " +
                                                   std::to_string(shown) +
                                                   "; this level could never be chosen"));
  }
  // A set, so that several errors in one file count as one file in the summary.
  std::set<std::string> files;
  for (const ContentError& e : errors) {
    out << e.format() << '\n';
    files.insert(e.file);
  }
  if (errors.empty()) {
    out << levels.size() << (levels.size() == 1 ? " level OK" : " levels OK") << '\n';
  } else {
    out << errors.size() << (errors.size() == 1 ? " error in " : " errors in ") << files.size()
        << (files.size() == 1 ? " file" : " files") << '\n';
  }
  return int(errors.size());
}

}  // namespace content
