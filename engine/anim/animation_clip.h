// A key-framed clip for the legacy animation player: curves that move the local position, rotation
// or scale of the animated object or of a child named by path, sampled with linear interpolation.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// How a clip behaves past its end.
enum class WrapMode {
  Default,       // on an Animation: use the clip's own mode; on a clip: Once
  Once,          // play to the end, leave the last pose, stop
  Loop,          // start over from the beginning
  PingPong,      // run back and forth between the ends
  ClampForever,  // hold the last pose and keep playing
};

class AnimationClip {
 public:
  enum class Property { Position, Rotation, Scale };

  struct Key {
    float time = 0.0f;
    // Position and scale in local units; rotation as Euler degrees (Z, X, Y order, as Transform),
    // interpolated per angle so a key of 360 spins a full turn instead of standing still.
    glm::vec3 value{0.0f};
  };

  struct Curve {
    std::string path;  // child of the animated object ("arm/hand"); empty: the object itself
    Property property = Property::Position;
    std::vector<Key> keys;  // kept sorted by time
  };

  AnimationClip() = default;
  explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Default)
      : name_(std::move(name)), wrapMode_(wrapMode) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

  // The clip ends at its last key unless a longer length is set.
  float length() const { return length_ > lastKeyTime_ ? length_ : lastKeyTime_; }
  void setLength(float seconds) { length_ = seconds; }

  // Adds a curve; its keys are sorted by time. Returns *this so a clip reads as one expression.
  AnimationClip& addCurve(std::string path, Property property, std::vector<Key> keys);
  const std::vector<Curve>& curves() const { return curves_; }

  // Value of one curve at `time` (clamped to its first and last keys).
  static glm::vec3 evaluate(const Curve& curve, float time);
  // Applies every curve at `time` (seconds into the clip) to `root` and its children. Curves whose
  // path names no child are skipped.
  void sample(GameObject& root, float time) const;
  // As sample(), but moves each target only `weight` (0..1) of the way from its present pose to
  // the clip's: a cross-fade that raises the weight over a few frames blends one clip into the
  // next. Rotations are blended as rotations, so a turn never takes the long way round.
  void sample(GameObject& root, float time, float weight) const;

 private:
  std::string name_;
  WrapMode wrapMode_ = WrapMode::Default;
  float length_ = 0.0f;
  float lastKeyTime_ = 0.0f;
  std::vector<Curve> curves_;
};

}  // namespace engine
