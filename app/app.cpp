#include "app/app.h"

#include <cstdio>

namespace app {

int run(int, char**) {
  std::puts("velmora");
  return 0;
}

}  // namespace app
