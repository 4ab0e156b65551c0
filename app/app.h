// The velmora program: command line, then the window or the headless run loop.
#pragma once

namespace app {

// Exit status: 0 success, 1 a script expectation failed, 2 bad usage, 3 bad content or data.
int run(int argc, char** argv);

}  // namespace app
