// One problem found in the game's content (a level file or the level folder), with the place it
// was found, so a designer can jump straight to it.
#pragma once

#include <string>

namespace content {

struct ContentError {
  std::string file;  // the file's name as given to the parser ("07.level"), or a folder
  int line = 0;      // 1-based; 0 when the problem belongs to the whole file or folder
  int column = 0;    // 1-based byte column; 0 with line 0
  std::string message;

  // "07.level:12:5: unknown tile 'Q'; ...", or "07.level: message" when there is no line.
  std::string format() const;
};

}  // namespace content
