#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

static_assert(SoundBank::kSampleRate == SoundSynth::kSampleRate);

namespace {

SoundBank::Samples Quantised(const std::vector<float>& synth) {
  SoundBank::Samples out(synth.size());
  std::transform(synth.begin(), synth.end(), out.begin(), SampleFromFloat);
  return out;
}

}  // namespace

SoundBank& SoundBank::operator=(SoundBank&& other) noexcept {
  if (this != &other) {
    StopWorker();
    clips_ = std::move(other.clips_);
    reported_ = std::move(other.reported_);
    silence_ = std::move(other.silence_);
    stop_ = std::move(other.stop_);
    worker_ = std::move(other.worker_);
  }
  return *this;
}

SoundBank::~SoundBank() { StopWorker(); }

void SoundBank::StopWorker() {
  if (!worker_.joinable()) return;
  // The worker owns what it touches (its clip list and the slots), so at quit it may finish the
  // clip in hand on its own instead of holding the exit up for the rest.
  stop_->store(true);
  worker_.detach();
}

std::size_t SoundBank::FramesOf(const AudioClip& clip) {
  // Content caps lengths well below this; the cap keeps a bad value from eating memory.
  constexpr float kMaxSeconds = 600.0f;
  float seconds = std::isfinite(clip.length) ? std::clamp(clip.length, 0.0f, kMaxSeconds) : 0.0f;
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
}

void SoundBank::Generate(const std::vector<AudioClip>& clips) {
  for (const AudioClip& c : clips) Add(c);
}

void SoundBank::Add(const AudioClip& clip) {
  const std::size_t frames = FramesOf(clip);
  Samples samples = Quantised(SoundSynth::Make(clip.name, frames));
  if (samples.empty()) {
    Log::Error("sound bank: no recipe for clip '" + clip.name + "'; it plays silent");
    samples.assign(frames, 0);
  }
  reported_.insert(clip.name);
  auto slot = std::make_shared<Slot>();
  slot->samples = std::make_shared<const Samples>(std::move(samples));
  slot->ready.store(true, std::memory_order_release);
  clips_[clip.name] = std::move(slot);
}

void SoundBank::GenerateInBackground(const std::vector<AudioClip>& clips) {
  struct Job {
    std::string name;
    std::size_t frames;
    std::shared_ptr<Slot> slot;
  };
  std::vector<Job> jobs;
  for (const AudioClip& c : clips) {
    const std::size_t frames = FramesOf(c);
    reported_.insert(c.name);
    // A name without a recipe is reported now, on this thread, as Generate would.
    if (!SoundSynth::Has(c.name)) {
      Add(c);
      continue;
    }
    auto slot = std::make_shared<Slot>();
    clips_[c.name] = slot;
    jobs.push_back({c.name, frames, std::move(slot)});
  }
  if (jobs.empty()) return;
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.frames < b.frames; });
  StopWorker();
  stop_ = std::make_shared<std::atomic<bool>>(false);
  worker_ = std::thread([jobs = std::move(jobs), stop = stop_] {
    for (const Job& j : jobs) {
      if (stop->load()) return;
      j.slot->samples = std::make_shared<const Samples>(Quantised(SoundSynth::Make(j.name, j.frames)));
      j.slot->ready.store(true, std::memory_order_release);
      j.slot->ready.notify_all();
    }
  });
}

bool SoundBank::ready() const {
  for (const auto& [name, slot] : clips_)
    if (!slot->ready.load(std::memory_order_acquire)) return false;
  return true;
}

std::shared_ptr<const SoundBank::Samples> SoundBank::Silence() const {
  if (!silence_)
    silence_ = std::make_shared<const Samples>(static_cast<std::size_t>(kSilenceSeconds * kSampleRate), AudioSample{0});
  return silence_;
}

std::shared_ptr<const SoundBank::Samples> SoundBank::Share(const std::string& name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) {
    Slot& slot = *it->second;
    slot.ready.wait(false, std::memory_order_acquire);
    return slot.samples;
  }
  if (reported_.insert(name).second) Log::Error("sound bank: unknown clip '" + name + "'; playing silence");
  return Silence();
}

std::shared_ptr<const SoundBank::Samples> SoundBank::ShareIfReady(const std::string& name) const {
  auto it = clips_.find(name);
  if (it != clips_.end() && !it->second->ready.load(std::memory_order_acquire)) return nullptr;
  return Share(name);
}

}  // namespace engine
