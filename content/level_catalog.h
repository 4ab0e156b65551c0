// The level catalog: loads every content/levels/NN.level in number order, checks that the numbers
// run 1..N, and the content check behind `velmora --check-content`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "content/content_error.h"
#include "content/level_file.h"

namespace content {

// The folder every part of the game reads the levels from (the play scene, the level selection,
// the content check, the bot): the one given to setLevelsDir (the command line's --content-dir),
// else $VELMORA_CONTENT_DIR when set and not empty, else the shipped levels of the source tree.
std::filesystem::path defaultLevelsDir();
// Overrides the folder for the rest of the run; an empty path goes back to the default.
void setLevelsDir(std::filesystem::path dir);

// Parses every "NN.level" file of `dir` (other files are ignored). Appends every problem to
// `errors`: unreadable files, names that are not a number, numbers used twice or skipped, and
// each file's own errors. Returns the levels that parsed cleanly, in number order.
std::vector<LevelFile> loadLevels(const std::filesystem::path& dir,
                                  std::vector<ContentError>& errors);

// Checks every level of `dir`, prints each error on one line and then a summary ("40 levels
// OK" or "3 errors in 2 files"). Returns the number of errors; the caller exits 3 when it is not
// zero.
int checkContent(const std::filesystem::path& dir, std::ostream& out);

}  // namespace content
