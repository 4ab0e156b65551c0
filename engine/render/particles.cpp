// The particle and bullet-mark pools, and the recipes of the game's effects.
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Fills two fixed ring buffers, one of particles and one of bullet marks, that the renderer reads.
// Each effect fills in a template particle and passes it to burst, which thins and scatters
// copies, or straight to emit, which stamps the birth time and stores it. Since motion follows
// from age, a particle is not touched again until its slot is reused or the pools are cleared. All
// effects share the write positions, the thinning counter and one random sequence.
Particles& Particles::instance() {
  static Particles p;
  return p;
}

// A xorshift generator: zero would repeat for ever, so `seed_` must start non-zero, and the steps
// then keep it so. The low 24 bits fit a float exactly, giving 0..1 with both ends included.
float Particles::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ & 0xffffffu) / 16777215.0f;
}

// `cone` is not an angle but the size of a random offset added to `around`, so the length of
// `around` matters too: a short one with a cone of 1 scatters nearly all round. If the two cancel
// out, the direction falls back to straight up.
glm::vec3 Particles::randomDirection(glm::vec3 around, float cone) {
  const glm::vec3 r{random() * 2.0f - 1.0f, random() * 2.0f - 1.0f, random() * 2.0f - 1.0f};
  const glm::vec3 d = around + r * cone;
  const float len = glm::length(d);
  return len > 1e-4f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

// The write position moves on without looking for a free slot, so a full pool loses its earliest
// emit even if that particle is still alive. Any `born` set by the caller is overwritten.
void Particles::emit(const Particle& p) {
  Particle& slot = particles_[static_cast<std::size_t>(next_)];
  next_ = (next_ + 1) % kCapacity;
  slot = p;
  Engine* engine = Engine::currentOrNull();
  slot.born = engine ? engine->time().time : 0.0;
  ++emitted_;
}

void Particles::burst(Particle p, int count, float speed, glm::vec3 direction, float cone) {
  const float baseSize = p.size, baseLife = p.life;
  for (int i = 0; i < count; ++i) {
    // Low detail keeps `keep_` of every four.
    thin_ = (thin_ + 1) % 4;
    // The counter carries over between bursts, so the share holds across small ones too: with
    // `keep_` at 2 it runs 1, 2, 3, 0 and the 1 and 0 are made. A burst of one is never dropped,
    // but a burst of two or three can vanish at low detail.
    if (thin_ >= keep_ && count > 1) continue;
    p.velocity = randomDirection(direction, cone) * speed * (0.4f + 0.6f * random());
    p.size = baseSize * (0.7f + 0.6f * random());
    p.life = baseLife * (0.7f + 0.6f * random());
    emit(p);
  }
}

void Particles::muzzleFlash(glm::vec3 at, glm::vec3 forward) {
  Particle p;
  p.position = at;
  p.colour = {1.0f, 0.75f, 0.35f, 1.0f};
  p.additive = true;
  p.life = 0.05f;
  p.size = 0.35f;
  p.growTo = 1.6f;
  emit(p);
  // The same template goes on to the sparks, keeping the position, additive blending and growth
  // set above.
  p.colour = {1.0f, 0.55f, 0.2f, 0.8f};
  p.size = 0.12f;
  p.life = 0.06f;
  p.stretch = 0.35f;
  burst(p, 4, 6.0f, forward, 0.35f);
}

void Particles::tracer(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  // Also keeps the division by `len` below away from zero.
  if (len < 0.5f) return;
  constexpr float kSpeed = 220.0f;
  Particle p;
  p.position = from;
  p.velocity = d / len * kSpeed;
  // Ends the flight 1.5 m, one streak length, short of the target: a shot of 23.5 m flies 22 m in
  // 0.1 s. Shots of 1.5 m or less get no tracer.
  p.life = std::max(len - 1.5f, 0.0f) / kSpeed;
  if (p.life <= 0.0f) return;
  p.colour = {1.0f, 0.85f, 0.55f, 0.9f};
  p.additive = true;
  p.size = 0.03f;
  p.stretch = 1.5f;
  emit(p);
}

void Particles::impact(glm::vec3 at, glm::vec3 normal, Material surface) {
  Particle dust;
  // Starting slightly off the surface keeps the sprite from being born inside the wall.
  dust.position = at + normal * 0.03f;
  dust.life = 0.7f;
  dust.size = 0.18f;
  dust.growTo = 3.0f;
  dust.gravity = -0.3f;  // dust rises a little as it spreads
  glm::vec4 tone{0.55f, 0.53f, 0.50f, 0.55f};
  bool sparks = false;
  switch (surface) {
    case Material::Metal:
      sparks = true;
      tone = {0.45f, 0.45f, 0.45f, 0.35f};
      break;
    case Material::Brick:
      tone = {0.55f, 0.34f, 0.26f, 0.6f};
      break;
    case Material::Crate:
      tone = {0.50f, 0.38f, 0.24f, 0.55f};
      break;
    case Material::Sand:
      tone = {0.76f, 0.66f, 0.48f, 0.65f};
      break;
    case Material::Snow:
      tone = {0.92f, 0.94f, 0.97f, 0.7f};
      break;
    case Material::Grass:
      tone = {0.40f, 0.36f, 0.24f, 0.55f};
      break;
    case Material::Water:
      tone = {0.75f, 0.85f, 0.92f, 0.6f};
      break;
    default:
      sparks = true;
      break;  // concrete, plaster, stone
  }
  dust.colour = tone;
  burst(dust, 4, 0.8f, normal, 0.8f);
  if (sparks) {
    Particle s;
    s.position = at + normal * 0.02f;
    s.colour = {1.0f, 0.8f, 0.4f, 1.0f};
    s.additive = true;
    s.life = 0.25f;
    s.size = 0.025f;
    s.stretch = 0.12f;
    s.gravity = 9.0f;
    burst(s, 6, 6.0f, normal, 0.9f);
  }
  Particle chip;
  chip.position = at + normal * 0.02f;
  // Chips take the dust's tone, darker and fully opaque, so they match the surface struck.
  chip.colour = glm::vec4(glm::vec3(tone) * 0.6f, 1.0f);
  chip.soft = false;
  chip.life = 0.6f;
  chip.size = 0.035f;
  chip.gravity = 9.8f;
  burst(chip, 4, 3.0f, normal, 0.9f);
  mark(at, normal, 0.09f);
}

void Particles::hitPuff(glm::vec3 at, glm::vec3 normal) {
  Particle p;
  p.position = at;
  p.colour = {0.55f, 0.06f, 0.05f, 0.75f};
  p.life = 0.35f;
  p.size = 0.15f;
  p.growTo = 2.5f;
  p.gravity = 2.0f;
  burst(p, 6, 1.5f, normal, 0.9f);
}

// burst varies each life by 0.7 to 1.3, so with `seconds` at 10 the puffs fade out between 7 and
// 13 seconds.
void Particles::smoke(glm::vec3 at, float radius, float seconds) {
  Particle p;
  p.position = at;
  p.colour = {0.52f, 0.52f, 0.52f, 0.45f};
  p.life = seconds;
  p.size = radius * 0.7f;
  p.growTo = 2.2f;
  p.gravity = -0.25f;
  burst(p, 12, radius * 0.35f, {0.0f, 0.6f, 0.0f}, 1.0f);
}

void Particles::explosion(glm::vec3 at, float radius) {
  Particle fire;
  fire.position = at + glm::vec3(0.0f, 0.3f, 0.0f);
  fire.colour = {1.0f, 0.55f, 0.15f, 1.0f};
  fire.additive = true;
  fire.life = 0.55f;
  fire.size = radius * 0.45f;
  fire.growTo = 1.8f;
  fire.gravity = -1.5f;
  burst(fire, 14, radius * 1.2f, {0.0f, 0.4f, 0.0f}, 1.0f);
  Particle core = fire;
  core.colour = {1.0f, 0.9f, 0.6f, 1.0f};
  core.size = radius * 0.9f;
  core.life = 0.18f;
  core.growTo = 1.4f;
  // Emitted directly, so the central flash appears at every detail level. At full detail one
  // explosion takes 59 of the 1536 slots.
  emit(core);
  Particle sparks;
  sparks.position = fire.position;
  sparks.colour = {1.0f, 0.75f, 0.35f, 1.0f};
  sparks.additive = true;
  sparks.life = 0.8f;
  sparks.size = 0.05f;
  sparks.stretch = 0.4f;
  sparks.gravity = 9.8f;
  burst(sparks, 16, radius * 3.0f, {0.0f, 0.7f, 0.0f}, 1.0f);
  Particle debris;
  debris.position = fire.position;
  debris.colour = {0.18f, 0.15f, 0.12f, 1.0f};
  debris.soft = false;
  debris.life = 1.3f;
  debris.size = 0.12f;
  debris.gravity = 9.8f;
  burst(debris, 16, radius * 2.2f, {0.0f, 1.0f, 0.0f}, 0.9f);
  Particle black;
  black.position = at + glm::vec3(0.0f, 0.6f, 0.0f);
  black.colour = {0.2f, 0.19f, 0.18f, 0.5f};
  black.life = 2.4f;
  black.size = radius * 0.5f;
  black.growTo = 2.5f;
  black.gravity = -0.6f;
  burst(black, 12, radius * 0.5f, {0.0f, 0.8f, 0.0f}, 1.0f);
}

// Marks have no lifetime: one stays until 64 newer marks reach its slot or the pools are cleared.
// A normal of near-zero length leaves none.
void Particles::mark(glm::vec3 at, glm::vec3 normal, float size) {
  const float len = glm::length(normal);
  if (len < 1e-4f) return;
  BulletMark& m = marks_[static_cast<std::size_t>(nextMark_)];
  nextMark_ = (nextMark_ + 1) % kMarkCapacity;
  m.normal = normal / len;
  // Lifted 1 cm off the wall so that the two surfaces do not fight for the same depth.
  m.position = at + m.normal * 0.01f;
  m.size = size * (0.8f + 0.4f * random());
  m.shade = 0.12f + 0.1f * random();
}

Material Particles::surfaceAt(const GameObject& hit, glm::vec3 point) {
  // The object's own mesh decides alone, whatever its shape and wherever the point lies; children
  // are tried only without one.
  if (const auto* r = hit.getComponent<MeshRenderer>()) return materialOf(r->texture);
  for (const GameObject* child : hit.children()) {
    const auto* r = child->getComponent<MeshRenderer>();
    if (!r || r->mesh != Primitive::Box) continue;
    // Maps the unit box to the child's place in the world. Scaling is applied first, so the offset
    // is not multiplied by the size.
    const glm::mat4 model =
        glm::scale(glm::translate(child->transform().localToWorldMatrix(), r->offset), r->size);
    const glm::vec3 local{glm::inverse(model) * glm::vec4(point, 1.0f)};
    // The box reaches 0.5 from its centre; the extra 0.02 accepts hits that rounding puts just
    // outside. It grows with the box: 4 mm on a side of 0.2 m, 20 cm on one of 10 m. The first
    // matching child wins.
    if (glm::all(glm::lessThanEqual(glm::abs(local), glm::vec3(0.52f))))
      return materialOf(r->texture);
  }
  return Material::None;
}

// The default life and size of zero mark slots as free. The detail level, random sequence and emit
// total carry on.
void Particles::clear() {
  particles_.fill(Particle{});
  marks_.fill(BulletMark{});
  next_ = nextMark_ = 0;
}

int Particles::liveCount(double now) const {
  int n = 0;
  // The last test leaves out particles stamped later than `now`, as after the clock has gone back.
  for (const Particle& p : particles_)
    if (p.life > 0.0f && now - p.born < p.life && now >= p.born) ++n;
  return n;
}

}  // namespace engine
