#include "kits/shooter/damage.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/player_body.h"

namespace shooter {

namespace {

// Blasts are judged from a little above the ground they go off on, so the floor under the
// centre does not shield what stands on it.
constexpr float kBlastLift = 0.4f;
// What a blast aims at on a receiver: its chest rather than its feet.
constexpr float kBlastTargetHeight = 1.0f;

}  // namespace

engine::GameObject* Damage::receiverOf(engine::GameObject& target) {
  for (engine::GameObject* g = &target; g; g = g->parent())
    if (g->getComponent<EnemyHealth>() || g->getComponent<PlayerBody>()) return g;
  return nullptr;
}

DamageResult Damage::applyReport(engine::GameObject& target, float amount,
                                 std::optional<glm::vec3> from) {
  DamageResult r;
  engine::GameObject* g = receiverOf(target);
  if (!g) return r;
  r.applied = true;
  r.receiver = g;
  if (auto* e = g->getComponent<EnemyHealth>()) {
    const bool wasAlive = !e->isDead();
    e->applyDamage(amount);
    r.killed = wasAlive && e->isDead();
  } else if (auto* p = g->getComponent<PlayerBody>()) {
    const bool wasAlive = !p->isDead();
    if (from)
      p->applyDamageFrom(amount, *from);
    else
      p->applyDamage(amount);
    r.killed = wasAlive && p->isDead();
  }
  return r;
}

bool Damage::apply(engine::GameObject& target, float amount, std::optional<glm::vec3> from) {
  return applyReport(target, amount, from).applied;
}

int Damage::applyInRadius(glm::vec3 centre, float radius, float amount,
                          std::vector<engine::Collider*>& scratch, std::uint32_t layerMask) {
  if (!(radius > 0.0f)) return 0;
  engine::Physics::overlapSphere(centre, radius, scratch, true, layerMask);
  // Receivers first, each once, so damage dealt (and deaths raised) cannot change the list.
  std::vector<engine::Ref<engine::GameObject>> receivers;
  for (engine::Collider* c : scratch) {
    engine::GameObject* g = receiverOf(c->gameObject());
    if (!g) continue;
    const engine::Ref<engine::GameObject> ref(g);
    if (std::find_if(receivers.begin(), receivers.end(),
                     [&](const auto& r) { return r.get() == g; }) == receivers.end())
      receivers.push_back(ref);
  }
  const glm::vec3 from = centre + glm::vec3(0.0f, kBlastLift, 0.0f);
  int hurt = 0;
  for (const auto& ref : receivers) {
    engine::GameObject* g = ref.get();
    if (!g) continue;
    const glm::vec3 aimAt = g->transform().position() + glm::vec3(0.0f, kBlastTargetHeight, 0.0f);
    const glm::vec3 to = aimAt - from;
    const float distance = glm::length(to);
    if (distance > 0.01f) {
      engine::RaycastHit hit;
      // Shielded when the first thing on the way belongs to something else.
      if (engine::Physics::raycast(from, to, distance, hit, true, layerMask) && hit.gameObject &&
          receiverOf(*hit.gameObject) != g)
        continue;
    }
    const float flat = glm::length(glm::vec2(aimAt.x - centre.x, aimAt.z - centre.z));
    const float falloff = 1.0f - 0.5f * std::clamp(flat / radius, 0.0f, 1.0f);
    if (applyReport(*g, amount * falloff, centre).applied) ++hurt;
  }
  return hurt;
}

}  // namespace shooter
