// Cost of reading levels: the whole shipped set (what --check-content and the "GamePlay" builder
// pay once) and one map of the largest size the format allows.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/level_file.h"

namespace {

std::vector<std::pair<std::string, std::string>> shippedLevels() {
  std::vector<std::pair<std::string, std::string>> out;
  const auto dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "levels";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".level") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    out.emplace_back(entry.path().filename().string(), buffer.str());
  }
  return out;
}

void BM_ParseShippedLevels(benchmark::State& state) {
  const auto levels = shippedLevels();
  std::size_t bytes = 0;
  for (const auto& [name, text] : levels) bytes += text.size();
  for (auto _ : state) {
    std::vector<content::ContentError> errors;
    for (const auto& [name, text] : levels) {
      benchmark::DoNotOptimize(content::parseLevel(text, name, errors));
    }
    if (!errors.empty()) state.SkipWithError(errors.front().format().c_str());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.counters["levels"] = double(levels.size());
}
BENCHMARK(BM_ParseShippedLevels)->Unit(benchmark::kMicrosecond);

// A 96 x 96 eliminate level: an open hall of pillars with an enemy in every other row, so the
// reachability search and the per-enemy checks run over the largest grid.
void BM_ParseLargestMap(benchmark::State& state) {
  const int side = content::kMaxMapSide;
  std::string text = "mission: Mission1\ntitle: Hall\nbriefing: Clear the hall.\n";
  std::string map;
  int enemies = 0;
  for (int r = 0; r < side; ++r) {
    std::string row(std::size_t(side), '.');
    row.front() = row.back() = '#';
    if (r == 0 || r == side - 1) row.assign(std::size_t(side), '#');
    if (r % 4 == 2) {
      for (int c = 4; c < side - 4; c += 6) row[std::size_t(c)] = 'O';
    }
    if (r % 2 == 1 && r > 1 && r < side - 2) {
      row[std::size_t(side - 3)] = 'E';
      ++enemies;
    }
    if (r == 1) row[1] = 'P';
    map += row + "\n";
  }
  text += "enemies: " + std::to_string(enemies) + "\nmap:\n" + map;
  for (auto _ : state) {
    std::vector<content::ContentError> errors;
    benchmark::DoNotOptimize(content::parseLevel(text, "40.level", errors));
    if (!errors.empty()) state.SkipWithError(errors.front().format().c_str());
  }
}
BENCHMARK(BM_ParseLargestMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
