// Store costs: one read of each type (per-frame code does up to 44 a frame), and the main-thread
// time of one Preferences property set (eight reads, eight writes and a flush to a real file).
// The property-set benchmarks time each set on its own (one iteration per repetition), so their
// median and p99 rows are the distribution of single sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/store/preference_store.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;

// Every key of the game with a value, as in a store after some play.
void fillLikeAPlayedGame(PreferenceStore& store) {
  for (const game::KeyInfo& k : game::kKeySchema) {
    switch (k.type) {
      case game::KeyType::Int:
        store.setInt(k.name, 1);
        break;
      case game::KeyType::Float:
        store.setFloat(k.name, 123.5f);
        break;
      case game::KeyType::String:
        store.setString(k.name, game::kCustomizedFlag);
        break;
    }
  }
}

PreferenceStore& readStore() {
  static const auto store = [] {
    auto s = PreferenceStore::inMemory();
    fillLikeAPlayedGame(*s);
    return s;
  }();
  return *store;
}

void BM_ReadInt(benchmark::State& state) {
  const PreferenceStore& store = readStore();
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt(game::kScore.name));
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
  const PreferenceStore& store = readStore();
  for (auto _ : state) benchmark::DoNotOptimize(store.getFloat(game::kControlKeys[10].y.name));
}
BENCHMARK(BM_ReadFloat);

void BM_ReadString(benchmark::State& state) {
  const PreferenceStore& store = readStore();
  for (auto _ : state) benchmark::DoNotOptimize(store.getString(game::kControlKeys[6].flag.name));
}
BENCHMARK(BM_ReadString);

void BM_ReadAbsent(benchmark::State& state) {
  const PreferenceStore& store = readStore();
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("a key nobody wrote", 1));
}
BENCHMARK(BM_ReadAbsent);

// What the play controls read each frame: the eleven flags and 33 positions.
void BM_LayoutReadsOfOneFrame(benchmark::State& state) {
  const PreferenceStore& store = readStore();
  for (auto _ : state) {
    float sum = 0.0f;
    for (const auto& c : game::kControlKeys)
      if (store.getString(c.flag.name) == game::kCustomizedFlag)
        sum += store.getFloat(c.x.name) + store.getFloat(c.y.name) + store.getFloat(c.z.name);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LayoutReadsOfOneFrame);

// A store on disk in a temporary folder, open for the whole run like the game's.
PreferenceStore& diskStore() {
  static support::TempDir dir("store-bench");
  static const auto store = [] {
    auto s = PreferenceStore::open(dir.path());
    fillLikeAPlayedGame(*s);
    s->flush();
    return s;
  }();
  return *store;
}

double p99(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[static_cast<std::size_t>(0.99 * static_cast<double>(s.size() - 1))];
}
double maximum(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

template <class F>
void timeEach(benchmark::State& state, F&& body) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

// The game's case: Instance() then one setter; one of the eight values changes. The set hands
// the change to the save worker and returns; the worker's transactions and checkpoints run
// meanwhile, as they do in the game.
void BM_PreferencesPropertySet(benchmark::State& state) {
  diskStore();
  static int coins = 0;
  timeEach(state, [] { game::Preferences::Instance().setScore(++coins); });
}

// The same set followed by a flush that waits for the disk: what the main thread paid when the
// transaction and its checkpoint ran there (the figures before the save worker).
void BM_PreferencesPropertySetWaitingForTheDisk(benchmark::State& state) {
  PreferenceStore& store = diskStore();
  static int coins = 0;
  timeEach(state, [&] {
    game::Preferences::Instance().setScore(++coins);
    store.flush();
  });
}

// The heaviest flush Preferences can cause: all eight rows change in one transaction.
void BM_FlushOfEightChangedRows(benchmark::State& state) {
  PreferenceStore& store = diskStore();
  static int gen = 0;
  timeEach(state, [&] {
    ++gen;
    for (const game::Key<int>* key :
         {&game::kLevel, &game::kLevelUnlock, &game::kScore, &game::kRateUs, &game::kControl,
          &game::kSwordSelected, &game::kSword1Unlock, &game::kSword2Unlock})
      store.setInt(key->name, gen);
    store.flush();
  });
}

void singleSetSamples(benchmark::internal::Benchmark* b) {
  b->UseManualTime()
      ->Iterations(1)
      ->Repetitions(3000)
      ->ComputeStatistics("p99", p99)
      ->ComputeStatistics("max", maximum)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PreferencesPropertySet)->Apply(singleSetSamples);
BENCHMARK(BM_PreferencesPropertySetWaitingForTheDisk)->Apply(singleSetSamples);
BENCHMARK(BM_FlushOfEightChangedRows)->Apply(singleSetSamples);

}  // namespace

BENCHMARK_MAIN();
