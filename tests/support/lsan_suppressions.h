// Leaks of system libraries that sanitized test runs must not report: libdbus, which SDL starts
// for its audio and video parts, keeps a buffer for the life of the process that only
// dbus_shutdown() frees, and this SDL never calls it. Expand VM_LSAN_SYSTEM_SUPPRESSIONS() once
// in a test binary that starts SDL (a static library's object would not be linked in).
#pragma once

#if defined(VELMORA_SANITIZED)
#define VM_LSAN_SYSTEM_SUPPRESSIONS()                    \
  extern "C" const char* __lsan_default_suppressions() { \
    return "leak:libdbus-1.so\n";                        \
  }
#else
#define VM_LSAN_SYSTEM_SUPPRESSIONS()
#endif
