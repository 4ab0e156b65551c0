// The generated materials: each tiles without a seam, keeps the tint's brightness (the renderer
// doubles the texture), has detail to read at a distance, comes out the same every time, and no
// two look alike; names map both ways, the older pattern names included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/materials.h"

namespace {

using engine::Material;

constexpr int kSize = 64;

glm::vec3 texel(const std::vector<std::uint8_t>& t, int x, int y) {
  const std::uint8_t* p = &t[(static_cast<std::size_t>(y) * kSize + x) * 4];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Mean colour difference between two columns (or rows) of texels.
float lineDifference(const std::vector<std::uint8_t>& t, bool columns, int a, int b) {
  float sum = 0.0f;
  for (int i = 0; i < kSize; ++i)
    sum += glm::length(columns ? texel(t, a, i) - texel(t, b, i) : texel(t, i, a) - texel(t, i, b));
  return sum / kSize;
}

TEST(Materials, EachTilesKeepsTheTintAndHasDetail) {
  std::vector<glm::vec3> means;
  for (int m = 1; m < static_cast<int>(Material::Count); ++m) {
    const auto material = static_cast<Material>(m);
    SCOPED_TRACE(std::string(engine::materialName(material)));
    std::vector<std::uint8_t> t, again;
    engine::generateMaterial(material, kSize, t);
    engine::generateMaterial(material, kSize, again);
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kSize * kSize * 4));
    EXPECT_EQ(t, again);
    glm::vec3 mean{0.0f};
    float lum = 0.0f, lum2 = 0.0f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const glm::vec3 c = texel(t, x, y);
        mean += c;
        const float l = (c.r + c.g + c.b) / 3.0f;
        lum += l;
        lum2 += l * l;
      }
    const float n = kSize * kSize;
    mean /= n;
    lum /= n;
    const float spread = std::sqrt(std::max(lum2 / n - lum * lum, 0.0f));
    EXPECT_GT(lum, 0.2f);
    EXPECT_LT(lum, 0.75f);
    EXPECT_GT(spread, 0.012f) << "no detail";
    // Across the wrap (last line to first) the step is no bigger than a step inside the texture
    // (the seams and mortar lines drawn on purpose included).
    for (bool columns : {true, false}) {
      float inside = 0.0f;
      for (int i = 0; i + 1 < kSize; ++i)
        inside = std::max(inside, lineDifference(t, columns, i, i + 1));
      EXPECT_LE(lineDifference(t, columns, kSize - 1, 0), inside * 1.1f + 0.01f)
          << (columns ? "left and right" : "top and bottom") << " edges do not meet";
    }
    means.push_back(mean);
  }
  for (std::size_t i = 0; i < means.size(); ++i)
    for (std::size_t j = i + 1; j < means.size(); ++j)
      EXPECT_GT(glm::length(means[i] - means[j]), 0.03f) << i + 1 << " and " << j + 1 << " alike";
}

TEST(Materials, NamesMapBothWays) {
  for (int m = 1; m < static_cast<int>(Material::Count); ++m) {
    const auto material = static_cast<Material>(m);
    EXPECT_EQ(engine::materialOf(engine::materialName(material)), material);
    EXPECT_GT(engine::materialTile(material), 0.0f);
  }
  EXPECT_EQ(engine::materialOf("bricks"), Material::Brick);
  EXPECT_EQ(engine::materialOf("grid"), Material::Concrete);
  EXPECT_EQ(engine::materialOf(""), Material::None);
  EXPECT_EQ(engine::materialOf("marble"), Material::None);
}

}  // namespace
