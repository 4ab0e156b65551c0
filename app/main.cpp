// Entry point of the `velmora` program: everything lives in app::run.
#include "app/app.h"

#if defined(VELMORA_SANITIZED)
// The sanitized build reports leaks at exit. libdbus, which SDL starts for its audio and video
// parts in a window, keeps a buffer for the life of the process that only dbus_shutdown() frees,
// and SDL never calls it: without this the sanitized game exits 1 after every windowed run. Only
// that library is excused; a leak of our own still fails the run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
  return app::run(argc, argv);
}
