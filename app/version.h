// The program's name and version, as --version prints them.
#pragma once

namespace app {

inline constexpr const char* kProgramName = "Velmora Strike";
inline constexpr const char* kVersion = "1.0.0";

}  // namespace app
