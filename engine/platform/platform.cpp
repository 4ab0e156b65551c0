// Platform state lives here, one set per process; installPlatform resets it for each engine.
#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/process_launcher.h"

namespace engine {

namespace {

constexpr std::string_view kDefaultUrlProgram = "xdg-open";

// The initializers are the start state, which `reset()` restores by assigning a fresh object.
struct PlatformState {
  bool recordOnly = false;
  std::vector<std::string> opened;
  std::string urlProgram{kDefaultUrlProgram};
  std::function<bool(const std::string&)> urlOpener;
  SleepTimeout sleep = SleepTimeout::SystemSetting;
  std::function<void(SleepTimeout)> sleepListener;
  ActivityIndicatorStyle indicatorStyle = ActivityIndicatorStyle::DontShow;
  bool indicatorVisible = false;
};

// Built on the first call, so it is usable even from other static initializers.
PlatformState& state() {
  static PlatformState s;
  return s;
}

// Why an address may not be handed to the opener, or empty when it may.
std::string_view refusal(std::string_view url) {
  // Must come first: `front()` below is undefined on an empty view.
  if (url.empty()) return "empty address";
  if (url.find('\0') != std::string_view::npos) return "address contains a NUL byte";
  if (url.front() == '-') return "address starts with '-' (the opener would read an option)";
  return {};
}

}  // namespace

bool Platform::openUrl(std::string_view url) {
  PlatformState& s = state();
  if (const std::string_view why = refusal(url); !why.empty()) {
    Log::warning("PLATFORM: [open] refused: " + std::string(why));
    return false;
  }
  // Recorded before any opening is tried, so an address stays listed even if its opener then
  // fails.
  s.opened.emplace_back(url);
  if (s.recordOnly) {
    Log::debug("PLATFORM: [open] recorded, not opened: " + std::string(url));
    return true;
  }
  // A set opener decides the result alone; the program is not tried when it returns false.
  if (s.urlOpener) return s.urlOpener(std::string(url));
  return ProcessLauncher::spawn(s.urlProgram, {std::string(url)}).has_value();
}

void Platform::setRecordOnly(bool on) {
  state().recordOnly = on;
}
bool Platform::recordOnly() {
  return state().recordOnly;
}
const std::vector<std::string>& Platform::openedUrls() {
  return state().opened;
}
void Platform::setUrlProgram(std::string program) {
  // An empty name brings back the default instead of being stored.
  state().urlProgram = program.empty() ? std::string(kDefaultUrlProgram) : std::move(program);
}
const std::string& Platform::urlProgram() {
  return state().urlProgram;
}
void Platform::setUrlOpener(std::function<bool(const std::string&)> opener) {
  state().urlOpener = std::move(opener);
}

void Platform::setScreenSleepTimeout(SleepTimeout timeout) {
  PlatformState& s = state();
  s.sleep = timeout;
  // Runs after the new value is stored, so a listener that reads `screenSleepTimeout()` sees it.
  // It is called even when the value is unchanged.
  if (s.sleepListener) s.sleepListener(timeout);
}
SleepTimeout Platform::screenSleepTimeout() {
  return state().sleep;
}
void Platform::setScreenSleepListener(std::function<void(SleepTimeout)> listener) {
  // The new listener is not called here; it first hears of a setting at the next
  // `setScreenSleepTimeout`.
  state().sleepListener = std::move(listener);
}

void Platform::setActivityIndicatorStyle(ActivityIndicatorStyle style) {
  state().indicatorStyle = style;
}
ActivityIndicatorStyle Platform::activityIndicatorStyle() {
  return state().indicatorStyle;
}
void Platform::startActivityIndicator() {
  PlatformState& s = state();
  // The style counts at this moment only: a later style change leaves visibility as it is, while
  // starting again with DontShow hides an indicator already shown.
  s.indicatorVisible = s.indicatorStyle != ActivityIndicatorStyle::DontShow;
}
void Platform::stopActivityIndicator() {
  state().indicatorVisible = false;
}
bool Platform::activityIndicatorVisible() {
  return state().indicatorVisible;
}

void Platform::reset() {
  // Also drops the opener, the sleep listener and a changed program name, so these must be set
  // after a reset, not before. The old listener is not told that the sleep setting went back.
  state() = PlatformState{};
}

}  // namespace engine
