// The baked font and the text layout: glyphs are there, alignment and wrapping place lines where
// they belong, sizes scale, and bad input (a missing font, broken UTF-8) gives a safe result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/font_atlas.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::FontAtlas;
using engine::Rect;
using engine::TextAlignment;

class FontAtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new FontAtlas();
    std::string why;
    ASSERT_TRUE(font_->load(FontAtlas::kDefaultFont, why)) << why;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  static Rect bounds(const std::vector<FontAtlas::Quad>& q) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const auto& g : q) {
      lo = glm::min(lo, g.rect.min);
      hi = glm::max(hi, g.rect.max());
    }
    return {lo, hi - lo};
  }
  static FontAtlas* font_;
};
FontAtlas* FontAtlasTest::font_ = nullptr;

TEST_F(FontAtlasTest, BakesPrintableGlyphsIntoADistanceField) {
  EXPECT_GT(font_->width(), 0);
  EXPECT_EQ(font_->pixels().size(), static_cast<std::size_t>(font_->width() * font_->height()));
  const auto& a = font_->glyph(U'A');
  EXPECT_GT(a.advance, 0.0f);
  EXPECT_GT(a.size.x, 0.0f);
  // Inside a glyph the field is above the edge value, far outside it is zero.
  const auto inside = std::count_if(font_->pixels().begin(), font_->pixels().end(),
                                    [](std::uint8_t v) { return v > 128; });
  EXPECT_GT(inside, 3000);
  EXPECT_GT(font_->glyph(U'\u00E9').advance, 0.0f);  // Latin-1 is baked too
  // A character the atlas lacks draws as the question mark rather than nothing.
  EXPECT_EQ(font_->glyph(U'\u4E2D').advance, font_->glyph(U'?').advance);
}

TEST_F(FontAtlasTest, WidthScalesWithSize) {
  const float small = font_->measure("Mission Failed", 20.0f);
  EXPECT_GT(small, 50.0f);
  EXPECT_NEAR(font_->measure("Mission Failed", 40.0f), 2.0f * small, 0.01f * small);
}

TEST_F(FontAtlasTest, AlignmentPlacesTheLineInItsBox) {
  const Rect box{{100, 100}, {600, 200}};
  struct Case {
    TextAlignment a;
    float left;    // expected left edge of the ink, within a few pixels
    float bottom;  // expected: ink inside the box's top, middle or bottom third
  };
  const float w = font_->measure("Play", 40.0f);
  const Case cases[] = {{TextAlignment::TopLeft, 100, 233},
                        {TextAlignment::Center, 400 - w / 2, 166},
                        {TextAlignment::BottomRight, 700 - w, 100}};
  for (const Case& c : cases) {
    std::vector<FontAtlas::Quad> q;
    font_->layout("Play", 40.0f, box, c.a, q);
    ASSERT_EQ(q.size(), 4u);
    const Rect b = bounds(q);
    EXPECT_NEAR(b.min.x, c.left, 6.0f) << static_cast<int>(c.a);
    EXPECT_GE(b.min.y, c.bottom - 12.0f) << static_cast<int>(c.a);
    EXPECT_LE(b.min.y, c.bottom + 67.0f) << static_cast<int>(c.a);
  }
}

TEST_F(FontAtlasTest, LongTextWrapsAtSpacesAndKeepsExplicitBreaks) {
  std::vector<FontAtlas::Quad> one, wrapped, broken;
  const std::string text = "Destroy the fuel depot before the convoy arrives";
  font_->layout(text, 20.0f, Rect{{0, 0}, {2000, 100}}, TextAlignment::TopLeft, one);
  font_->layout(text, 20.0f, Rect{{0, 0}, {160, 100}}, TextAlignment::TopLeft, wrapped);
  font_->layout("A\nB", 20.0f, Rect{{0, 0}, {2000, 100}}, TextAlignment::TopLeft, broken);
  EXPECT_EQ(one.size(), wrapped.size());  // the same glyphs, spaces drop nothing visible
  EXPECT_LT(bounds(one).size.y, 1.5f * font_->lineHeight(20.0f));
  EXPECT_GT(bounds(wrapped).size.y, 2.0f * font_->lineHeight(20.0f));
  EXPECT_LE(bounds(wrapped).size.x, 170.0f);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_LT(broken[1].rect.min.y, broken[0].rect.min.y - 10.0f);
}

TEST_F(FontAtlasTest, NothingToDrawGivesNoGlyphs) {
  std::vector<FontAtlas::Quad> q;
  font_->layout("", 20.0f, Rect{{0, 0}, {100, 100}}, TextAlignment::Center, q);
  font_->layout("   ", 20.0f, Rect{{0, 0}, {100, 100}}, TextAlignment::Center, q);
  EXPECT_TRUE(q.empty());
}

TEST(FontAtlas, AMissingOrBrokenFontIsReported) {
  FontAtlas f;
  std::string why;
  EXPECT_FALSE(f.load("/nonexistent/font.ttf", why));
  EXPECT_NE(why.find("cannot read"), std::string::npos);
  // Files that are not whole fonts: stb_truetype would read past them, so they never reach it.
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"text.ttf", "not a font at all"},
      {"header.ttf", std::string("\0\1\0\0\0\x09", 6)},  // nine tables promised, none there
      {"table.ttf", std::string("\0\1\0\0\0\1\0\0\0\0\0\0", 12) + "cmap" +
                        std::string("\0\0\0\0\0\0\0\x1c\x7f\xff\xff\xff", 12)}};
  for (const auto& [name, bytes] : bad) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    why.clear();
    EXPECT_FALSE(f.load(dir / name, why)) << name;
    EXPECT_NE(why.find("not a TrueType font"), std::string::npos) << name;
  }
  EXPECT_FALSE(f.loaded());
  std::vector<FontAtlas::Quad> q;
  f.layout("text", 20.0f, Rect{{0, 0}, {100, 100}}, TextAlignment::Center, q);
  EXPECT_TRUE(q.empty());
}

TEST(FontAtlas, Utf8DecodingNeverReadsPastTheText) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"a\xC3\xA9", {U'a', U'\u00E9'}},
      {"\xE2\x80\xA2", {U'\u2022'}},
      {"\xC3", {U'\uFFFD'}},  // cut off
      {"\xFF"
       "b",
       {U'\uFFFD', U'b'}},  // never a lead byte
      {"\xE2\x28\xA1", {U'\uFFFD', U'(', U'\uFFFD'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < c.bytes.size();) out.push_back(engine::decodeUtf8(c.bytes, i));
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace

namespace {

// The atlas kept in the data folder: a second load reads it and lays text out exactly as the
// bake did; a kept file that is cut short, flipped, foreign or empty is never trusted (the font
// is baked again, and the cache rewritten).
TEST(FontAtlasCache, ASecondLoadReadsTheKeptBakeAndADamagedOneIsBakedOver) {
  support::TempDir dir("velmora-font-cache");
  std::string why;
  FontAtlas baked;
  ASSERT_TRUE(baked.load(FontAtlas::kDefaultFont, why, dir.path())) << why;
  EXPECT_FALSE(baked.fromCache());
  const std::filesystem::path file = FontAtlas::cacheFile(dir.path());
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto sameAsBake = [&](const FontAtlas& a) {
    std::vector<FontAtlas::Quad> x, y;
    const Rect box{{0, 0}, {300, 200}};
    baked.layout("Mission Complete! \u2605 caf\u00E9 AV", 31.0f, box, TextAlignment::Center, x);
    a.layout("Mission Complete! \u2605 caf\u00E9 AV", 31.0f, box, TextAlignment::Center, y);
    if (x.size() != y.size() || a.pixels() != baked.pixels()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i].rect.min != y[i].rect.min || x[i].rect.size != y[i].rect.size ||
          x[i].uvMin != y[i].uvMin || x[i].uvMax != y[i].uvMax)
        return false;
    return true;
  };
  {
    FontAtlas cached;
    ASSERT_TRUE(cached.load(FontAtlas::kDefaultFont, why, dir.path())) << why;
    EXPECT_TRUE(cached.fromCache());
    EXPECT_TRUE(sameAsBake(cached));
  }
  std::vector<char> good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 1000u);
  struct Damage {
    const char* name;
    std::vector<char> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"cut short", {good.begin(), good.begin() + good.size() / 2}});
  std::vector<char> flipped = good;
  flipped[flipped.size() / 2] ^= 0x40;  // in the pixels: only the checksum tells
  damages.push_back({"a flipped byte", flipped});
  std::vector<char> foreign = good;
  foreign[9] ^= 0x01;  // another font's or another build's key
  damages.push_back({"a foreign key", foreign});
  std::vector<char> huge = good;
  huge[20] = 0x7f;  // an absurd atlas height
  damages.push_back({"a bad header", huge});
  damages.push_back({"empty", {}});
  damages.push_back({"not a cache", std::vector<char>(good.size(), 'x')});
  for (const Damage& d : damages) {
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(d.bytes.data(), static_cast<std::streamsize>(d.bytes.size()));
    }
    FontAtlas a;
    ASSERT_TRUE(a.load(FontAtlas::kDefaultFont, why, dir.path())) << d.name << ": " << why;
    EXPECT_FALSE(a.fromCache()) << d.name;
    EXPECT_TRUE(sameAsBake(a)) << d.name;
    FontAtlas again;  // the bake was kept again
    ASSERT_TRUE(again.load(FontAtlas::kDefaultFont, why, dir.path()));
    EXPECT_TRUE(again.fromCache()) << d.name;
  }
}

}  // namespace
