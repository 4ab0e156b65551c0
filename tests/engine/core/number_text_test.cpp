// Floats to and from text the same way on every build (the browser's library has no floating-point
// charconv): what the desktop's standard library reads and writes is the reference, so a
// level, a script or an ad setting means the same number in the browser.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/number_text.h"

namespace {

std::string stdShortest(double v, bool fixed) {
  char buf[512];
  const auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(NumberText, WritesWhatTheStandardLibraryWrites) {
  const double cases[] = {0.0,  -0.0, 1.0,  10.0, 2.5,     0.1,   1e6,    1e15,  1e16, 1e20,
                          1e21, 1e-5, 1e-6, 1e-7, 123.456, -3.25, 5e-324, 1e300, 0.3,  1.0 / 3.0};
  for (double v : cases) {
    EXPECT_EQ(engine::shortestText(v), stdShortest(v, false)) << v;
    if (std::fabs(v) < 1e100) {
      EXPECT_EQ(engine::shortestFixedText(v), stdShortest(v, true)) << v;
    }
  }
  // Random bit patterns and random decimals, both forms.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const double d = static_cast<double>(rng() % 1000000) / static_cast<double>(1u << (rng() % 24));
    ASSERT_EQ(engine::shortestText(v), stdShortest(v, false));
    ASSERT_EQ(engine::shortestFixedText(d), stdShortest(d, true)) << d;
    if (std::fabs(v) < 1e100) {
      ASSERT_EQ(engine::shortestFixedText(v), stdShortest(v, true));
    }
  }
  EXPECT_EQ(engine::shortestText(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(engine::shortestText(std::nan("")), "nan");
}

TEST(NumberText, ReadsWholeDecimalsOnly) {
  struct Case {
    const char* text;
    bool fixedOk;
    float fixed;
    bool generalOk;
    double general;
  };
  const Case cases[] = {
      {"1.5", true, 1.5f, true, 1.5},    {"-0.25", true, -0.25f, true, -0.25},
      {"10", true, 10.0f, true, 10.0},   {"1e3", false, 0, true, 1000.0},
      {"2.5E-2", false, 0, true, 0.025}, {"", false, 0, false, 0},
      {"+1", false, 0, false, 0},        {" 1", false, 0, false, 0},
      {"1 ", false, 0, false, 0},        {"1.2.3", false, 0, false, 0},
      {"nan", false, 0, false, 0},       {"inf", false, 0, false, 0},
      {"1e999", false, 0, false, 0},     {"abc", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    float f = -7.0f;
    double d = -7.0;
    EXPECT_EQ(engine::parseFixed(c.text, f), c.fixedOk) << '"' << c.text << '"';
    EXPECT_EQ(engine::parseGeneral(c.text, d), c.generalOk) << '"' << c.text << '"';
    EXPECT_EQ(f, c.fixedOk ? c.fixed : -7.0f) << "unchanged on failure: " << c.text;
    EXPECT_EQ(d, c.generalOk ? c.general : -7.0) << "unchanged on failure: " << c.text;
  }
  // The float read is the nearest float, as the standard library's.
  float f = 0.0f, ref = 0.0f;
  ASSERT_TRUE(engine::parseFixed("0.1", f));
  std::from_chars("0.1", "0.1" + 3, ref);
  EXPECT_EQ(f, ref);
}

}  // namespace
