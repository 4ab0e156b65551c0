// Short-lived sights drawn by the 3D pass: muzzle flashes, tracers, sparks, dust, puffs, smoke,
// fire and debris, and bullet marks left on walls. Everything lives in fixed pools made once: an
// emit takes the oldest slot when the pool is full, so nothing is allocated per frame or per shot
// and a busy fight costs a bounded amount. A particle flies on from its start (velocity, gravity,
// growth and fading are functions of its age), so there is no per-frame update; the renderer
// draws the live ones, at most its frame budget. Headless runs keep the pools too (tests see the
// same emits) and draw nothing.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/materials.h"

namespace engine {

class GameObject;

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 colour{1.0f};
  double born = -1e9;
  float life = 0.0f;      // seconds; 0: a free slot
  float size = 0.1f;      // side of the quad at birth, metres
  float growTo = 1.0f;    // size factor at the end of its life
  float gravity = 0.0f;   // metres per second², downwards
  float stretch = 0.0f;   // > 0: a streak this long along the velocity (tracers, sparks)
  bool additive = false;  // light (fire, flashes, sparks) rather than matter (smoke, dust)
  bool soft = true;       // a round, soft-edged sprite; false: a hard chip (debris)
};

struct BulletMark {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 0.0f;  // 0: a free slot
  float shade = 0.2f;
};

class Particles {
 public:
  static constexpr int kCapacity = 1536;
  static constexpr int kMarkCapacity = 64;

  // The one set of pools the game emits into.
  static Particles& instance();

  // Thins emits for a low graphics quality: `keep` of every 4 particles of a burst are made.
  void setDetail(int keep) { keep_ = keep < 1 ? 1 : (keep > 4 ? 4 : keep); }
  int detail() const { return keep_; }

  void emit(const Particle& p);
  // A burst of `count` particles (thinned by the detail level) from one template, scattered.
  void burst(Particle p, int count, float speed, glm::vec3 direction, float cone);

  // The sights of the game's events.
  void muzzleFlash(glm::vec3 at, glm::vec3 forward);
  void tracer(glm::vec3 from, glm::vec3 to);
  // A bullet striking a surface: sparks on hard ones, dust or chips by material, and a mark.
  void impact(glm::vec3 at, glm::vec3 normal, Material surface);
  // A bullet striking a body.
  void hitPuff(glm::vec3 at, glm::vec3 normal);
  void smoke(glm::vec3 at, float radius, float seconds);
  void explosion(glm::vec3 at, float radius);
  void mark(glm::vec3 at, glm::vec3 normal, float size);

  // What a shot at `point` on `hit` struck: the material of its own mesh, or of the child mesh
  // whose box holds the point (a level's walls are children of one static body).
  static Material surfaceAt(const GameObject& hit, glm::vec3 point);

  // Forgets everything (a new scene).
  void clear();

  const std::array<Particle, kCapacity>& particles() const { return particles_; }
  const std::array<BulletMark, kMarkCapacity>& marks() const { return marks_; }
  // Emits made so far (tests and benchmarks read it).
  std::uint64_t emitted() const { return emitted_; }
  int liveCount(double now) const;

 private:
  std::array<Particle, kCapacity> particles_{};
  std::array<BulletMark, kMarkCapacity> marks_{};
  int next_ = 0, nextMark_ = 0;
  int keep_ = 4;
  int thin_ = 0;
  std::uint32_t seed_ = 0x1234567u;
  std::uint64_t emitted_ = 0;
  float random();  // 0..1, its own sequence: effects never disturb the game's random numbers
  glm::vec3 randomDirection(glm::vec3 around, float cone);
};

}  // namespace engine
