// Start-up as a player meets it: the whole game process from launch to the end of its first frame
// (and quit), headless, and in a window on a virtual display when one can be started. Each figure
// is the median of several fresh processes on fresh data folders.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 5;

// The game built beside this program, or another build named by KICKABOUT_BIN (to compare two).
const char* GameBinary() {
  const char* other = std::getenv("KICKABOUT_BIN");
  return other && *other ? other : KA_GAME_BINARY;
}

// Wall milliseconds of one run of argv, or -1 when it could not run or failed.
double RunMs(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string FreshDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kickabout-start-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void Median(benchmark::State& state, const std::vector<std::string>& prefix) {
  std::vector<double> runs;
  for (auto _ : state) {
    runs.clear();
    for (int i = 0; i < kRuns; ++i) {
      std::string data = FreshDataDir();
      std::vector<std::string> args = prefix;
      for (const char* a : {GameBinary(), "--frames", "1", "--data-dir"}) args.push_back(a);
      args.push_back(data);
      if (prefix.empty()) args.insert(args.begin() + 1, "--headless");
      double ms = RunMs(args);
      std::filesystem::remove_all(data);
      if (ms < 0) {
        state.SkipWithError("the game did not run to its first frame");
        return;
      }
      runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    state.SetIterationTime(runs[kRuns / 2] / 1000.0);
  }
  state.counters["median_ms"] = runs[kRuns / 2];
  state.counters["min_ms"] = runs.front();
  state.counters["max_ms"] = runs.back();
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) { Median(state, {}); }

// The window's first frame is drawn; Xvfb's own start is in the figure, so the raw line below
// (the virtual display running `true`) is the floor to read it against.
void BM_StartToFirstFrameWindow(benchmark::State& state) {
  if (RunMs({"xvfb-run", "-a", "true"}) < 0) {
    state.SkipWithError("no virtual display (xvfb-run) to open a window on");
    return;
  }
  Median(state, {"xvfb-run", "-a", "env", "SDL_AUDIODRIVER=dummy"});
}

void BM_RawVirtualDisplay(benchmark::State& state) {
  std::vector<double> runs;
  for (auto _ : state) {
    runs.clear();
    for (int i = 0; i < kRuns; ++i) {
      double ms = RunMs({"xvfb-run", "-a", "true"});
      if (ms < 0) {
        state.SkipWithError("no virtual display (xvfb-run)");
        return;
      }
      runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    state.SetIterationTime(runs[kRuns / 2] / 1000.0);
  }
  state.counters["median_ms"] = runs[kRuns / 2];
}

BENCHMARK(BM_StartToFirstFrameHeadless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawVirtualDisplay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
