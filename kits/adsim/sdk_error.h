// What a simulated network throws when a test has injected a failing call.
#pragma once

#include <stdexcept>

namespace adsim {

class SdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace adsim
