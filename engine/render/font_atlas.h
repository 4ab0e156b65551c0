// The UI font: DejaVu Sans baked at start-up into one signed-distance-field atlas (stb_truetype),
// so one bake draws crisp text at every size. Also lays text out: UTF-8, word wrap to the
// rectangle's width, explicit line breaks, and the nine alignments of engine::Text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine {

class FontAtlas {
 public:
  // Where the font lives on a Debian system (fonts-dejavu-core).
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The font's file name in an installed game's data folder (PREFIX/share/velmora/fonts).
  static constexpr const char* kFontFile = "DejaVuSans.ttf";
  // The game's font: the installed game's own copy in `dataDir`/fonts when it is there, else the
  // system's. Without an argument, the running program's data folder (engine/platform/
  // install_dir.h), so an installed game draws with the font it was installed with.
  static std::filesystem::path defaultFont(const std::filesystem::path& dataDir);
  static std::filesystem::path defaultFont();
  // Glyphs are baked at this em size; distances reach kSpread pixels either side of an edge.
  static constexpr float kBakeSize = 40.0f;
  static constexpr int kSpread = 5;
  // At most this many threads compute the glyphs' distance fields.
  static constexpr std::size_t kBakeThreads = 8;

  struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 offset{0.0f};  // bottom-left of the quad from the pen, at bake size, y up
    glm::vec2 size{0.0f};    // at bake size
    float advance = 0.0f;    // at bake size
    int index = 0;           // the font's glyph index, for kerning
  };
  // One glyph placed on the screen.
  struct Quad {
    Rect rect;
    glm::vec2 uvMin, uvMax;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads the font file and bakes printable ASCII and Latin-1. False, with the reason, when the
  // file cannot be read or is not a font. With a cache folder, a bake kept there for this font,
  // these bake settings and this build of the program is read instead (a cache file that is
  // damaged, foreign or stale is baked over), and a new bake is kept there.
  bool load(const std::filesystem::path& file, std::string& why,
            const std::filesystem::path& cacheDir = {});
  // The cache file load() reads and writes in `cacheDir`.
  static std::filesystem::path cacheFile(const std::filesystem::path& cacheDir);
  // Whether the last load() came from the cache.
  bool fromCache() const { return fromCache_; }

  // Baking takes a good part of start-up, so the window starts it on a thread of its own as soon
  // as the program starts; prepared() then hands the result over (waiting for it if needed), or
  // bakes now when nothing was prepared for that file. Main thread only.
  static void prepare(const std::filesystem::path& file,
                      const std::filesystem::path& cacheDir = {});
  static std::unique_ptr<FontAtlas> prepared(const std::filesystem::path& file, std::string& why);
  bool loaded() const { return !pixels_.empty(); }

  int width() const { return width_; }
  int height() const { return height_; }
  // One byte per texel, rows bottom-up: 128 on a glyph's outline, more inside.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // The glyph for a code point; characters the atlas lacks draw as '?'.
  const Glyph& glyph(char32_t c) const;
  float lineHeight(float size) const { return lineHeight_ * size / kBakeSize; }
  // Width of one line of text (no breaks) at `size` pixels per em.
  float measure(std::string_view line, float size) const;
  // Places every glyph of `text` inside `rect` (appends to `out`). Lines wrap at spaces when
  // they would not fit the width; a word longer than the width overflows rather than breaking.
  void layout(std::string_view text, float size, const Rect& rect, TextAlignment alignment,
              std::vector<Quad>& out) const;

 private:
  struct Font;
  bool readCache(const std::filesystem::path& path, std::uint64_t key);
  void writeCache(const std::filesystem::path& path, std::uint64_t key) const;
  void wrap(std::string_view text, float size, float width,
            std::vector<std::string_view>& lines) const;
  float kerning(const Glyph& a, const Glyph& b) const;

  std::unique_ptr<Font> font_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  float ascent_ = 0.0f;  // at bake size
  float lineHeight_ = 0.0f;
  bool fromCache_ = false;
  mutable std::vector<std::string_view> lines_;  // layout scratch
};

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace engine
