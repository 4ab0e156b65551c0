// What the simulated Audience Network's ad objects (banner view, interstitial, rewarded video)
// share: made from a placement id, registered with a scene object, loaded, then valid until
// shown or disposed. Callbacks are single slots set before loading. The SDK delivers an object's
// callbacks on the main thread only while it is registered with a scene object that still
// exists and has not been disposed; others are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace adsim {
class AdSimSystem;
}

namespace adsim::audience {

class AdObject {
 public:
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  void registerWithGameObject(engine::GameObject& owner);
  // Loaded and not yet shown or disposed.
  bool isValid() const { return loaded_ && !disposed_; }
  virtual void dispose() { disposed_ = true; }
  bool isDisposed() const { return disposed_; }
  const std::string& placementId() const { return placementId_; }

 protected:
  explicit AdObject(std::string placementId) : placementId_(std::move(placementId)) {}

  // Whether a callback may reach the game now.
  bool deliverable() const;
  // Requests a fill; `onResult` runs with the error text (empty: loaded) if still deliverable.
  // Throws SdkError when a load failure is injected.
  template <class Self>
  void startLoad(const std::shared_ptr<Self>& self, void (Self::*onResult)(const std::string&));
  // Posts a call of `slot` on `self`, made when the queue runs it if still deliverable then.
  template <class Self>
  static void post(AdSimSystem& sim, const std::weak_ptr<Self>& self,
                   std::function<void()> Self::*slot);

  std::string placementId_;
  engine::Ref<engine::GameObject> owner_;
  std::uint64_t serial_ = 0;
  bool loaded_ = false;
  bool disposed_ = false;

 private:
  void requestFill(std::function<void(const std::string&)> done);
};

}  // namespace adsim::audience

#include "kits/adsim/ad_sim_system.h"

namespace adsim::audience {

template <class Self>
void AdObject::startLoad(const std::shared_ptr<Self>& self,
                         void (Self::*onResult)(const std::string&)) {
  const std::uint64_t serial = serial_ + 1;
  requestFill([weak = std::weak_ptr<Self>(self), serial, onResult](const std::string& error) {
    auto s = weak.lock();
    if (!s || s->serial_ != serial || !s->deliverable()) return;
    if (error.empty()) s->loaded_ = true;
    ((*s).*onResult)(error);
  });
  // Only a request the network took replaces the previous one.
  serial_ = serial;
  loaded_ = false;
}

template <class Self>
void AdObject::post(AdSimSystem& sim, const std::weak_ptr<Self>& self,
                    std::function<void()> Self::*slot) {
  sim.post([self, slot] {
    auto s = self.lock();
    if (s && s->deliverable() && (*s).*slot) ((*s).*slot)();
  });
}

}  // namespace adsim::audience
