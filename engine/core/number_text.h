// Floating-point numbers to and from text, the same on every build: reading through fast_float
// (exact, locale-free) and writing the shortest form that reads back to the same value through
// {fmt} (header-only). The browser build's standard library has no floating-point charconv, so
// every parser and printer of floats in the game goes through here.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Reads the whole of `text` as a decimal number: digits with an optional '-' and fraction, no
// exponent, no leading '+' or spaces. False (and `out` unchanged) for anything else or a value
// out of the float's range.
bool parseFixed(std::string_view text, float& out);
// The same for a double, exponents allowed ("1e3", "2.5E-2").
bool parseGeneral(std::string_view text, double& out);

// The shortest text that reads back to exactly `value`: "10", "2.5", "1e+20", "inf", "nan" —
// the text the standard library's std::to_chars writes (whole numbers past 2^53 with their exact
// digits, as it does).
std::string shortestText(double value);
// Like shortestText, but never with an exponent: 1e-05 is "0.00001", 1e+20 is
// "100000000000000000000".
std::string shortestFixedText(double value);

}  // namespace engine
