/*
 * Builds each held weapon from primitive meshes under one model object, then animates that object
 * while the weapon is fired and reloaded. buildWeaponModel picks a builder by id; the builder adds
 * its parts through piece and tube and hands back a muzzle point slightly ahead of its foremost
 * part. WeaponMotion works on the result: it finds "Model" and "Magazine" by name, so those names
 * tie the two halves together. Each lateUpdate it reads the weapon's ammunition and reload
 * progress and writes whole poses, not increments, so errors can't build up in the transforms.
 */
#include "content/play/weapon_models.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/weapon.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Primitive;

// Fixed colours for the parts that look the same whatever finish the caller passes in.
constexpr glm::vec4 kBlued{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kSteel{0.32f, 0.33f, 0.36f, 1.0f};
constexpr glm::vec4 kPolymer{0.16f, 0.16f, 0.17f, 1.0f};
constexpr glm::vec4 kGlass{0.2f, 0.35f, 0.45f, 1.0f};

// One shadowless piece of a weapon. Cylinders stand along Y: `along` lays one along the barrel.
GameObject& piece(GameObject& parent, std::string name, Primitive shape, glm::vec3 size,
                  glm::vec3 at, glm::vec4 colour, glm::vec3 turn = glm::vec3(0.0f)) {
  GameObject& o = GameObject::create(std::move(name), &parent);
  // The position is in the parent's space, which for the builders below is the model's.
  o.transform().setLocalPosition(at);
  if (turn != glm::vec3(0.0f)) o.transform().setLocalEulerAngles(turn);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.mesh = shape;
  // The size goes to the renderer and not into the transform's scale, so a child hung on a piece
  // would not be stretched with it.
  r.size = size;
  r.color = colour;
  r.castShadows = false;
  return o;
}

// A tube along the weapon from z0 to z1 at height y.
GameObject& tube(GameObject& parent, std::string name, float y, float z0, float z1, float width,
                 glm::vec4 colour) {
  // A cylinder's length is its y size, so the span goes there and the quarter turn about x lays it
  // along z. From 0.17 to 0.185 gives a length of 0.015 centred on 0.1775. z0 must be the smaller
  // end, or the length turns negative.
  return piece(parent, std::move(name), Primitive::Cylinder, {width, z1 - z0, width},
               {0, y, (z0 + z1) * 0.5f}, colour, {90, 0, 0});
}

// The finish colours only the grip here.
glm::vec3 pistol(GameObject& m, glm::vec4 finish) {
  // The slide covers z -0.03 to 0.17, and the barrel starts at 0.17, so only a short stub of it
  // shows.
  piece(m, "Slide", Primitive::Box, {0.034f, 0.036f, 0.2f}, {0, 0.045f, 0.07f}, kSteel);
  piece(m, "Frame", Primitive::Box, {0.03f, 0.022f, 0.16f}, {0, 0.018f, 0.06f}, kPolymer);
  piece(m, "Grip", Primitive::Box, {0.032f, 0.11f, 0.045f}, {0, -0.04f, -0.005f}, finish,
        {-12, 0, 0});
  // Tilted by the same 12 degrees as the grip so that it lines up with it, showing just below the
  // grip's lower end. WeaponMotion finds it by this name.
  piece(m, "Magazine", Primitive::Box, {0.024f, 0.02f, 0.036f}, {0, -0.1f, -0.016f}, kBlued,
        {-12, 0, 0});
  piece(m, "TriggerGuard", Primitive::Box, {0.01f, 0.03f, 0.05f}, {0, -0.005f, 0.045f}, kPolymer);
  tube(m, "Barrel", 0.048f, 0.17f, 0.185f, 0.014f, kBlued);
  piece(m, "FrontSight", Primitive::Box, {0.006f, 0.01f, 0.008f}, {0, 0.068f, 0.16f}, kBlued);
  piece(m, "RearSight", Primitive::Box, {0.026f, 0.01f, 0.01f}, {0, 0.068f, -0.02f}, kBlued);
  return {0, 0.048f, 0.19f};
}

glm::vec3 ak47(GameObject& m, glm::vec4 wood) {
  piece(m, "Receiver", Primitive::Box, {0.05f, 0.06f, 0.26f}, {0, 0.03f, 0.06f}, kBlued);
  piece(m, "DustCover", Primitive::Box, {0.046f, 0.02f, 0.22f}, {0, 0.067f, 0.04f}, kSteel);
  piece(m, "Stock", Primitive::Box, {0.04f, 0.07f, 0.24f}, {0, 0.0f, -0.2f}, wood, {8, 0, 0});
  piece(m, "Grip", Primitive::Box, {0.034f, 0.09f, 0.04f}, {0, -0.04f, -0.02f}, wood, {-15, 0, 0});
  // The curved magazine in two bends.
  piece(m, "Magazine", Primitive::Box, {0.03f, 0.1f, 0.05f}, {0, -0.045f, 0.12f}, kBlued,
        {10, 0, 0});
  piece(m, "MagazineTip", Primitive::Box, {0.028f, 0.07f, 0.045f}, {0, -0.12f, 0.145f}, kBlued,
        {28, 0, 0});
  // Covers z 0.19 to 0.35, so the barrel, which starts at 0.19, comes into view only at its front
  // end.
  piece(m, "Handguard", Primitive::Box, {0.048f, 0.05f, 0.16f}, {0, 0.025f, 0.27f}, wood);
  tube(m, "GasTube", 0.07f, 0.2f, 0.4f, 0.02f, kBlued);
  tube(m, "Barrel", 0.035f, 0.19f, 0.56f, 0.018f, kBlued);
  piece(m, "FrontSight", Primitive::Box, {0.01f, 0.04f, 0.012f}, {0, 0.065f, 0.52f}, kBlued);
  // Centred on 0.58 and 0.04 long, it begins where the barrel ends, at 0.56. Moving one means
  // moving the other and the returned muzzle.
  piece(m, "MuzzleBrake", Primitive::Cylinder, {0.026f, 0.04f, 0.026f}, {0, 0.035f, 0.58f}, kSteel,
        {90, 0, 0});
  return {0, 0.035f, 0.61f};
}

glm::vec3 mp5(GameObject& m, glm::vec4 finish) {
  tube(m, "Receiver", 0.035f, -0.05f, 0.2f, 0.05f, kBlued);
  piece(m, "Grip", Primitive::Box, {0.032f, 0.09f, 0.04f}, {0, -0.03f, -0.01f}, finish,
        {-15, 0, 0});
  piece(m, "Magazine", Primitive::Box, {0.024f, 0.13f, 0.034f}, {0, -0.06f, 0.1f}, kBlued,
        {14, 0, 0});
  piece(m, "Handguard", Primitive::Box, {0.055f, 0.05f, 0.11f}, {0, 0.02f, 0.22f}, finish);
  tube(m, "Barrel", 0.035f, 0.27f, 0.36f, 0.018f, kBlued);
  // The folding stock: two struts and a butt plate.
  piece(m, "StockStrutL", Primitive::Box, {0.008f, 0.01f, 0.2f}, {-0.02f, 0.03f, -0.15f}, kSteel);
  // Both struts run from z -0.25 to -0.05, joining the butt plate to the back of the receiver
  // tube.
  piece(m, "StockStrutR", Primitive::Box, {0.008f, 0.01f, 0.2f}, {0.02f, 0.03f, -0.15f}, kSteel);
  piece(m, "ButtPlate", Primitive::Box, {0.05f, 0.08f, 0.015f}, {0, 0.01f, -0.25f}, kPolymer);
  // Turned about z, not x, so the drum lies across the weapon.
  piece(m, "SightDrum", Primitive::Cylinder, {0.03f, 0.02f, 0.03f}, {0, 0.075f, 0.0f}, kBlued,
        {0, 0, 90});
  piece(m, "FrontSight", Primitive::Cylinder, {0.03f, 0.015f, 0.03f}, {0, 0.07f, 0.25f}, kBlued,
        {90, 0, 0});
  return {0, 0.035f, 0.37f};
}

glm::vec3 shotgun(GameObject& m, glm::vec4 wood) {
  piece(m, "Receiver", Primitive::Box, {0.05f, 0.07f, 0.2f}, {0, 0.03f, 0.05f}, kBlued);
  piece(m, "Stock", Primitive::Box, {0.045f, 0.08f, 0.28f}, {0, -0.005f, -0.2f}, wood, {10, 0, 0});
  piece(m, "Grip", Primitive::Box, {0.036f, 0.08f, 0.045f}, {0, -0.03f, -0.04f}, wood, {-25, 0, 0});
  tube(m, "Barrel", 0.055f, 0.15f, 0.7f, 0.03f, kBlued);
  tube(m, "Magazine", 0.02f, 0.15f, 0.6f, 0.026f, kBlued);  // the tube under the barrel
  piece(m, "Pump", Primitive::Box, {0.05f, 0.045f, 0.14f}, {0, 0.02f, 0.32f}, wood);
  // The barrel's top is at 0.055 + 0.015 = 0.07; a bead of radius 0.005 centred on 0.075 rests on
  // it.
  piece(m, "Bead", Primitive::Sphere, glm::vec3(0.01f), {0, 0.075f, 0.69f}, kSteel);
  piece(m, "TriggerGuard", Primitive::Box, {0.01f, 0.03f, 0.06f}, {0, -0.015f, 0.02f}, kBlued);
  return {0, 0.055f, 0.72f};
}

glm::vec3 m416(GameObject& m, glm::vec4 finish) {
  piece(m, "Receiver", Primitive::Box, {0.05f, 0.06f, 0.24f}, {0, 0.03f, 0.06f}, finish);
  // Spans z -0.06 to 0.36 in one piece, over both receiver and handguard; the front sight stands
  // at its forward end.
  piece(m, "Rail", Primitive::Box, {0.03f, 0.012f, 0.42f}, {0, 0.067f, 0.15f}, kBlued);
  piece(m, "CarryHandle", Primitive::Box, {0.016f, 0.03f, 0.05f}, {0, 0.085f, -0.02f}, kBlued);
  piece(m, "Stock", Primitive::Box, {0.04f, 0.07f, 0.13f}, {0, 0.01f, -0.22f}, kPolymer);
  // Bridges the gap between the stock's front at -0.155 and the receiver's back at -0.06.
  tube(m, "BufferTube", 0.04f, -0.2f, -0.05f, 0.028f, kBlued);
  piece(m, "Grip", Primitive::Box, {0.032f, 0.09f, 0.04f}, {0, -0.04f, -0.01f}, kPolymer,
        {-18, 0, 0});
  piece(m, "Magazine", Primitive::Box, {0.026f, 0.13f, 0.05f}, {0, -0.06f, 0.1f}, kBlued,
        {6, 0, 0});
  piece(m, "Handguard", Primitive::Box, {0.052f, 0.056f, 0.2f}, {0, 0.03f, 0.28f}, finish);
  piece(m, "ForeGrip", Primitive::Box, {0.026f, 0.07f, 0.03f}, {0, -0.03f, 0.3f}, kPolymer);
  tube(m, "Barrel", 0.03f, 0.38f, 0.54f, 0.016f, kBlued);
  piece(m, "FlashHider", Primitive::Cylinder, {0.022f, 0.04f, 0.022f}, {0, 0.03f, 0.56f}, kBlued,
        {90, 0, 0});
  piece(m, "FrontSight", Primitive::Box, {0.01f, 0.035f, 0.012f}, {0, 0.09f, 0.36f}, kBlued);
  return {0, 0.03f, 0.59f};
}

glm::vec3 sniper(GameObject& m, glm::vec4 finish) {
  piece(m, "Stock", Primitive::Box, {0.05f, 0.09f, 0.36f}, {0, 0.0f, -0.12f}, finish, {4, 0, 0});
  piece(m, "CheekRest", Primitive::Box, {0.04f, 0.03f, 0.14f}, {0, 0.055f, -0.2f}, finish);
  piece(m, "Forend", Primitive::Box, {0.05f, 0.05f, 0.32f}, {0, 0.01f, 0.22f}, finish);
  piece(m, "Receiver", Primitive::Box, {0.04f, 0.045f, 0.18f}, {0, 0.05f, 0.04f}, kBlued);
  // Lies across the weapon from x 0.01 to 0.07, where the knob caps it.
  piece(m, "Bolt", Primitive::Cylinder, {0.012f, 0.06f, 0.012f}, {0.04f, 0.05f, -0.02f}, kSteel,
        {0, 0, 90});
  piece(m, "BoltKnob", Primitive::Sphere, glm::vec3(0.022f), {0.07f, 0.05f, -0.02f}, kSteel);
  piece(m, "Magazine", Primitive::Box, {0.03f, 0.06f, 0.07f}, {0, -0.04f, 0.06f}, kBlued);
  tube(m, "Barrel", 0.05f, 0.13f, 0.82f, 0.02f, kBlued);
  // The scope: tube, the two bells and the glass.
  tube(m, "Scope", 0.12f, -0.06f, 0.22f, 0.032f, kBlued);
  piece(m, "ScopeBellFront", Primitive::Cylinder, {0.048f, 0.06f, 0.048f}, {0, 0.12f, 0.24f},
        kBlued, {90, 0, 0});
  piece(m, "ScopeBellRear", Primitive::Cylinder, {0.042f, 0.04f, 0.042f}, {0, 0.12f, -0.08f},
        kBlued, {90, 0, 0});
  // The front bell ends at z 0.27 and this thin disc fills 0.270 to 0.274, so the glass isn't
  // buried inside the bell.
  piece(m, "ScopeGlass", Primitive::Cylinder, {0.04f, 0.004f, 0.04f}, {0, 0.12f, 0.272f}, kGlass,
        {90, 0, 0});
  // Reaches from y 0.065 to 0.115, overlapping the receiver below and the scope tube above so that
  // no gap shows.
  piece(m, "ScopeMountFront", Primitive::Box, {0.02f, 0.05f, 0.02f}, {0, 0.09f, 0.12f}, kBlued);
  piece(m, "ScopeMountRear", Primitive::Box, {0.02f, 0.05f, 0.02f}, {0, 0.09f, -0.01f}, kBlued);
  piece(m, "MuzzleBrake", Primitive::Box, {0.03f, 0.03f, 0.05f}, {0, 0.05f, 0.84f}, kSteel);
  return {0, 0.05f, 0.87f};
}

}  // namespace

// Adds parts without removing earlier ones, so a model should be empty when it is passed in.
glm::vec3 buildWeaponModel(GameObject& model, game::WeaponId id, glm::vec4 finish) {
  switch (id) {
    case game::WeaponId::Pistol:
      return pistol(model, finish);
    case game::WeaponId::Ak47:
      return ak47(model, finish);
    case game::WeaponId::Mp5:
      return mp5(model, finish);
    case game::WeaponId::ShotGun:
      return shotgun(model, finish);
    case game::WeaponId::M416:
      return m416(model, finish);
    case game::WeaponId::Sniper:
      return sniper(model, finish);
  }
  // Reached only by an id outside the cases above, which then gets the pistol.
  return pistol(model, finish);
}

// The model must already be built when this runs, because the children are looked up here once. A
// part that isn't found is left out of the motion.
void WeaponMotion::start() {
  weapon_ = getComponent<shooter::Weapon>();
  model_ = gameObject().child("Model");
  if (GameObject* m = model_.get()) magazine_ = m->child("Magazine");
  if (GameObject* mag = magazine_.get()) magazineRest_ = mag->transform().localPosition();
  // Starting from the real count lets a round fired before the first lateUpdate register as a
  // shot.
  if (const shooter::Weapon* w = weapon_.get()) lastAmmo_ = w->ammoInMagazine;
}

void WeaponMotion::lateUpdate() {
  const shooter::Weapon* w = weapon_.get();
  GameObject* model = model_.get();
  if (!w || !model) return;
  const float dt = engine::Time::deltaTime();
  // A round gone from the magazine is a shot (a reload only ever adds rounds).
  if (w->ammoInMagazine < lastAmmo_) kick_ = 1.0f;
  // Updated every frame so that one shot gives one kick. Several rounds gone in a frame still set
  // the kick to 1 and don't add up.
  lastAmmo_ = w->ammoInMagazine;
  // Exponential decay settles at the same speed at any frame rate: with a rate of 16, about a
  // fifth of the kick is left after 0.1 seconds.
  kick_ *= std::exp(-settleRate * dt);
  // The decay alone only approaches zero, so a tiny remainder is cut off.
  if (kick_ < 1e-3f) kick_ = 0.0f;

  // The reload: down and rolled over towards the off hand, the magazine out and back in.
  const float p = w->reloadProgress();
  // Half a sine wave: 0 at both ends of the reload and 1 at its middle, so the weapon leaves and
  // regains its pose without a jump.
  const float dip = w->reloading() ? std::sin(std::numbers::pi_v<float> * p) : 0.0f;
  // Written from zero, so the model's rest pose is its parent's origin; an offset set elsewhere
  // would be overwritten.
  model->transform().setLocalPosition({-0.03f * dip, -0.07f * dip, -kickBack * kick_});
  // A negative x angle lifts the muzzle, so the kick raises it while the reload lowers it.
  model->transform().setLocalEulerAngles({-kickPitch * kick_ + 22.0f * dip, 0, 28.0f * dip});
  if (GameObject* mag = magazine_.get()) {
    // 0 in place .. 1 fully out: out over the first third, back over the third after the half.
    float out = 0.0f;
    if (w->reloading()) {
      // Out from p 0.1 to 0.35, held until 0.5, back by 0.8. At p 0.225 and again at 0.65 it is
      // halfway.
      if (p < 0.35f)
        out = std::clamp((p - 0.1f) / 0.25f, 0.0f, 1.0f);
      else if (p < 0.5f)
        out = 1.0f;
      else
        out = std::clamp(1.0f - (p - 0.5f) / 0.3f, 0.0f, 1.0f);
    }
    // The offset is in the model's space, so the magazine drops along the tilted weapon, by 0.25
    // at most.
    mag->transform().setLocalPosition(magazineRest_ + glm::vec3(0.0f, -0.25f * out, 0.0f));
    // Hidden while fully out, so the old one seems to be gone and a new one comes in.
    mag->setActive(out < 0.99f);
  }
}

}  // namespace content
