// An installed game's data folder and font are found from the program's own place: a prefix
// with bin/ and share/velmora/ beside it has one, wherever it was moved; a program elsewhere
// (the build tree) has none and draws with the system's font.
#include "engine/platform/install_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/font_atlas.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FontAtlas;

TEST(InstallDir, AnInstalledGameFindsItsDataAndFontBesideItself) {
  support::TempDir dir;
  const fs::path prefix = dir.path() / "moved" / "prefix";
  fs::create_directories(prefix / "bin");
  const fs::path program = prefix / "bin" / "velmora";
  std::ofstream(program) << "";

  // Not installed yet: no data folder, the system's font.
  EXPECT_EQ(engine::installedDataDir(program), fs::path());
  EXPECT_EQ(FontAtlas::defaultFont(engine::installedDataDir(program)),
            fs::path(FontAtlas::kDefaultFont));

  // The levels in place but no font of its own: still the system's font.
  fs::create_directories(prefix / "share" / "velmora" / "levels");
  EXPECT_EQ(engine::installedDataDir(program), prefix / "share" / "velmora");
  EXPECT_EQ(FontAtlas::defaultFont(prefix / "share" / "velmora"),
            fs::path(FontAtlas::kDefaultFont));

  // With its font, that copy is the one.
  fs::create_directories(prefix / "share" / "velmora" / "fonts");
  fs::copy_file(FontAtlas::kDefaultFont,
                prefix / "share" / "velmora" / "fonts" / FontAtlas::kFontFile);
  const fs::path font = FontAtlas::defaultFont(engine::installedDataDir(program));
  EXPECT_EQ(font, prefix / "share" / "velmora" / "fonts" / FontAtlas::kFontFile);
  std::string why;
  FontAtlas atlas;
  EXPECT_TRUE(atlas.load(font, why)) << why;
}

TEST(InstallDir, TheTestProgramInTheBuildTreeIsNotInstalled) {
  EXPECT_EQ(engine::installedDataDir(), fs::path());
  EXPECT_EQ(FontAtlas::defaultFont(), fs::path(FontAtlas::kDefaultFont));
}

}  // namespace
