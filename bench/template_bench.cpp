// A frame of every shipped level template, twice: idle (the level started, nobody touching the
// ball, defenders on their marks, the keeper on its patrol) and with the autoplay bot playing it.
// Each reports the time of a frame and `allocs_per_frame`, the heap allocations of a steady frame,
// which should be 0 on every template.
//
// The bot plays each template twice on one app: the first time warms every buffer the level
// grows to, the second is counted. A bot frame is steady when the level is in play (not yet passed
// or failed), no scene loads and no component comes, goes, or is enabled or disabled (a press
// that brings up the joystick, a defender going down as a ragdoll, a panel or a pickup shown or
// hidden); `allocs_per_play_frame` counts every frame in play. `--seed=N` plays every template on
// another seed (1 unless given), which moves the defenders' choices and so the busiest moments.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/GameContent.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/scenes/GameplayScene.h"
#include "tests/support/GameHarness.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kFrameSeconds = app::App::kHeadlessFrameSeconds;
constexpr double kStartSeconds = 1.0;   // the start sequence has spawned everything
constexpr int kIdleWarmupFrames = 120;  // then the idle level runs this long before counting
constexpr int kIdleFrames = 300;        // counted idle frames per template
constexpr double kLevelSeconds = 60.0;  // a bot pass longer than this is cut off
constexpr int kLoadFrames = 600;        // for a scene load to come up

const std::string& ShippedContentDir() {
  static const std::string dir = game::GameContent::ResolveDir("");
  return dir;
}

std::uint64_t g_seed = 1;  // the seed of every run, from --seed=N

game::GameplayManager* GM() { return game::GameplayManager::Instance.get(); }

// The app on the shipped content with the stored level set before the first scene loads.
class TemplateRun {
 public:
  TemplateRun(int level, bool autoplay) : level_(level), h_(Options(autoplay)) {
    game::GenericVariables::setLevelNumber(level);
    // A returning player: the free boosts were offered before, so no offer covers the pitch.
    game::GenericVariables::SetFreeStrength("YES");
    game::GenericVariables::SetFreeMagnet("YES");
    h_.app().Start();
    WaitForLevel();
  }

  bool InGameplay() { return GM() && h_.engine().activeScene().name() == game::kGameplaySceneName; }
  bool InPlay() { return InGameplay() && !GM()->_levelFailCheck && !GM()->_levelPassedCheck; }
  // Empty when the template runs as asked; otherwise why not.
  std::string Problem() {
    if (!InGameplay()) return "the gameplay scene never came up";
    if (GM()->levelNum != level_) return "the stored level did not stick";
    return {};
  }
  // The same template loaded again, as a retry does.
  void Reload() {
    game::GenericVariables::setLevelNumber(level_);
    h_.engine().LoadScene(game::kGameplaySceneName);
    h_.app().Frame();
    WaitForLevel();
  }
  testing_support::GameHarness& harness() { return h_; }

 private:
  static testing_support::HarnessOptions Options(bool autoplay) {
    testing_support::HarnessOptions o;
    o.start = false;
    o.autoplay = autoplay;
    o.contentDir = ShippedContentDir();
    o.captureLog = false;
    o.seed = g_seed;
    return o;
  }
  void WaitForLevel() {
    for (int i = 0; i < kLoadFrames && !InGameplay(); ++i) h_.app().Frame();
  }

  int level_;
  testing_support::GameHarness h_;
};

struct Counted {
  double ms = 0;
  long frames = 0;
  std::uint64_t allocs = 0;
  long playFrames = 0;
  std::uint64_t playAllocs = 0;
};

double AllocsPerFrame(std::uint64_t allocs, long frames) {
  if (!bench_support::CountingAllocations() || frames <= 0) return -1;
  return static_cast<double>(allocs) / static_cast<double>(frames);
}

void BM_TemplateIdleFrame(benchmark::State& state) {
  TemplateRun run(static_cast<int>(state.range(0)), false);
  if (std::string why = run.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  run.harness().StepSeconds(kStartSeconds);
  run.harness().StepFrames(kIdleWarmupFrames);
  Counted c;
  for (auto _ : state) {
    bench_support::AllocWindow window;
    auto t0 = SteadyClock::now();
    run.harness().app().Frame();
    double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
    std::uint64_t a = window.count();
    window.Report();
    state.SetIterationTime(ms / 1000.0);
    c.ms += ms;
    c.allocs += a;
    ++c.frames;
    if (!run.InPlay()) {
      state.SkipWithError("the idle level ended");
      return;
    }
  }
  state.counters["allocs_per_frame"] = AllocsPerFrame(c.allocs, c.frames);
}

// One pass of the bot through the loaded template; steady frames counted into c when given.
// Returns whether the level ended (passed or failed) within the time allowed.
bool BotPass(TemplateRun& run, Counted* c, long* frames) {
  engine::Engine& e = run.harness().engine();
  const int limit = static_cast<int>(kLevelSeconds / kFrameSeconds);
  for (int i = 0; i < limit; ++i) {
    if (!run.InPlay()) return true;
    const int loads = e.sceneLoadCount();
    const std::size_t components = e.components().size();
    const std::uint64_t activations = e.activationChanges();
    bench_support::AllocWindow window;
    auto t0 = SteadyClock::now();
    run.harness().app().Frame();
    double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
    std::uint64_t a = window.count();
    ++*frames;
    if (!c || e.sceneLoadCount() != loads || e.IsLoadPending() || !run.InPlay()) continue;
    c->playAllocs += a;
    ++c->playFrames;
    if (e.components().size() != components || e.activationChanges() != activations) continue;
    window.Report();
    c->ms += ms;
    c->allocs += a;
    ++c->frames;
  }
  return !run.InPlay();
}

void BM_TemplateBotFrame(benchmark::State& state) {
  TemplateRun run(static_cast<int>(state.range(0)), true);
  if (std::string why = run.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  Counted c;
  long frames = 0;
  bool ended = false;
  for (auto _ : state) {
    BotPass(run, nullptr, &frames);
    run.Reload();
    if (std::string why = run.Problem(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    ended = BotPass(run, &c, &frames);
    state.SetIterationTime(c.ms / 1000.0);
  }
  state.counters["allocs_per_frame"] = AllocsPerFrame(c.allocs, c.frames);
  state.counters["allocs_per_play_frame"] = AllocsPerFrame(c.playAllocs, c.playFrames);
  state.counters["frame_us"] = c.frames ? c.ms * 1000.0 / static_cast<double>(c.frames) : -1;
  state.counters["steady_frames"] = static_cast<double>(c.frames);
  state.counters["steady_share"] = frames ? static_cast<double>(c.frames) / static_cast<double>(frames) : -1;
  state.counters["level_ended"] = ended ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  // --seed=N is ours; the rest go to the benchmark library, which refuses what it does not know.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      g_seed = std::strtoull(argv[i] + 7, nullptr, 10);
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  const int templates = static_cast<int>(game::GameContent::Load(ShippedContentDir()).levels.size());
  benchmark::RegisterBenchmark("BM_TemplateIdleFrame", BM_TemplateIdleFrame)
      ->DenseRange(0, templates - 1)
      ->Iterations(kIdleFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_TemplateBotFrame", BM_TemplateBotFrame)
      ->DenseRange(0, templates - 1)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return bench::RunBenchmarks(argc, argv);
}
