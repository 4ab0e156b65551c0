// Feeds the level parser a few hundred mutated copies of the shipped levels and random bytes:
// it must never crash, and its answer must stay coherent (a level, or at least one positioned
// error, never both).
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level_file.h"

namespace {

using content::ContentError;

std::vector<std::string> shippedTexts() {
  std::vector<std::string> out;
  const auto dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "levels";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".level") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    out.push_back(buffer.str());
  }
  return out;
}

// One random edit of the kind a slip of the hand or a broken tool makes.
void mutate(std::string& s, std::mt19937& rng) {
  static const std::string kBytes = "#.PESCWVBXGK*DFRO :\n\r\t-0123456789x\xff\x80Q/aZ";
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  const std::size_t at = s.empty() ? 0 : pick(s.size() - 1);
  switch (pick(6)) {
    case 0:  // overwrite a byte
      if (!s.empty()) s[at] = kBytes[pick(kBytes.size() - 1)];
      break;
    case 1:  // insert a byte
      s.insert(s.begin() + std::ptrdiff_t(at), kBytes[pick(kBytes.size() - 1)]);
      break;
    case 2:  // delete a run
      s.erase(at, pick(40));
      break;
    case 3:  // duplicate a run
      s.insert(at, s.substr(at, pick(80)));
      break;
    case 4:  // cut the file short
      s.resize(at);
      break;
    case 5:  // any byte at all
      if (!s.empty()) s[at] = char(pick(255));
      break;
    default:  // swap two bytes
      if (s.size() > 2) std::swap(s[at], s[pick(s.size() - 1)]);
      break;
  }
}

void expectCoherent(const std::string& text) {
  std::vector<ContentError> errors;
  const auto level = content::parseLevel(text, "07.level", errors);
  ASSERT_NE(bool(level), !errors.empty()) << text;
  ASSERT_LE(errors.size(), std::size_t(content::kMaxErrorsPerFile) + 1);
  for (const ContentError& e : errors) {
    EXPECT_EQ(e.file, "07.level");
    EXPECT_GE(e.line, 1);
    EXPECT_GE(e.column, 1);
    EXPECT_FALSE(e.message.empty());
  }
  if (!level) return;
  ASSERT_TRUE(level->spawn);
  ASSERT_EQ(level->rows.size(), std::size_t(level->height));
  for (const std::string& row : level->rows) ASSERT_EQ(row.size(), std::size_t(level->width));
  EXPECT_EQ(level->tileAt(level->spawn->column, level->spawn->row), content::TileKind::Spawn);
}

TEST(LevelParserFuzz, MutatedLevelsNeverCrashAndAnswerCoherently) {
  const std::vector<std::string> seeds = shippedTexts();
  ASSERT_FALSE(seeds.empty());
  std::mt19937 rng(20240611);
  for (int i = 0; i < 400; ++i) {
    std::string text = seeds[std::size_t(i) % seeds.size()];
    const int edits = 1 + int(rng() % 8);
    for (int k = 0; k < edits; ++k) mutate(text, rng);
    SCOPED_TRACE(i);
    expectCoherent(text);
  }
}

TEST(LevelParserFuzz, RandomBytesNeverCrash) {
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    std::string text(rng() % 600, '\0');
    for (char& c : text) c = char(rng() % 256);
    if (i % 2) text = "mission: Mission" + std::to_string(i % 8) + "\nmap:\n" + text;
    SCOPED_TRACE(i);
    expectCoherent(text);
  }
}

}  // namespace
