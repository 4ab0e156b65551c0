// Baking the distance-field atlas and laying text out.
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/platform/install_dir.h"

namespace engine {

// `info` keeps pointers into `data`, so the two live and die together and `data` must not be
// resized after stbtt_InitFont. Moving the owning pointer is fine, since the buffer stays where it
// is.
struct FontAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0.0f;  // font units to bake-size pixels
};

namespace {

// TrueType numbers are big-endian: bytes 00 01 00 00 give 0x00010000. The caller makes sure that
// at + 3 is inside the buffer.
std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) << 24 | static_cast<std::uint32_t>(d[at + 1]) << 16 |
         static_cast<std::uint32_t>(d[at + 2]) << 8 | d[at + 3];
}

// stb_truetype trusts the file's offsets, so a file that is not a whole TrueType font would make
// it read outside the buffer: check the header and that every table lies inside the file.
bool plausibleFont(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  const std::uint32_t tag = be32(d, 0);
  // Only plain TrueType tags pass; collections ('ttcf') and CFF fonts ('OTTO') are refused here.
  if (tag != 0x00010000u && tag != 0x74727565u /* true */) return false;
  const std::size_t tables = static_cast<std::size_t>(d[4]) << 8 | d[5];
  // A 12-byte header is followed by 16 bytes per table record, so 10 tables need at least 172
  // bytes. This check lets the loop read each record without further tests.
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = 12 + t * 16;
    // Both are widened to 64 bits, so the sum of two large 32-bit values cannot wrap round and
    // slip under the file size.
    const std::uint64_t offset = be32(d, entry + 8);
    const std::uint64_t length = be32(d, entry + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

// The characters baked: printable ASCII, Latin-1 and the punctuation and arrows the game's texts
// use.
std::vector<char32_t> wantedGlyphs() {
  // cacheKey hashes this list as it stands, so adding, removing or reordering characters makes
  // kept bakes stale without touching kCacheFormat.
  std::vector<char32_t> wanted;
  for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
  for (char32_t c = 160; c < 256; ++c) wanted.push_back(c);
  for (char32_t c : {U'\u2022', U'\u2026', U'\u2013', U'\u2014', U'\u2019', U'\u201C', U'\u201D',
                     U'\u00D7', U'\u2190', U'\u2192', U'\u2191', U'\u2193', U'\u2605'})
    wanted.push_back(c);
  return wanted;
}

// Opens at the end so that tellg gives the size, then rewinds to read. An empty file succeeds with
// an empty buffer; callers have to check the length themselves.
bool readWhole(const std::filesystem::path& file, std::vector<unsigned char>& out) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

// FNV-1a, 64 bits: the cache's key and its checksum.
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;
// Passing an earlier result as `h` continues that hash as if the bytes were contiguous, which is
// how cacheKey chains its parts.
std::uint64_t fnv(const void* data, std::size_t n, std::uint64_t h = kFnvStart) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Bumped whenever the bake or the cache layout changes.
constexpr std::uint32_t kCacheFormat = 1;
constexpr char kCacheMagic[8] = {'V', 'M', 'S', 'D', 'F', 'A', 'T', 'L'};
// A bake uses this fixed width, and readCache refuses a file with any other.
constexpr int kAtlasWidth = 512;
constexpr int kMaxAtlasHeight = 4096;
constexpr std::size_t kMaxGlyphs = 1024;

// What a kept bake must have been made from: this font's bytes, these bake settings and glyphs,
// and this build of the program (its file's size and time), so an update bakes afresh.
std::uint64_t cacheKey(const std::vector<unsigned char>& font) {
  std::uint64_t h = fnv(&kCacheFormat, sizeof kCacheFormat);
  h = fnv(font.data(), font.size(), h);
  const float settings[2] = {FontAtlas::kBakeSize, static_cast<float>(FontAtlas::kSpread)};
  h = fnv(settings, sizeof settings, h);
  const std::vector<char32_t> wanted = wantedGlyphs();
  h = fnv(wanted.data(), wanted.size() * sizeof(char32_t), h);
  struct stat program {};
  // When the program's file cannot be examined the key simply leaves the build out, and the cache
  // still works.
  if (stat("/proc/self/exe", &program) == 0) {
    const std::int64_t build[3] = {static_cast<std::int64_t>(program.st_size),
                                   static_cast<std::int64_t>(program.st_mtim.tv_sec),
                                   static_cast<std::int64_t>(program.st_mtim.tv_nsec)};
    h = fnv(build, sizeof build, h);
  }
  return h;
}

// The stored form of one glyph.
struct CachedGlyph {
  // Written and read as raw bytes in the machine's own byte order. All members are four bytes
  // wide, so a record is 4 + 9 * 4 + 4 = 44 bytes with no padding; changing them changes the file
  // layout.
  std::uint32_t c;
  float uvMin[2], uvMax[2], offset[2], size[2], advance;
  std::int32_t index;
};

}  // namespace

// Defined here, where Font is a complete type, because destroying the owned Font needs its
// definition.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// Decodes one character and moves `i` past what it used; `i` must be below s.size() on entry.
// Malformed input gives U+FFFD and still consumes the lead byte, so a loop over the text makes
// progress.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || b0 >= 0xF8) return 0xFFFD;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. For E2 80 A6, c goes 0x2, 0x80, 0x2026.
  char32_t c = b0 & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // A byte that is not a continuation is left unread, so the next call starts with it.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

std::filesystem::path FontAtlas::defaultFont(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return kDefaultFont;
  std::error_code ec;
  const std::filesystem::path own = dataDir / "fonts" / kFontFile;
  // A data folder without the font falls back to kDefaultFont, as does an error while looking.
  return std::filesystem::is_regular_file(own, ec) ? own : std::filesystem::path(kDefaultFont);
}

std::filesystem::path FontAtlas::defaultFont() {
  return defaultFont(installedDataDir());
}

std::filesystem::path FontAtlas::cacheFile(const std::filesystem::path& cacheDir) {
  return cacheDir / "font-atlas.cache";
}

// Reads and checks the font, then takes the atlas from the cache or bakes it. The font is needed
// even on a cache hit, since kerning asks it and the vertical metrics are not stored. The new font
// replaces font_ only on success.
bool FontAtlas::load(const std::filesystem::path& file, std::string& why,
                     const std::filesystem::path& cacheDir) {
  fromCache_ = false;
  auto font = std::make_unique<Font>();
  if (!readWhole(file, font->data)) {
    why = "cannot read " + file.string();
    return false;
  }
  // The order matters: plausibleFont must pass before stb_truetype looks at the bytes.
  if (!plausibleFont(font->data) ||
      !stbtt_InitFont(&font->info, font->data.data(),
                      stbtt_GetFontOffsetForIndex(font->data.data(), 0))) {
    why = file.string() + " is not a TrueType font";
    return false;
  }
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * font->scale;
  // Descent is negative in the font, so subtracting it adds: ascent 800, descent -200 and gap 0
  // give 1000 units, then scaled to pixels.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * font->scale;

  const std::uint64_t key = cacheDir.empty() ? 0 : cacheKey(font->data);
  if (!cacheDir.empty() && readCache(cacheFile(cacheDir), key)) {
    bool indicesFit = true;
    // readCache can only tell that an index is not negative; the font's glyph count is known here.
    // An index beyond it must not reach the kerning lookup.
    for (const auto& [c, g] : glyphs_) indicesFit = indicesFit && g.index < font->info.numGlyphs;
    if (indicesFit) {
      fromCache_ = true;
      font_ = std::move(font);
      return true;
    }
  }
  // A cache that was read but failed the index check has already filled the map, so the bake
  // starts from an empty one.
  glyphs_.clear();

  // Bake each glyph on its own, then shelf-pack them into a fixed-width atlas.
  struct Baked {
    char32_t c;
    // These stay zero and null for a glyph without an outline, such as the space; it keeps its
    // advance and takes no pixels.
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = nullptr;
  };
  std::vector<Baked> baked;
  const std::vector<char32_t> wanted = wantedGlyphs();
  constexpr unsigned char kOnEdge = 128;
  // The field holds 128 on the outline and falls to 0 at kSpread pixels outside it; a spread of 8
  // would give 16 steps per pixel. The same kSpread is the padding round each glyph, so the whole
  // falloff fits.
  const float distScale = static_cast<float>(kOnEdge) / static_cast<float>(kSpread);
  for (char32_t c : wanted) {
    const int index = stbtt_FindGlyphIndex(&font->info, static_cast<int>(c));
    // Index 0 is the font's "no such glyph". Such characters are left out and glyph() answers with
    // missing_ instead; '?' is kept regardless, because missing_ is copied from it.
    if (index == 0 && c != U'?') continue;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, index, &advance, &bearing);
    Glyph g;
    g.advance = static_cast<float>(advance) * font->scale;
    g.index = index;
    glyphs_[c] = g;
    baked.push_back(Baked{c});
  }
  // The distance fields are most of the start-up's work and each glyph's is independent (the
  // font is only read), so they are computed on several threads; whatever a thread that could
  // not start would have done is done here.
  const auto bakeEvery = [&](std::size_t first, std::size_t stride) {
    // Each worker takes every stride-th glyph: with a stride of 4, worker 1 does 1, 5, 9 and so
    // on. No two touch the same element, so no lock is needed, provided `baked` does not grow
    // meanwhile.
    for (std::size_t k = first; k < baked.size(); k += stride) {
      Baked& b = baked[k];
      // The map was filled before the threads started and is only looked up here; at() is used
      // because operator[] could insert.
      b.sdf = stbtt_GetGlyphSDF(&font->info, font->scale, glyphs_.at(b.c).index, kSpread, kOnEdge,
                                distScale, &b.w, &b.h, &b.xoff, &b.yoff);
    }
  };
  {
    // hardware_concurrency may report 0, which becomes 1: this thread then bakes everything alone.
    const std::size_t stride =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kBakeThreads);
    std::vector<std::thread> helpers;
    std::vector<std::size_t> leftOver;
    for (std::size_t t = 1; t < stride; ++t) {
      try {
        helpers.emplace_back(bakeEvery, t, stride);
      } catch (const std::system_error&) {
        leftOver.push_back(t);
      }
    }
    bakeEvery(0, stride);
    for (std::size_t t : leftOver) bakeEvery(t, stride);
    // Every helper must be joined before the vector goes away, as destroying a joinable thread
    // ends the program. The packing below also needs all the sizes.
    for (std::thread& h : helpers) h.join();
  }
  width_ = kAtlasWidth;
  // Glyphs start one pixel in and keep one pixel between them, so filtered sampling at a glyph's
  // edge does not pick up its neighbour.
  int x = 1, y = 1, shelf = 0;
  struct Spot {
    int x, y;
  };
  std::vector<Spot> spots;
  for (const Baked& b : baked) {
    // With x at 480, a glyph 40 wide would need 521 of the 512 pixels, so it opens a new shelf
    // below the tallest glyph of the current one.
    if (x + b.w + 1 > width_) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    spots.push_back({x, y});
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // The height grows to the next power of two: y = 200 with a shelf of 50 needs 251 and gets 256.
  // readCache relies on this and refuses other heights.
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  // Zero means far outside any outline, so the gaps draw as nothing.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  for (std::size_t k = 0; k < baked.size(); ++k) {
    const Baked& b = baked[k];
    const Spot s = spots[k];
    // The SDF comes top row first; the atlas is stored bottom-up, as GL textures are.
    for (int row = 0; row < b.h; ++row)
      for (int col = 0; col < b.w; ++col)
        pixels_[static_cast<std::size_t>(height_ - 1 - (s.y + row)) * width_ + s.x + col] =
            b.sdf[row * b.w + col];
    Glyph& g = glyphs_[b.c];
    g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    // stb_truetype measures y downwards from the baseline, the layout upwards. With yoff -30 and
    // height 40 the bitmap's bottom lies 10 below the baseline, so the offset is -10.
    g.offset = {static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.h)};
    // Turns the packer's top-down row into a bottom-up one: in an atlas 256 high, a glyph at y = 1
    // with height 40 spans 215/256 to 255/256.
    const float top = static_cast<float>(height_ - s.y);
    g.uvMin = {static_cast<float>(s.x) / width_, (top - static_cast<float>(b.h)) / height_};
    g.uvMax = {static_cast<float>(s.x + b.w) / width_, top / height_};
    if (b.sdf) stbtt_FreeSDF(b.sdf, nullptr);
  }
  missing_ = glyphs_.count(U'?') ? glyphs_[U'?'] : Glyph{};
  font_ = std::move(font);
  // Failing to write the cache is not an error; the atlas in memory is already complete.
  if (!cacheDir.empty()) writeCache(cacheFile(cacheDir), key);
  return true;
}

// Checks everything into local variables and changes the atlas only at the end, so a refused file
// leaves it as it was.
bool FontAtlas::readCache(const std::filesystem::path& path, std::uint64_t key) {
  std::vector<unsigned char> d;
  if (!readWhole(path, d)) return false;
  std::size_t at = 0;
  const auto take = [&](void* out, std::size_t n) {
    // Compares with what is left instead of adding to `at`, which cannot overflow because `at`
    // stays within the buffer.
    if (d.size() - at < n) return false;
    std::memcpy(out, d.data() + at, n);
    at += n;
    return true;
  };
  char magic[8];
  std::uint64_t storedKey = 0;
  std::int32_t w = 0, h = 0, count = 0;
  if (!take(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
      !take(&storedKey, sizeof storedKey) || storedKey != key || !take(&w, sizeof w) ||
      !take(&h, sizeof h) || !take(&count, sizeof count))
    return false;
  // h & (h - 1) is zero only for powers of two: 512 & 511 is 0, 500 & 499 is 496. Bounding height
  // and count here also keeps the size sum below small.
  if (w != kAtlasWidth || h < 1 || h > kMaxAtlasHeight || (h & (h - 1)) != 0 || count < 1 ||
      static_cast<std::size_t>(count) > kMaxGlyphs)
    return false;
  const std::size_t pixelBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // The size must match exactly. After the 28-byte header, 200 glyphs and a height of 512 make 28
  // + 8800 + 262144 + 8 = 270980 bytes.
  const std::size_t expected = at + static_cast<std::size_t>(count) * sizeof(CachedGlyph) +
                               pixelBytes + sizeof(std::uint64_t);
  if (d.size() != expected) return false;
  std::uint64_t sum = 0;
  std::memcpy(&sum, d.data() + d.size() - sizeof sum, sizeof sum);
  if (fnv(d.data(), d.size() - sizeof sum) != sum) return false;

  std::unordered_map<char32_t, Glyph> glyphs;
  const auto fits = [](float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
  };
  constexpr float kFar = 4.0f * kBakeSize;
  for (std::int32_t i = 0; i < count; ++i) {
    CachedGlyph r{};
    // The result needs no check, since the exact size test has shown that all records are present.
    take(&r, sizeof r);
    if (!fits(r.uvMin[0], 0, 1) || !fits(r.uvMin[1], 0, 1) || !fits(r.uvMax[0], 0, 1) ||
        !fits(r.uvMax[1], 0, 1) || !fits(r.offset[0], -kFar, kFar) ||
        !fits(r.offset[1], -kFar, kFar) || !fits(r.size[0], 0, kFar) || !fits(r.size[1], 0, kFar) ||
        !fits(r.advance, -kFar, kFar) || r.index < 0 || r.c > 0x10FFFF)
      return false;
    Glyph g;
    g.uvMin = {r.uvMin[0], r.uvMin[1]};
    g.uvMax = {r.uvMax[0], r.uvMax[1]};
    g.offset = {r.offset[0], r.offset[1]};
    g.size = {r.size[0], r.size[1]};
    g.advance = r.advance;
    g.index = r.index;
    glyphs[static_cast<char32_t>(r.c)] = g;
  }
  if (!glyphs.count(U'?')) return false;
  // `at` now stands just past the last glyph record, where the pixels begin.
  pixels_.assign(d.begin() + static_cast<std::ptrdiff_t>(at),
                 d.begin() + static_cast<std::ptrdiff_t>(at + pixelBytes));
  glyphs_ = std::move(glyphs);
  missing_ = glyphs_[U'?'];
  width_ = w;
  height_ = h;
  return true;
}

// The order of the puts is the file format and must match the order in which readCache takes them.
// The checksum comes last and covers all bytes before it.
void FontAtlas::writeCache(const std::filesystem::path& path, std::uint64_t key) const {
  std::vector<unsigned char> d;
  const auto put = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    d.insert(d.end(), b, b + n);
  };
  const std::int32_t w = width_, h = height_, count = static_cast<std::int32_t>(glyphs_.size());
  put(kCacheMagic, sizeof kCacheMagic);
  put(&key, sizeof key);
  put(&w, sizeof w);
  put(&h, sizeof h);
  put(&count, sizeof count);
  // The map's order is arbitrary, which does no harm: readCache puts the records back into a map.
  for (const auto& [c, g] : glyphs_) {
    const CachedGlyph r{static_cast<std::uint32_t>(c),
                        {g.uvMin.x, g.uvMin.y},
                        {g.uvMax.x, g.uvMax.y},
                        {g.offset.x, g.offset.y},
                        {g.size.x, g.size.y},
                        g.advance,
                        g.index};
    put(&r, sizeof r);
  }
  put(pixels_.data(), pixels_.size());
  const std::uint64_t sum = fnv(d.data(), d.size());
  put(&sum, sizeof sum);
  // Written aside and renamed into place, so a reader never sees half a file.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  // The process id keeps two running programs from writing to the same temporary file.
  temp += ".tmp" + std::to_string(static_cast<long>(getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

namespace {

// One slot for the whole process, without a lock, so prepare and prepared belong on one thread.
// With an asynchronous launch the future's destructor waits, so a bake nobody collected is
// finished before the program exits.
struct Preparation {
  std::filesystem::path file;
  std::filesystem::path cacheDir;
  std::future<std::pair<std::unique_ptr<FontAtlas>, std::string>> result;
};
Preparation& preparation() {
  static Preparation p;
  return p;
}

}  // namespace

void FontAtlas::prepare(const std::filesystem::path& file, const std::filesystem::path& cacheDir) {
  Preparation& p = preparation();
  // While a result is waiting to be collected, further calls are ignored, even for another font.
  if (p.result.valid()) return;
  p.file = file;
  p.cacheDir = cacheDir;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // No threads (the browser without shared memory): the bake runs when it is asked for.
  constexpr auto kLaunch = std::launch::deferred;
#else
  constexpr auto kLaunch = std::launch::async;
#endif
  // The paths are captured by value because the bake may outlive the caller's arguments.
  p.result = std::async(kLaunch, [file, cacheDir] {
    auto atlas = std::make_unique<FontAtlas>();
    std::string why;
    if (!atlas->load(file, why, cacheDir)) atlas.reset();
    return std::make_pair(std::move(atlas), why);
  });
}

std::unique_ptr<FontAtlas> FontAtlas::prepared(const std::filesystem::path& file,
                                               std::string& why) {
  Preparation& p = preparation();
  // A request for a different file leaves the prepared result in its slot and loads on the calling
  // thread.
  if (p.result.valid() && p.file == file) {
    // get() waits for the bake to finish and empties the future, so the result is handed out once
    // and prepare can be used again.
    auto [atlas, error] = p.result.get();
    if (!atlas) why = error;
    // The move must be spelled out: a structured binding is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(atlas);
  }
  auto atlas = std::make_unique<FontAtlas>();
  if (!atlas->load(file, why)) return nullptr;
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? missing_ : it->second;
}

// The result is in bake-size pixels, like Glyph::advance; callers scale it to the text size.
float FontAtlas::kerning(const Glyph& a, const Glyph& b) const {
  if (!font_) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, a.index, b.index)) *
         font_->scale;
}

float FontAtlas::measure(std::string_view line, float size) const {
  float w = 0.0f;
  const Glyph* prev = nullptr;
  for (std::size_t i = 0; i < line.size();) {
    const Glyph& g = glyph(decodeUtf8(line, i));
    if (prev) w += kerning(*prev, g);
    w += g.advance;
    prev = &g;
  }
  return w * size / kBakeSize;
}

// The lines are views into `text` and are valid only as long as its characters are.
void FontAtlas::wrap(std::string_view text, float size, float width,
                     std::vector<std::string_view>& lines) const {
  lines.clear();
  std::size_t start = 0;
  // The <= lets a final newline yield a last empty line: "a\n" gives "a" and "". Empty text gives
  // one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    // Greedy: take words while the line still fits.
    while (!para.empty()) {
      std::size_t cut = para.size();
      if (measure(para, size) > width) {
        std::size_t best = std::string_view::npos;
        for (std::size_t sp = para.find(' '); sp != std::string_view::npos;
             sp = para.find(' ', sp + 1)) {
          if (measure(para.substr(0, sp), size) > width) break;
          best = sp;
        }
        // When not even the first word fits, the line ends at the first space, or takes the whole
        // paragraph if there is none: a long word sticks out rather than being split.
        if (best == std::string_view::npos) best = para.find(' ');
        if (best != std::string_view::npos) cut = best;
      }
      lines.push_back(para.substr(0, cut));
      // The space at the cut is dropped. If "one two" fits but "one two three" does not, cut is 7
      // and "three" remains.
      para = cut < para.size() ? para.substr(cut + 1) : std::string_view{};
    }
    // The loop above adds nothing for an empty paragraph, so its blank line is added here.
    if (text.substr(start, end - start).empty()) lines.push_back({});
    start = end + 1;
  }
}

// Appends its quads to `out` without clearing it. The wrapped lines go into the shared member
// lines_, so one atlas must not lay out text on two threads at once.
void FontAtlas::layout(std::string_view text, float size, const Rect& rect, TextAlignment alignment,
                       std::vector<Quad>& out) const {
  if (!loaded() || text.empty() || size <= 0.0f) return;
  // The half pixel of slack keeps text in a box sized to its own measured width from wrapping
  // through rounding.
  wrap(text, size, rect.size.x + 0.5f, lines_);
  const float k = size / kBakeSize;
  const float lh = lineHeight(size);
  const float total = lh * static_cast<float>(lines_.size());
  // Relies on the enumerators running row by row, three to a row: 5 gives column 2 and row 1, the
  // right of the middle row.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 top, 1 middle, 2 bottom
  // Y points up and `top` is the upper edge of the first line. In a box from 0 to 100, two lines
  // of 20 start at 100, 70 or 40.
  float top = row == 0   ? rect.max().y
              : row == 1 ? rect.center().y + total * 0.5f
                         : rect.min.y + total;
  // Lines are placed on whole pixels, so text does not shimmer as its box moves.
  top = std::round(top);
  for (std::size_t n = 0; n < lines_.size(); ++n) {
    const std::string_view line = lines_[n];
    const float w = measure(line, size);
    float x = column == 0   ? rect.min.x
              : column == 1 ? rect.center().x - w * 0.5f
                            : rect.max().x - w;
    x = std::round(x);
    const float baseline = std::round(top - lh * static_cast<float>(n) - ascent_ * k);
    const Glyph* prev = nullptr;
    for (std::size_t i = 0; i < line.size();) {
      const Glyph& g = glyph(decodeUtf8(line, i));
      if (prev) x += kerning(*prev, g) * k;
      // Glyphs without pixels, such as spaces, make no quad and only move x on.
      if (g.size.x > 0.0f)
        out.push_back(
            {Rect{{x + g.offset.x * k, baseline + g.offset.y * k}, g.size * k}, g.uvMin, g.uvMax});
      x += g.advance * k;
      prev = &g;
    }
  }
}

}  // namespace engine
