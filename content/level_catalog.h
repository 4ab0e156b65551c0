// The level catalog: loads every content/levels/NN.level in number order, checks that the numbers
// run 1..N, and the content check behind `velmora --check-content`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "content/content_error.h"
#include "content/level_file.h"

namespace content {

// The folder of levels when the command line names none: $VELMORA_CONTENT_DIR when set and not
// empty, else the shipped levels of the source tree. The app resolves the run's one folder once
// and hands it to the scenes (ContentSettings), the content check and the bot.
std::filesystem::path defaultLevelsDir();

// Parses every "NN.level" file of `dir` (other files are ignored). Appends every problem to
// `errors`: unreadable files, names that are not a number, numbers used twice or skipped, and
// each file's own errors. Returns the levels that parsed cleanly, in number order.
std::vector<LevelFile> loadLevels(const std::filesystem::path& dir,
                                  std::vector<ContentError>& errors);

// Level `number` of `dir` alone, for a run that plays one level: the folder's file names and
// numbers are checked as loadLevels does, but only that level's file is read and parsed. `count`
// is set to the number of numbered level files. Empty when the level has no file or it has errors
// (appended to `errors`).
std::optional<LevelFile> loadLevel(const std::filesystem::path& dir, int number,
                                   std::vector<ContentError>& errors, int& count);

// Checks every level of `dir`, prints each error on one line and then a summary ("40 levels
// OK" or "3 errors in 2 files"). Returns the number of errors; the caller exits 3 when it is not
// zero.
int checkContent(const std::filesystem::path& dir, std::ostream& out);

}  // namespace content
