#include "engine/core/number_text.h"

#include <cmath>
#include <system_error>

#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY 1
#endif
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine {

namespace {

template <typename T>
bool parseWhole(std::string_view text, T& out, fast_float::chars_format format) {
  if (text.empty() || text.front() == '+') return false;
  T v{};
  const char* end = text.data() + text.size();
  const auto r = fast_float::from_chars(text.data(), end, v, format);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool parseFixed(std::string_view text, float& out) {
  return parseWhole(text, out, fast_float::chars_format::fixed);
}

bool parseGeneral(std::string_view text, double& out) {
  return parseWhole(text, out, fast_float::chars_format::general);
}

namespace {

// The shortest round-trip digits of a finite value and where its decimal point goes: the value is
// 0.DIGITS times ten to the power `point`.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

Decimal decompose(double value) {
  Decimal d;
  const std::string s = fmt::format("{}", value);
  std::string mantissa = s;
  int exponent = 0;
  if (const auto e = s.find('e'); e != std::string::npos) {
    mantissa = s.substr(0, e);
    exponent = std::stoi(s.substr(e + 1));
  }
  if (!mantissa.empty() && mantissa.front() == '-') {
    d.negative = true;
    mantissa.erase(0, 1);
  }
  int before = -1;
  for (char c : mantissa) {
    if (c == '.')
      before = static_cast<int>(d.digits.size());
    else
      d.digits += c;
  }
  if (before < 0) before = static_cast<int>(d.digits.size());
  // Leading and trailing zeros carry no digits: 0.05 is 5 at point -1, 100 is 1 at point 3.
  while (d.digits.size() > 1 && d.digits.front() == '0') {
    d.digits.erase(0, 1);
    --before;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.point = before + exponent;
  return d;
}

std::string fixedForm(const Decimal& d, double value) {
  const int n = static_cast<int>(d.digits.size());
  std::string out = d.negative ? "-" : "";
  if (d.digits == "0") return out + "0";
  // Whole numbers past 2^53 are written with their exact digits, as the standard library does
  // (the shortest digits padded with zeros would read back the same, but look different).
  if (d.point >= n && std::fabs(value) >= 9007199254740992.0) return fmt::format("{:.0f}", value);
  if (d.point <= 0)
    return out + "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  if (d.point >= n) return out + d.digits + std::string(static_cast<std::size_t>(d.point - n), '0');
  const auto p = static_cast<std::size_t>(d.point);
  return out + d.digits.substr(0, p) + "." + d.digits.substr(p);
}

std::string scientificForm(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int exponent = d.digits == "0" ? 0 : d.point - 1;
  return out +
         fmt::format("e{}{:02d}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
}

}  // namespace

std::string shortestText(double value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const Decimal d = decompose(value);
  // The shorter of the two forms, the plain one on a tie.
  std::string fixed = fixedForm(d, value);
  std::string scientific = scientificForm(d);
  return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string shortestFixedText(double value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  return fixedForm(decompose(value), value);
}

}  // namespace engine
