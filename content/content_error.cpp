// Formatting of content errors in the compiler style that editors and terminals link to.
#include "content/content_error.h"

namespace content {

std::string ContentError::format() const {
  std::string out = file;
  if (line > 0) {
    out += ':' + std::to_string(line) + ':' + std::to_string(column > 0 ? column : 1);
  }
  out += ": ";
  out += message;
  return out;
}

}  // namespace content
