// Store costs the frame loop pays: the per-frame commit of one changed key, and reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {
namespace fs = std::filesystem;

// Names a scratch directory by process id and clears it at both ends of its life. Two of these
// alive in one process would share the path, and the second would wipe the first one's files.
// Declare it before the store, as the benchmarks do, so the store is destroyed before its
// directory goes.
struct BenchDir {
  BenchDir() : path((fs::temp_directory_path() / ("ka-store-bench-" + std::to_string(getpid()))).string()) {
    fs::remove_all(path);
  }
  ~BenchDir() { fs::remove_all(path); }
  std::string path;
};

// A store the size of a real save: a few hundred keys of mixed types.
std::unique_ptr<engine::Store> OpenFilled(const std::string& dir) {
  auto s = engine::Store::Open(dir);
  // Gives 430 keys: 300 ints, 100 floats (every third i) and 30 strings (every tenth).
  for (int i = 0; i < 300; ++i) {
    s->SetInt("level." + std::to_string(i) + ".stars", i % 4);
    if (i % 3 == 0) s->SetFloat("best." + std::to_string(i), i * 0.5f);
    if (i % 10 == 0) s->SetString("ball." + std::to_string(i), "owned");
  }
  s->Save();
  return s;
}

void BM_CommitOneChangedKey(benchmark::State& state) {
  BenchDir dir;
  auto s = OpenFilled(dir.path);
  int n = 0;
  for (auto _ : state) {
    // The value differs on every pass, so no commit finds the key unchanged.
    s->SetInt("coins", ++n);
    benchmark::DoNotOptimize(s->CommitIfDirty());
  }
}
BENCHMARK(BM_CommitOneChangedKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CommitIfDirtyUnchanged(benchmark::State& state) {
  BenchDir dir;
  auto s = OpenFilled(dir.path);
  for (auto _ : state) benchmark::DoNotOptimize(s->CommitIfDirty());
}
BENCHMARK(BM_CommitIfDirtyUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  auto s = OpenFilled(dir.path);
  // Built outside the loop to keep string construction out of the timing; the key exists, with
  // value 150 % 4 = 2.
  const std::string key = "level.150.stars";
  for (auto _ : state) benchmark::DoNotOptimize(s->GetInt(key));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Open(benchmark::State& state) {
  BenchDir dir;
  // The returned store is destroyed at the end of this statement, before the timed opens begin.
  OpenFilled(dir.path);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Store::Open(dir.path));
}
BENCHMARK(BM_Open)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
