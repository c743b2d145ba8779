// The sound bank: making each shipped clip (a bed is made on the worker while its level is set
// up, so this is how long it takes to be ready), what the bank keeps at start and with a level's
// bed, and the mixer's block with music, a bed below the output rate and an effect.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "game/content/GameContent.h"

namespace {

std::vector<engine::AudioClip> ShippedClips() {
  engine::Log::SetEcho(false);
  static const game::GameContent content = game::GameContent::Load(game::GameContent::ResolveDir(""));
  std::vector<engine::AudioClip> clips;
  for (const auto& [name, clip] : content.sounds.clips) clips.push_back(clip);
  return clips;
}

std::size_t FramesOf(const engine::AudioClip& c) { return static_cast<std::size_t>(c.length * c.sampleRate + 0.5f); }

void BM_MakeClip(benchmark::State& state, engine::AudioClip clip) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    engine::AudioSamples s = engine::SoundSynth::Make(clip.name, FramesOf(clip), clip.sampleRate);
    bytes = s.bytes();
    benchmark::DoNotOptimize(s.data.data());
  }
  state.counters["kept_kb"] = static_cast<double>(bytes) / 1024.0;
  state.counters["rate_hz"] = clip.sampleRate;
}

// What the bank holds once start-up has made its clips, and with the largest bed a level asks for.
void BM_BankResident(benchmark::State& state) {
  const std::vector<engine::AudioClip> clips = ShippedClips();
  std::size_t atStart = 0, withBed = 0, everything = 0;
  for (auto _ : state) {
    engine::SoundBank bank;
    bank.GenerateInBackground(clips);
    for (const auto& c : clips)
      if (!c.onDemand) bank.Get(c.name);
    atStart = bank.residentBytes();
    for (const auto& c : clips) {
      if (!c.onDemand) continue;
      bank.Prepare(c.name);
      bank.Get(c.name);
      withBed = std::max(withBed, bank.residentBytes());
    }
  }
  for (const auto& c : clips) everything += FramesOf(c) * sizeof(engine::AudioSample) * engine::kAudioOutputRate / c.sampleRate;
  state.counters["start_kb"] = static_cast<double>(atStart) / 1024.0;
  state.counters["with_bed_kb"] = static_cast<double>(withBed) / 1024.0;
  state.counters["all_kept_at_44k_kb"] = static_cast<double>(everything) / 1024.0;
}

void BM_MixerBlock(benchmark::State& state) {
  engine::SoundBank bank;
  bank.Generate({{"menu_music", 16.0f}, {"crowd", 12.0f, 22050, true}, {"kick", 0.25f}});
  engine::Mixer mixer;
  mixer.Publish({{1, bank.Share("menu_music"), 1.0f, false, true, 1},
                 {2, bank.Share("crowd"), 0.8f, false, true, 1},
                 {3, bank.Share("kick"), 1.0f, false, true, 1}});
  std::vector<float> out(2 * 1024);
  mixer.Render(out.data(), 1024, 2);
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    bench_support::AllocWindow window;
    mixer.Render(out.data(), 1024, 2);
    allocs += window.count();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs_per_block"] =
      bench_support::CountingAllocations() ? static_cast<double>(allocs) / static_cast<double>(state.iterations()) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  for (const engine::AudioClip& c : ShippedClips())
    benchmark::RegisterBenchmark(("BM_MakeClip/" + c.name).c_str(), BM_MakeClip, c)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BankResident", BM_BankResident)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("BM_MixerBlock", BM_MixerBlock)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
