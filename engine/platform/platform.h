// What the game asks of the device: open an address in the system, keep the screen awake, and
// show the busy indicator while the next scene loads. Main thread only.
//
// Opening an address starts the desktop's opener (`xdg-open` by default) with the address as one
// argument, never through a shell. In record-only mode (headless runs and tests, set by
// installPlatform) nothing is started: the address is only recorded in openedUrls().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SleepTimeout : std::uint8_t {
  SystemSetting,  // the device dims and sleeps as its settings say
  NeverSleep,     // kept awake while the game runs
};

enum class ActivityIndicatorStyle : std::uint8_t {
  DontShow,  // starting the indicator shows nothing
  Large,
  Small,
};

class Platform {
 public:
  // Hands `url` to the system. False, with a warning, for an address that cannot be passed on
  // safely (empty, containing a NUL, or starting with '-', which the opener would take for one
  // of its options) or when the opener could not be started. Every address handed on, opened or
  // only recorded, is appended to openedUrls().
  static bool openUrl(std::string_view url);
  static void setRecordOnly(bool on);
  static bool recordOnly();
  static const std::vector<std::string>& openedUrls();
  // The opener program, looked up on PATH ("xdg-open" unless changed).
  static void setUrlProgram(std::string program);
  static const std::string& urlProgram();
  // Where there is no opener program (the browser), the platform layer opens addresses itself;
  // set, it takes the place of the program. Empty: back to the program.
  static void setUrlOpener(std::function<bool(const std::string&)> opener);

  static void setScreenSleepTimeout(SleepTimeout timeout);
  static SleepTimeout screenSleepTimeout();
  // The window layer applies the setting (disables the screen saver); called on every change.
  static void setScreenSleepListener(std::function<void(SleepTimeout)> listener);

  static void setActivityIndicatorStyle(ActivityIndicatorStyle style);
  static ActivityIndicatorStyle activityIndicatorStyle();
  // Shows the indicator in the current style; it stays until the next scene has loaded.
  static void startActivityIndicator();
  static void stopActivityIndicator();
  static bool activityIndicatorVisible();

  // Back to the start state: nothing recorded, record-only off, system sleep setting, no
  // indicator. installPlatform calls it for every new engine.
  static void reset();
};

}  // namespace engine
