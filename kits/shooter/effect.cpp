#include "kits/shooter/effect.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace shooter {

namespace {

template <class F>
void forEachMesh(engine::GameObject& root, F&& f) {
  if (auto* m = root.getComponent<engine::MeshRenderer>()) f(*m);
  for (engine::GameObject* child : root.children()) forEachMesh(*child, f);
}

}  // namespace

void Effect::play(glm::vec3 position) {
  transform().setPosition(position);
  if (gameObject().activeSelf()) {
    startedAt_ = engine::Time::timeAsDouble();
    apply(0.0f);
  } else {
    gameObject().setActive(true);  // onEnable restarts it
  }
}

float Effect::age() const {
  return static_cast<float>(engine::Time::timeAsDouble() - startedAt_);
}

void Effect::onEnable() {
  if (!baseKnown_) {
    baseKnown_ = true;
    baseScale_ = transform().localScale();
    forEachMesh(gameObject(), [&](engine::MeshRenderer& m) { baseColours_.push_back(m.color); });
  }
  startedAt_ = engine::Time::timeAsDouble();
  apply(0.0f);
}

void Effect::update() {
  const float t = seconds > 0.0f ? age() / seconds : 1.0f;
  if (t < 1.0f) {
    apply(t);
    return;
  }
  if (destroyWhenDone) {
    // A copy whose sound (a blast's bang) outlasts the sight stays, unseen, until it has been
    // heard out: leaving the scene would cut the sound off.
    if (const auto* source = getComponent<engine::AudioSource>(); source && source->isPlaying()) {
      if (!hidden_) {
        hidden_ = true;
        forEachMesh(gameObject(), [](engine::MeshRenderer& m) { m.setEnabled(false); });
      }
      return;
    }
    engine::destroy(gameObject());
  } else {
    apply(0.0f);  // a reused effect comes back as it started
    gameObject().setActive(false);
  }
}

void Effect::apply(float t) {
  transform().setLocalScale(baseScale_ * (1.0f + (growTo - 1.0f) * t));
  if (!fade) return;
  std::size_t i = 0;
  forEachMesh(gameObject(), [&](engine::MeshRenderer& m) {
    if (i >= baseColours_.size()) return;
    glm::vec4 c = baseColours_[i++];
    c.a *= 1.0f - t;
    m.color = c;
  });
}

}  // namespace shooter
