// Procedural textures: tileable value noise (the lattice wraps at the texture's edge) shaped into
// each material's pattern.
#include "engine/render/materials.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Computes surface textures from arithmetic alone. The generator visits the centre of each texel
// in a square image and asks one function for its colour, which blends two base tones by noise and
// then darkens or brightens the result for seams, grain and flecks. The noise comes from a hash of
// lattice cell and seed, so the same material and size give the same pattern each time. Name and
// tile-size lookups share one constant table, and no state is kept between calls.
struct Info {
  Material m;
  std::string_view name;
  float tile;
};

// Entries must stay in the order of the Material enum: materialName and materialTile index by the
// enum's value, while materialOf searches by name.
constexpr std::array<Info, 10> kInfo = {{
    {Material::None, "", 1.0f},
    {Material::Concrete, "concrete", 2.0f},
    {Material::Brick, "brick", 1.6f},
    {Material::Plaster, "plaster", 3.0f},
    {Material::Crate, "crate", 1.6f},
    {Material::Metal, "metal", 2.0f},
    {Material::Sand, "sand", 4.0f},
    {Material::Snow, "snow", 4.0f},
    {Material::Grass, "grass", 3.0f},
    {Material::Water, "water", 4.0f},
}};

// Unsigned arithmetic wraps on overflow, which the mixing relies on. The shifts bring high bits
// down, since rnd keeps the low 16 only.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
float rnd(int x, int y, std::uint32_t seed) {
  return static_cast<float>(
             hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffu) /
         65535.0f;
}

// Value noise on a lattice of `px` by `py` cells across the texture, 0..1, seamless at the
// edges (stretched lattices make grain and brushed streaks).
float noise(float u, float v, int px, int py, std::uint32_t seed) {
  const float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Wraps a cell index into 0..px-1, so the last cell blends towards the first and the edges meet:
  // with px = 8, 8 becomes 0 and -1 becomes 7. The second modulo is there for negative indices; px
  // must not be zero.
  const auto wx = [px](int i) { return ((i % px) + px) % px; };
  const auto wy = [py](int i) { return ((i % py) + py) % py; };
  // Smoothstep weights have zero slope at both ends of a cell, so no creases show along the
  // lattice lines.
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  const float a = rnd(wx(x0), wy(y0), seed), b = rnd(wx(x0 + 1), wy(y0), seed);
  const float c = rnd(wx(x0), wy(y0 + 1), seed), d = rnd(wx(x0 + 1), wy(y0 + 1), seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
float noise(float u, float v, int period, std::uint32_t seed) {
  return noise(u, v, period, period, seed);
}

// Sums octaves, each with twice the cells and half the weight of the one before. Doubling keeps
// the cell counts whole, so the sum still tiles. Dividing by the total weight returns it to 0..1:
// four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375. `octaves` must be at least 1, or this
// divides zero by zero.
float fbm(float u, float v, int px, int py, int octaves, std::uint32_t seed) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise(u, v, px << o, py << o, seed + static_cast<std::uint32_t>(o));
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
  return fbm(u, v, period, period, octaves, seed);
}

struct Rgb {
  float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}

// One texel of the material at (u, v) in 0..1 across the texture.
Rgb texel(Material m, float u, float v) {
  switch (m) {
    case Material::Concrete: {
      const float n = fbm(u, v, 8, 4, 11);
      // One random value per cell of a 512 by 512 grid; about 7% of them pass 0.93 and become
      // darker specks.
      const float speck = rnd(static_cast<int>(u * 512), static_cast<int>(v * 512), 12);
      // A seam between cast slabs along one edge of each repeat.
      const float seam = (u < 0.012f || v < 0.012f) ? 0.78f : 1.0f;
      Rgb c = mix({0.44f, 0.44f, 0.43f}, {0.58f, 0.57f, 0.55f}, n);
      return scale(c, seam * (speck > 0.93f ? 0.86f : 1.0f));
    }
    case Material::Brick: {
      constexpr int kRows = 8, kColumns = 4;
      const float by = v * kRows;
      const int row = static_cast<int>(by);
      // Odd rows shift by half a brick, so `bx` can reach 4.5 and a brick can cross the right
      // edge.
      const float bx = u * kColumns + (row % 2 ? 0.5f : 0.0f);
      const int column = static_cast<int>(std::floor(bx));
      const float fx = bx - std::floor(bx), fy = by - static_cast<float>(row);
      // The two limits give joints of equal width: 0.05 of a quarter and 0.1 of an eighth are both
      // 0.0125 of the texture.
      const bool mortar = fx < 0.05f || fy < 0.1f;
      const float grain = fbm(u, v, 16, 3, 21);
      if (mortar) return scale({0.62f, 0.60f, 0.56f}, 0.85f + 0.2f * grain);
      // The modulo gives both halves of a brick cut by the edge one tone: in an odd row at u =
      // 0.95, column 4 becomes 0, the brick at the left edge.
      const float tone = rnd(column % kColumns, row, 22);
      Rgb c = mix({0.50f, 0.22f, 0.16f}, {0.66f, 0.34f, 0.24f}, tone);
      return scale(c, 0.8f + 0.35f * grain);
    }
    case Material::Plaster: {
      const float blot = fbm(u, v, 4, 3, 31);
      const float grain = noise(u, v, 64, 32);
      Rgb c = mix({0.46f, 0.44f, 0.40f}, {0.56f, 0.54f, 0.49f}, blot);
      return scale(c, 0.94f + 0.1f * grain);
    }
    case Material::Crate: {
      // Four planks across, a frame round the edge, the grain running along the planks.
      const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
      const float plank = v * 4.0f;
      const float fy = plank - std::floor(plank);
      // One cell along u against four along v stretches the grain lengthwise, and the plank's
      // number in the seed gives each plank its own pattern.
      const float grain = fbm(u, v, 1, 4, 4, 41 + static_cast<std::uint32_t>(plank));
      Rgb c = mix({0.40f, 0.27f, 0.14f}, {0.62f, 0.45f, 0.26f}, grain);
      if (edge < 0.08f)
        c = scale(mix({0.36f, 0.24f, 0.12f}, {0.52f, 0.37f, 0.20f}, grain), 0.95f);
      else if (fy < 0.05f)
        c = scale(c, 0.55f);
      // Darkens the inner rim of the frame, on top of the frame's own shade, so it stands out from
      // the planks.
      if (edge > 0.065f && edge < 0.08f) c = scale(c, 0.6f);
      return c;
    }
    case Material::Metal: {
      const float brushed = fbm(u, v, 32, 2, 2, 51);
      const float stain = fbm(u, v, 4, 3, 52);
      // Splits each repeat into two by two plates, each with its own seams and one rivet near its
      // low corner.
      const float fu = std::fmod(u * 2.0f, 1.0f), fv = std::fmod(v * 2.0f, 1.0f);
      const bool seam = fu < 0.015f || fv < 0.015f;
      const float rx = fu - 0.06f, ry = fv - 0.06f;
      const bool rivet = rx * rx + ry * ry < 0.0006f;
      Rgb c = mix({0.42f, 0.45f, 0.48f}, {0.56f, 0.59f, 0.62f}, brushed);
      c = scale(c, 0.85f + 0.2f * stain);
      if (seam) c = scale(c, 0.65f);
      if (rivet) c = scale(c, 1.25f);
      return c;
    }
    case Material::Sand: {
      const float warp = fbm(u, v, 4, 2, 61);
      // Twelve whole waves fit along v, so the ripples meet at the edge. The warp tiles too, and
      // bends them by up to two wavelengths.
      const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp * 2.0f) * 6.2831853f);
      const float grain = rnd(static_cast<int>(u * 256), static_cast<int>(v * 256), 62);
      Rgb c = mix({0.46f, 0.40f, 0.30f}, {0.56f, 0.49f, 0.37f}, ripple * 0.6f + warp * 0.4f);
      return scale(c, 0.93f + 0.12f * grain);
    }
    case Material::Snow: {
      const float drift = fbm(u, v, 4, 3, 71);
      const float sparkle = rnd(static_cast<int>(u * 256), static_cast<int>(v * 256), 72);
      Rgb c = mix({0.35f, 0.37f, 0.42f}, {0.48f, 0.49f, 0.51f}, drift);
      return sparkle > 0.985f ? scale(c, 1.15f) : c;
    }
    case Material::Grass: {
      const float patch = fbm(u, v, 4, 3, 81);
      const float blades = noise(u, v, 96, 48, 82);
      Rgb c = mix({0.24f, 0.40f, 0.14f}, {0.42f, 0.52f, 0.20f}, patch);
      return scale(c, 0.75f + 0.45f * blades);
    }
    case Material::Water: {
      const float w1 = fbm(u, v, 4, 3, 91);
      // Moving by 1 in u or v adds six whole waves, so the diagonal pattern tiles both ways.
      const float ripple = 0.5f + 0.5f * std::sin((u + v + w1 * 0.6f) * 6.2831853f * 6.0f);
      return mix({0.16f, 0.32f, 0.42f}, {0.30f, 0.50f, 0.58f}, 0.6f * ripple + 0.4f * w1);
    }
    default:
      // Mid grey is neutral: the renderer's doubling of the mesh colour cancels it.
      return {0.5f, 0.5f, 0.5f};
  }
}

}  // namespace

// Matching is exact and case-sensitive; the older names are tried only after the table.
Material materialOf(std::string_view name) {
  if (name.empty()) return Material::None;
  for (const Info& i : kInfo)
    if (i.name == name) return i.m;
  if (name == "bricks") return Material::Brick;
  if (name == "checker" || name == "tiles" || name == "grid") return Material::Concrete;
  if (name == "stripes") return Material::Metal;
  return Material::None;
}

// The clamp keeps the index inside the table, so Count yields the last entry, Water.
std::string_view materialName(Material m) {
  return kInfo[std::min(static_cast<std::size_t>(m), kInfo.size() - 1)].name;
}

float materialTile(Material m) {
  return kInfo[std::min(static_cast<std::size_t>(m), kInfo.size() - 1)].tile;
}

// Replaces the contents of `rgba`, whose storage can be reused between calls. A size below 1 is
// raised to 1.
void generateMaterial(Material m, int size, std::vector<std::uint8_t>& rgba) {
  size = std::max(size, 1);
  rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const float inv = 1.0f / static_cast<float>(size);
  const auto byte = [](float f) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined; adding
    // 0.5 rounds to nearest, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  std::size_t i = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at texel centres keeps u and v below 1, so texel's row and plank numbers stay in
      // range.
      const Rgb c =
          texel(m, (static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv);
      rgba[i++] = byte(c.r);
      rgba[i++] = byte(c.g);
      rgba[i++] = byte(c.b);
      rgba[i++] = 255;
    }
}

}  // namespace engine
