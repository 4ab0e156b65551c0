// The enemies' animation clips, made in code: walk (a looping bob and sway), idle, shoot (a
// recoil) and death (a fall backwards that stays down). They move a child of the enemy (its
// model), so the enemy's own object stays free for the AI to move and turn.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"

namespace engine {
class Animation;
}

namespace shooter {

class EnemyClips {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;

  static Clip walk(const std::string& modelPath);
  static Clip idle(const std::string& modelPath);
  static Clip shoot(const std::string& modelPath);
  static Clip death(const std::string& modelPath);
  // Adds the four clips to `animation` (names "walk", "idle", "shoot", "death"), idle current.
  static void addTo(engine::Animation& animation, const std::string& modelPath);
};

}  // namespace shooter
