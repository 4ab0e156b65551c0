/*
 * Builds the CLI11 description of the command line, parses argv with it and writes the results
 * into the caller's Options. Most options are bound straight to a field, with a validator that
 * checks the text before CLI11 converts it. The window size and the log level are first held as
 * local text and converted after the parse, because each needs a check of its own. Help and
 * version requests print to standard output and give status 0, bad usage prints to standard error
 * and gives 2, and an empty result tells the caller to go on.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/version.h"
#include "content/scenes.h"

namespace app {
namespace {

// A number option: a finite value in [lo, hi], written in full (no trailing text); an integer
// option takes decimal digits only, so "1e23" or "-1" never wraps into a huge count. Run on the
// text before CLI11 converts it, so a NaN or an overflow never reaches a range check that it
// would slip through.
CLI::Validator number(double lo, double hi, bool integral) {
  // CLI11 reads the returned string as the verdict: empty accepts the value, anything else becomes
  // the error message.
  auto check = [lo, hi, integral](std::string& text) -> std::string {
    const std::string range = "expected " + std::string(integral ? "an integer" : "a number") +
                              " from " + CLI::detail::to_string(lo) + " to " +
                              CLI::detail::to_string(hi) + ", found \"" + text + "\"";
    if (text.empty()) return range;
    // This test has to come before strtod, which would accept a sign, an exponent or leading
    // blanks: with integral set, "60" passes while "-1", "+5" and "6e1" are refused.
    if (integral && text.find_first_not_of("0123456789") != std::string::npos) return range;
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "5s" leaves end on the "s" and is
    // refused. It also reads "nan" and "inf", and turns "1e999" into infinity. A NaN would pass
    // both v < lo and v > hi, which is why isfinite is asked as well.
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) return range;
    return {};
  };
  return CLI::Validator(check, "", "number");
}

// The seed is a full 64-bit value: decimal digits that fit, nothing wrapped or rounded.
CLI::Validator seedNumber() {
  auto check = [](std::string& text) -> std::string {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // One past the maximum, 18446744073709551616, comes back with an out-of-range error here. A
    // double could not make this check, since it holds whole numbers exactly only up to 2^53.
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        r.ec != std::errc() || r.ptr != end)
      return "expected an integer from 0 to 18446744073709551615, found \"" + text + "\"";
    return {};
  };
  return CLI::Validator(check, "", "seed");
}

}  // namespace

// Fields whose option is absent keep the value they had in o on entry, so the defaults in Options
// apply.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Velmora Strike: a first-person shooter for touch screens, desktop and headless"};
  cli.add_flag("--headless", o.headless, "Run without a window (fixed frame delta, deterministic)");
  // The upper bound fits a 32-bit long, so the conversion that follows the check cannot overflow
  // on platforms where long is that small.
  cli.add_option("--frames", o.frames, "Stop after N frames (0 to 1000000000)")
      ->check(number(0, 1e9, true));
  cli.add_option("--seconds", o.seconds, "Stop after S seconds (0 to 10000000)")
      ->check(number(0, 1e7, false));
  cli.add_option("--data-dir", o.dataDir,
                 "Folder for saves and the log (default: $VELMORA_DATA_DIR, else "
                 "$XDG_DATA_HOME/velmora, else ~/.local/share/velmora)");
  cli.add_flag("--fresh-data", o.freshData, "Start from an empty store (deletes every saved key)");
  cli.add_option("--seed", o.seed, "Seed of the random source, so a run repeats")
      ->check(seedNumber());
  // Stays empty when --log-level is not given; the check after the parse then leaves o.logLevel
  // alone.
  std::string level;
  cli.add_option("--log-level", level,
                 "What the terminal shows: debug, info, warning, error or off (default warning; "
                 "the log file keeps every line)");
  // The range amounts to 1000 down to 4 frames per simulated second, and keeps the step above zero
  // so that headless time moves on.
  cli.add_option("--frame-delta", o.frameDelta, "Seconds per headless frame (default 1/60)")
      ->check(number(0.001, 0.25, false));
  cli.add_flag("--check-content", o.checkContent,
               "Validate every level file and exit (3 on errors)");
  cli.add_option("--content-dir", o.contentDir,
                 "Folder of the level files (default: the shipped ones)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--start-scene", o.startScene, "Start at this scene instead of the first one");
  cli.add_option("--script", o.script, "Run an automation script (one command a line)")
      ->check(CLI::ExistingFile);
  cli.add_option("--ad-fill", o.adFill,
                 "Chance that a simulated ad load fills (0 to 1, default 0.9)")
      ->check(number(0, 1, false));
  cli.add_option("--ad-latency", o.adLatency, "Seconds a simulated ad load takes (default 1)")
      ->check(number(0, 600, false));
  cli.add_option("--ad-length", o.adLength, "Seconds a simulated full-screen ad runs (default 5)")
      ->check(number(0, 600, false));
  cli.add_option("--monkey", o.monkey, "Monkey mode: N random taps and drags with checks (seeded)")
      ->check(number(1, 1e8, true));
  cli.add_option("--autoplay", o.autoplay,
                 "Play-test bot: plays level N through the touch controls until it is won (exit 0) "
                 "or lost or --seconds (default 300) pass (exit 1); --log-level debug narrates")
      ->check(number(1, 9999, true));
  // The match is exact, so "Easy" is refused.
  cli.add_option("--difficulty", o.difficulty,
                 "easy, normal or hard for this run only (the stored setting is kept)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  cli.add_flag("--demo", o.demo, "Demo: splash, main menu, level 1 and back, printing the scenes");
  std::string window;
  cli.add_option("--window", window,
                 "Window size WxH in pixels (default 1280x720); headless, the screen size");
  cli.set_version_flag("--version", std::string(kProgramName) + " " + kVersion,
                       "Print the program's name and version and exit");
  std::string scenes;
  // The separator goes in front of each name but the first: A and B give "A, B".
  for (const std::string& name : content::sceneNames())
    scenes += (scenes.empty() ? "" : ", ") + name;
  cli.footer(
      "Scenes (for --start-scene): " + scenes +
      "\n\nExit status:\n"
      "  0  success\n"
      "  1  a script expectation failed, or the bot lost or ran out of time\n"
      "  2  bad usage: an unknown option or value, a script that does not parse, no display\n"
      "     without --headless\n"
      "  3  bad content or data: a level file with errors, a renderer that cannot start");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  // The help and version exceptions derive from ParseError, so their handlers must come before it;
  // otherwise --help would print as an error and return 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "velmora: " << e.what() << "\n"
              << "Run with --help for the options.\n";
    return 2;
  }
  if (!window.empty()) {
    // from_chars, not sscanf: a width of twenty digits is refused, not undefined.
    int w = 0, h = 0;
    const char* end = window.data() + window.size();
    const auto rw = std::from_chars(window.data(), end, w);
    // A bare "1280" leaves rw.ptr at end, so that test must come before the character is read.
    const bool hasX = rw.ec == std::errc() && rw.ptr != end && (*rw.ptr == 'x' || *rw.ptr == 'X');
    // Without an "x" there is no height to read; rh then only copies rw so that it has a value,
    // and !hasX refuses the text below.
    const auto rh = hasX ? std::from_chars(rw.ptr + 1, end, h) : rw;
    // "1280x720" gives w 1280, then h 720 with rh.ptr at end, and passes. "1280x720p" stops before
    // the "p" and is refused.
    if (!hasX || rh.ec != std::errc() || rh.ptr != end || w < 160 || h < 120 || w > 16384 ||
        h > 16384) {
      std::cerr << "velmora: --window: expected WIDTHxHEIGHT (at least 160x120), found \"" << window
                << "\"\n";
      return 2;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (!level.empty() && !engine::parseLogLevel(level, o.logLevel)) {
    std::cerr << "velmora: --log-level: expected debug, info, warning, error or off, found \""
              << level << "\"\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
