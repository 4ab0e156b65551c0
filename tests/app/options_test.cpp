// The command line: every option that takes a value refuses NaN, infinities, out-of-range and
// overflowing values with exit status 2 and a message naming the option, before anything runs.
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "tests/support/temp_dir.h"

namespace {

// Feeds argument lists to the option parser in-process and checks the status, the printed text and
// the values stored. `parse` builds an argv, redirects the standard streams while the parser runs
// and returns everything in one `Parsed`. The table of bad values serves two tests: one compares
// its option names with those in the help text, the other tries its values one at a time. The last
// test takes the accepting side, with values at or inside the limits.
struct Parsed {
  // Empty when parsing succeeded and the program may go on; otherwise the status to exit with, 0
  // after --help and 2 after a refused value.
  std::optional<int> status;
  std::string out, err;
  app::Options options;
};

Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "velmora");
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so the vector must not grow or change between
  // here and the parser call. The program name is inserted before this loop for that reason.
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  p.status = app::parseOptions(int(argv.size()), argv.data(), p.options);
  // The old buffers go back before `out` and `err` are destroyed; otherwise std::cout and
  // std::cerr would keep pointers to dead buffers.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  p.out = out.str();
  p.err = err.str();
  return p;
}

// Options that take no value.
const std::set<std::string> kFlags = {"--help",          "--version", "--headless",  "--fresh-data",
                                      "--check-content", "--demo",    "--fullscreen"};

// Bad values for every option that takes one: the same table is checked against --help below,
// so a new option cannot be left out.
const std::vector<std::pair<std::string, std::vector<std::string>>> kBadValues = {
    {"--frames", {"nan", "inf", "-1", "1e300", "1e23", "2.5", "99999999999999999999"}},
    {"--seconds", {"nan", "-nan", "inf", "-inf", "-1", "1e300", "1e8", "3s"}},
    {"--seed", {"nan", "inf", "-1", "18446744073709551616", "1e23", "1.5", ""}},
    {"--frame-delta", {"nan", "inf", "0", "0.5", "-0.01", "1e300"}},
    {"--ad-fill", {"nan", "inf", "-0.1", "1.1"}},
    {"--ad-latency", {"nan", "inf", "-1", "601", "1e300"}},
    {"--ad-length", {"nan", "-inf", "-1", "601"}},
    {"--monkey", {"nan", "inf", "0", "-5", "1e9", "100000001", "18446744073709551616"}},
    {"--autoplay", {"nan", "inf", "0", "-1", "10000", "4294967297", "1.5"}},
    {"--window", {"nan", "infxinf", "100x100", "99999999999999999999x720", "1280x", "1280x720x3"}},
    {"--log-level", {"nan", "loud"}},
    {"--difficulty", {"", "Hard", "insane", "1"}},
    {"--script", {"/", "/no/such/script.vms"}},
    {"--content-dir", {"/no/such/folder", "/etc/passwd"}},
    {"--data-dir", {}},     // any folder name is valid; it is created when missing
    {"--start-scene", {}},  // checked against the registered scenes once they exist
};

TEST(Options, EveryOptionInHelpIsCoveredByTheTable) {
  const Parsed help = parse({"--help"});
  ASSERT_EQ(help.status, 0);
  std::set<std::string> listed;
  // Matches a long option anywhere in the help text, inner dashes included, so "--start-scene" is
  // one name. The set drops repeats.
  const std::regex name("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), name);
       it != std::sregex_iterator(); ++it)
    listed.insert(it->str());
  std::set<std::string> covered = kFlags;
  // Only the name counts here, so an option with an empty value list, such as --data-dir, is still
  // covered.
  for (const auto& [option, values] : kBadValues) covered.insert(option);
  for (const std::string& option : listed)
    EXPECT_TRUE(covered.count(option)) << option << " is in --help but not in the table";
}

// Each value gets its own parse, so one refusal cannot hide another value being accepted. Several
// values catch silent wrapping: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, a plausible
// --autoplay value, and 18446744073709551616 is 2^64 and would become seed 0.
TEST(Options, BadValuesAreRefusedWithStatus2AndTheOptionsName) {
  for (const auto& [option, values] : kBadValues) {
    for (const std::string& value : values) {
      const Parsed p = parse({option, value});
      EXPECT_EQ(p.status, 2) << option << " " << value;
      EXPECT_NE(p.err.find(option), std::string::npos)
          << option << " " << value << ": message does not name the option: " << p.err;
    }
  }
}

TEST(Options, GoodValuesAtTheEdgesOfTheirRangesAreTaken) {
  // --content-dir refuses a folder that does not exist, so the test needs a real one.
  support::TempDir dir;
  const Parsed p = parse({"--frames",      "1000000000",
                          "--seconds",     "10000000",
                          "--seed",        "18446744073709551615",
                          "--frame-delta", "0.25",
                          "--ad-fill",     "1",
                          "--ad-latency",  "0",
                          "--monkey",      "20000",
                          "--autoplay",    "40",
                          "--difficulty",  "hard",
                          "--window",      "160x120",
                          "--content-dir", dir.path().string()});
  // Stops here on a refusal, so the optionals below are not dereferenced while empty.
  ASSERT_FALSE(p.status) << p.err;
  EXPECT_EQ(*p.options.frames, 1000000000L);
  EXPECT_EQ(*p.options.seconds, 1e7);
  // The largest unsigned 64-bit value shows that the seed is not read through a double, which
  // would round it up to 2^64.
  EXPECT_EQ(p.options.seed, 18446744073709551615ULL);
  EXPECT_EQ(p.options.frameDelta, 0.25f);
  EXPECT_EQ(p.options.monkey, 20000);
  EXPECT_EQ(*p.options.autoplay, 40);
  EXPECT_EQ(p.options.difficulty, "hard");
  EXPECT_EQ(p.options.windowWidth, 160);
  // The lower edge needs a second parse, since the command line above already gives the seed its
  // upper edge.
  EXPECT_EQ(parse({"--seed", "0"}).options.seed, 0u);
}

}  // namespace
