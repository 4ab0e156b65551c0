// One walkable surface of a square cell (a floor, a stair step, a ramp, a gallery's deck) and the
// rule that says whether a character can walk from one cell's surface onto its neighbour's. The
// walk grid, the level checker and the bot all decide with this one rule, so what the checker
// passes the enemies and the bot can walk. Header only: the level parser's fuzz target builds
// without the kit.
#pragma once

#include <array>
#include <cmath>

namespace shooter {

// Highest rise (or drop) between two neighbouring surfaces that is still a walk: a stair step.
// Anything higher is a ledge: the enemies do not walk off it and nobody walks up it.
inline constexpr float kMaxStepRise = 0.5f;

struct WalkSurface {
  // World heights of the four corners: 0 south-west (smallest x and z), 1 south-east,
  // 2 north-east, 3 north-west. A flat floor has four equal corners, a ramp two low and two high.
  std::array<float, 4> corner{};

  static constexpr WalkSurface flat(float y) { return {{y, y, y, y}}; }

  // Height at (u, v) across the cell, each 0..1 from its south-west corner (bilinear).
  constexpr float at(float u, float v) const {
    const float south = corner[0] + (corner[1] - corner[0]) * u;
    const float north = corner[3] + (corner[2] - corner[3]) * u;
    return south + (north - south) * v;
  }
  constexpr float centre() const { return at(0.5f, 0.5f); }
  constexpr float highest() const {
    float h = corner[0];
    for (float c : corner) h = c > h ? c : h;
    return h;
  }
};

// True when a character can walk from `a` onto `b`, the cell one step away in x (dx = ±1) or in
// z (dz = ±1): along the edge they share, both ends meet within a stair step. So floors one step
// apart join (stairs), a ramp joins the floors at its two ends, two ramps side by side join, and a
// ramp does not join a flat floor along its sloping side.
constexpr bool joins(const WalkSurface& a, const WalkSurface& b, int dx, int dz) {
  int a0 = 0, a1 = 0, b0 = 0, b1 = 0;  // a's edge corners and the b corners that meet them
  if (dx > 0) {
    a0 = 1, a1 = 2, b0 = 0, b1 = 3;
  } else if (dx < 0) {
    a0 = 0, a1 = 3, b0 = 1, b1 = 2;
  } else if (dz > 0) {
    a0 = 3, a1 = 2, b0 = 0, b1 = 1;
  } else {
    a0 = 0, a1 = 1, b0 = 3, b1 = 2;
  }
  constexpr float kSlack = 1e-3f;
  const float d0 = a.corner[std::size_t(a0)] - b.corner[std::size_t(b0)];
  const float d1 = a.corner[std::size_t(a1)] - b.corner[std::size_t(b1)];
  return (d0 < 0 ? -d0 : d0) <= kMaxStepRise + kSlack &&
         (d1 < 0 ? -d1 : d1) <= kMaxStepRise + kSlack;
}

}  // namespace shooter
