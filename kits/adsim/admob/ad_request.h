// A simulated AdMob ad request: what a real one would carry (keywords, test devices). The
// simulation fills or fails a request without looking at it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace adsim::admob {

class AdRequest {
 public:
  class Builder {
   public:
    Builder& addKeyword(std::string keyword) {
      keywords_.push_back(std::move(keyword));
      return *this;
    }
    Builder& addTestDevice(std::string device) {
      testDevices_.push_back(std::move(device));
      return *this;
    }
    AdRequest build() const { return AdRequest(keywords_, testDevices_); }

   private:
    std::vector<std::string> keywords_;
    std::vector<std::string> testDevices_;
  };

  const std::vector<std::string>& keywords() const { return keywords_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }

 private:
  AdRequest(std::vector<std::string> k, std::vector<std::string> t)
      : keywords_(std::move(k)), testDevices_(std::move(t)) {}
  std::vector<std::string> keywords_;
  std::vector<std::string> testDevices_;
};

}  // namespace adsim::admob
