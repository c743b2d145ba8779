#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

static_assert(SoundBank::kSampleRate == SoundSynth::kSampleRate);

void SoundBank::Generate(const std::vector<AudioClip>& clips) {
  for (const AudioClip& c : clips) Add(c);
}

void SoundBank::Add(const AudioClip& clip) {
  // Content caps lengths well below this; the cap keeps a bad value from eating memory.
  constexpr float kMaxSeconds = 600.0f;
  float seconds = std::isfinite(clip.length) ? std::clamp(clip.length, 0.0f, kMaxSeconds) : 0.0f;
  auto frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
  Samples samples = SoundSynth::Make(clip.name, frames);
  if (samples.empty()) {
    Log::Error("sound bank: no recipe for clip '" + clip.name + "'; it plays silent");
    samples.assign(frames, 0.0f);
  }
  reported_.insert(clip.name);
  clips_[clip.name] = std::make_shared<const Samples>(std::move(samples));
}

std::shared_ptr<const SoundBank::Samples> SoundBank::Share(const std::string& name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  if (reported_.insert(name).second) Log::Error("sound bank: unknown clip '" + name + "'; playing silence");
  if (!silence_)
    silence_ = std::make_shared<const Samples>(static_cast<std::size_t>(kSilenceSeconds * kSampleRate), 0.0f);
  return silence_;
}

}  // namespace engine
