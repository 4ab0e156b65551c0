/*
 * Builds each clip as position and rotation curves on the child at modelPath, then registers all
 * four with an Animation. The clip names match the defaults of EnemyAI's clip fields and
 * EnemyHealth's deathClip, so a rename here must be made there too.
 */
#include "kits/shooter/enemy_clips.h"

#include "engine/anim/animation.h"

namespace shooter {

namespace {
using P = engine::AnimationClip::Property;
}

EnemyClips::Clip EnemyClips::walk(const std::string& modelPath) {
  auto c = std::make_shared<engine::AnimationClip>("walk", engine::WrapMode::Loop);
  // Two rises to one sway each way: the peaks at 0.25 and 0.75 meet the tilts of 4 and -4. First
  // and last keys are equal, so the loop has no jump.
  c->addCurve(modelPath, P::Position,
              {{0.0f, {0, 0, 0}},
               {0.25f, {0, 0.08f, 0}},
               {0.5f, {0, 0, 0}},
               {0.75f, {0, 0.08f, 0}},
               {1.0f, {0, 0, 0}}});
  c->addCurve(modelPath, P::Rotation,
              {{0.0f, {0, 0, 0}},
               {0.25f, {0, 0, 4}},
               {0.5f, {0, 0, 0}},
               {0.75f, {0, 0, -4}},
               {1.0f, {0, 0, 0}}});
  return c;
}

EnemyClips::Clip EnemyClips::idle(const std::string& modelPath) {
  auto c = std::make_shared<engine::AnimationClip>("idle", engine::WrapMode::Loop);
  c->addCurve(modelPath, P::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
  c->addCurve(modelPath, P::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
  return c;
}

EnemyClips::Clip EnemyClips::shoot(const std::string& modelPath) {
  auto c = std::make_shared<engine::AnimationClip>("shoot", engine::WrapMode::Once);
  c->addCurve(modelPath, P::Position, {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 0}}});
  // The kick is full at the first key, so it shows at once.
  c->addCurve(modelPath, P::Rotation, {{0.0f, {-7, 0, 0}}, {0.25f, {0, 0, 0}}});
  return c;
}

EnemyClips::Clip EnemyClips::death(const std::string& modelPath) {
  auto c = std::make_shared<engine::AnimationClip>("death", engine::WrapMode::Once);
  c->addCurve(modelPath, P::Position, {{0.0f, {0, 0, 0}}, {0.7f, {0, 0.15f, -0.2f}}});
  // Ends tilted at 0.7 s, well within EnemyAI's default corpseSeconds of 3.
  c->addCurve(modelPath, P::Rotation,
              {{0.0f, {0, 0, 0}}, {0.2f, {-10, 0, 5}}, {0.7f, {-88, 0, 10}}});
  return c;
}

void EnemyClips::addTo(engine::Animation& animation, const std::string& modelPath) {
  animation.addClip(walk(modelPath));
  animation.addClip(shoot(modelPath));
  animation.addClip(death(modelPath));
  animation.setClip(idle(modelPath));
}

}  // namespace shooter
