// Start-up as a player meets it: the whole game process from launch to the end of its first frame
// (and quit), headless, drawn offscreen, and in a window on a virtual display. Each figure is the
// median of several fresh processes on fresh data folders, with the process's peak memory and
// the game's own phase times (its `--stats`) beside it.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 5;
// Frames a headless run with screenshots plays, at most, looking for its first picture.
constexpr int kShotSearchFrames = 120;

// This program's folder in the build tree (bench/), found at run time.
std::string BenchDir() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// The game built beside this program, or another build named by KICKABOUT_BIN (to compare two).
std::string GameBinary() {
  const char* other = std::getenv("KICKABOUT_BIN");
  return other && *other ? std::string(other) : BenchDir() + "/../app/kickabout";
}

struct Run {
  double ms = -1;  // wall time; -1 when it could not run or failed
  std::string out;
};

// One run of argv with stdout kept (stderr dropped), and extra environment entries.
Run Spawn(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  Run r;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The extra entries go first: the first of two with one name is the one that counts.
  std::vector<std::string> envStrings(env);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  std::string outPath = (std::filesystem::temp_directory_path() / ("kickabout-start-out-" + std::to_string(getpid()))).string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return r;
  int status = 0;
  bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::ifstream in(outPath);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(outPath);
  if (!ok) return r;
  r.ms = ms;
  r.out = text.str();
  return r;
}

std::string FreshDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kickabout-start-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The game's --stats object: the last line of what it printed.
nlohmann::json StatsOf(const std::string& out) {
  std::size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  std::size_t start = out.rfind('\n', end);
  auto j = nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
  return j.is_discarded() ? nlohmann::json{} : j;
}

double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A virtual display for the window runs, started once, so its own start is not in the figure.
class VirtualDisplay {
 public:
  static VirtualDisplay& Shared() {
    static VirtualDisplay d;
    return d;
  }
  std::optional<std::string> display() const { return display_; }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      close(fds[0]);
      return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  pid_t pid_ = 0;
  std::optional<std::string> display_;
};

// Runs the game kRuns times with the given flags and reports the median wall time, peak memory
// and each start-up phase the game measured itself.
void Median(benchmark::State& state, const std::vector<std::string>& flags, const std::vector<std::string>& env = {},
            const std::vector<std::string>& prefix = {}) {
  std::vector<double> wall, rss;
  std::map<std::string, std::vector<double>> phases;
  for (auto _ : state) {
    wall.clear();
    rss.clear();
    phases.clear();
    for (int i = 0; i < kRuns; ++i) {
      std::string data = FreshDir();
      std::vector<std::string> args = prefix;
      args.push_back(GameBinary());
      args.insert(args.end(), flags.begin(), flags.end());
      for (const char* a : {"--stats", "--data-dir"}) args.push_back(a);
      args.push_back(data);
      Run r = Spawn(args, env);
      std::filesystem::remove_all(data);
      if (r.ms < 0) {
        state.SkipWithError("the game did not run to its first frame");
        return;
      }
      wall.push_back(r.ms);
      nlohmann::json stats = StatsOf(r.out);
      if (stats.contains("peak_rss_mb")) rss.push_back(stats["peak_rss_mb"].get<double>());
      if (stats.contains("startup_ms"))
        for (const auto& [phase, ms] : stats["startup_ms"].items()) phases[phase].push_back(ms.get<double>());
    }
    state.SetIterationTime(MedianOf(wall) / 1000.0);
  }
  std::sort(wall.begin(), wall.end());
  state.counters["median_ms"] = MedianOf(wall);
  state.counters["min_ms"] = wall.front();
  state.counters["max_ms"] = wall.back();
  state.counters["peak_rss_mb"] = MedianOf(rss);
  for (const auto& [phase, ms] : phases) state.counters[phase + "_ms"] = MedianOf(ms);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) { Median(state, {"--headless", "--frames", "1"}); }

// The first picture a headless run draws offscreen: the frame of its first screenshot, found by
// one run first, then timed to that frame.
void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
  std::string shots = FreshDir(), data = FreshDir();
  Run probe = Spawn({GameBinary(), "--headless", "--frames", std::to_string(kShotSearchFrames), "--screenshot", shots,
                     "--data-dir", data});
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(shots)) names.push_back(f.path().filename().string());
  std::filesystem::remove_all(shots);
  std::filesystem::remove_all(data);
  std::sort(names.begin(), names.end());
  // Named frameNNNNNN-cause.png.
  int frame = 0;
  if (probe.ms >= 0 && !names.empty() && names.front().rfind("frame", 0) == 0) frame = std::atoi(names.front().c_str() + 5);
  if (frame <= 0) {
    state.SkipWithError("no offscreen picture within the searched frames (no EGL here?)");
    return;
  }
  std::string dir = FreshDir();
  Median(state, {"--headless", "--frames", std::to_string(frame), "--screenshot", dir});
  std::filesystem::remove_all(dir);
  state.counters["shot_frame"] = frame;
}

// The window's first frame is drawn and shown on a virtual display that is already up.
void BM_StartToFirstFrameWindow(benchmark::State& state) {
  std::optional<std::string> display = VirtualDisplay::Shared().display();
  if (!display) {
    state.SkipWithError("no virtual display (Xvfb) to open a window on");
    return;
  }
  Median(state, {"--frames", "1"}, {"DISPLAY=" + *display, "SDL_AUDIODRIVER=dummy"});
}

// The same with the display started for each run, as `xvfb-run` does; the raw line below (the
// virtual display running `true`) is the floor to read it against.
void BM_StartToFirstFrameWindowWithDisplayStart(benchmark::State& state) {
  if (Spawn({"xvfb-run", "-a", "true"}).ms < 0) {
    state.SkipWithError("no virtual display (xvfb-run) to open a window on");
    return;
  }
  Median(state, {"--frames", "1"}, {}, {"xvfb-run", "-a", "env", "SDL_AUDIODRIVER=dummy"});
}

void BM_RawVirtualDisplay(benchmark::State& state) {
  std::vector<double> runs;
  for (auto _ : state) {
    runs.clear();
    for (int i = 0; i < kRuns; ++i) {
      double ms = Spawn({"xvfb-run", "-a", "true"}).ms;
      if (ms < 0) {
        state.SkipWithError("no virtual display (xvfb-run)");
        return;
      }
      runs.push_back(ms);
    }
    state.SetIterationTime(MedianOf(runs) / 1000.0);
  }
  state.counters["median_ms"] = MedianOf(runs);
}

// Seconds of autoplay before a window's memory is read (KA_WINDOW_SECONDS, default 60).
double WindowSeconds() {
  const char* s = std::getenv("KA_WINDOW_SECONDS");
  double v = s && *s ? std::atof(s) : 0;
  return v > 0 ? v : 60.0;
}

// Peak memory of a window after a minute of play, beside the same window with none of the game in
// it (raw_peak_rss_mb: a bare GLES context drawing with as many programs as the renderer builds).
// One run each: they are long, and peak memory hardly varies between runs.
void BM_WindowMemoryAfterPlay(benchmark::State& state) {
  std::optional<std::string> display = VirtualDisplay::Shared().display();
  if (!display) {
    state.SkipWithError("no virtual display (Xvfb) to open a window on");
    return;
  }
  const std::vector<std::string> env = {"DISPLAY=" + *display, "SDL_AUDIODRIVER=dummy"};
  const std::string seconds = std::to_string(WindowSeconds());
  constexpr int kGamePrograms = 7;  // the renderer's mesh kinds, depth, sky, sprites and the UI
  double game = -1, raw = -1;
  for (auto _ : state) {
    std::string data = FreshDir();
    Run g = Spawn({GameBinary(), "--autoplay", "--seconds", seconds, "--stats", "--data-dir", data}, env);
    std::filesystem::remove_all(data);
    Run b = Spawn({BenchDir() + "/bench_bare_window", std::to_string(kGamePrograms), seconds}, env);
    if (g.ms < 0 || b.ms < 0) {
      state.SkipWithError("the game or the bare window did not run");
      return;
    }
    nlohmann::json gs = StatsOf(g.out), bs = StatsOf(b.out);
    game = gs.value("peak_rss_mb", -1.0);
    raw = bs.value("peak_rss_mb", -1.0);
    state.SetIterationTime(g.ms / 1000.0);
  }
  state.counters["peak_rss_mb"] = game;
  state.counters["raw_peak_rss_mb"] = raw;
  state.counters["game_share_mb"] = game - raw;
  state.counters["rss_ratio"] = raw > 0 ? game / raw : 0;
}

BENCHMARK(BM_StartToFirstFrameHeadless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameOffscreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawVirtualDisplay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameWindowWithDisplayStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMemoryAfterPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
