#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animation::addClip(ClipPtr clip) {
  if (!clip) return;
  for (auto& c : clips_) {
    if (c->name() == clip->name()) {
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

Animation::ClipPtr Animation::getClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c;
  return nullptr;
}

void Animation::setClip(ClipPtr clip) {
  if (clip) addClip(clip);
  clip_ = std::move(clip);
}

bool Animation::play() {
  if (!clip_) return false;
  if (playing_ == clip_) return true;  // already playing: keep going, no rewind
  playing_ = clip_;
  time_ = 0.0f;
  fadeSeconds_ = fadeTime_ = fadeShare_ = 0.0f;
  playFrame_ = Time::frameCount();
  return true;
}

bool Animation::play(std::string_view name) {
  ClipPtr c = getClip(name);
  if (!c) {
    Log::warning("ANIM: [" + gameObject().name() + "] no clip named \"" + std::string(name) + "\"");
    return false;
  }
  clip_ = std::move(c);
  return play();
}

bool Animation::crossFade(std::string_view name, float seconds) {
  if (isPlaying(name)) return true;
  if (!play(name)) return false;
  fadeSeconds_ = std::max(seconds, 0.0f);
  fadeTime_ = fadeShare_ = 0.0f;
  return true;
}

void Animation::stop() {
  playing_.reset();
  time_ = 0.0f;
}

bool Animation::isPlaying(std::string_view name) const {
  return playing_ && playing_->name() == name;
}

void Animation::start() {
  if (playAutomatically_ && clip_ && !playing_) play();
}

WrapMode Animation::effectiveMode() const {
  WrapMode m = wrapMode_ != WrapMode::Default ? wrapMode_ : playing_->wrapMode();
  return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::lateUpdate() {
  if (!playing_) return;
  if (Time::frameCount() != playFrame_) {
    time_ += Time::deltaTime();
    fadeTime_ += Time::deltaTime();
  }
  // Over a cross-fade the clip's share of the pose rises linearly to 1. Each frame moves the pose
  // on screen the part of the remaining way that keeps that share: a blend of the pose the fade
  // began from and the clip's, without keeping a copy of the first.
  float weight = 1.0f;
  if (fadeSeconds_ > 0.0f) {
    const float share = std::clamp((fadeTime_ + Time::deltaTime()) / fadeSeconds_, 0.0f, 1.0f);
    weight = share >= 1.0f ? 1.0f : (share - fadeShare_) / (1.0f - fadeShare_);
    fadeShare_ = share;
    if (share >= 1.0f) fadeSeconds_ = 0.0f;
  }
  // Keep the clip alive through the sample even if a callee swaps clips.
  const ClipPtr clip = playing_;
  const float length = clip->length();
  float at = time_;
  switch (effectiveMode()) {
    case WrapMode::Default:
    case WrapMode::Once:
      if (time_ >= length) {
        clip->sample(gameObject(), length, weight);
        stop();
        return;
      }
      break;
    case WrapMode::Loop:
      time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
      at = time_;
      break;
    case WrapMode::PingPong:
      if (length > 0.0f) {
        time_ = std::fmod(time_, 2.0f * length);
        at = time_ <= length ? time_ : 2.0f * length - time_;
      } else {
        time_ = at = 0.0f;
      }
      break;
    case WrapMode::ClampForever:
      time_ = std::min(time_, length);
      at = time_;
      break;
  }
  clip->sample(gameObject(), at, weight);
}

}  // namespace engine
