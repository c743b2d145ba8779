#pragma once
// The samples of every clip, made by SoundSynth from the clips' names and lengths, either at once
// (Generate) or on a worker thread while the game starts (GenerateInBackground).
// A name the bank does not know plays as a short silence, reported once.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSamples.h"

namespace engine {

class SoundBank {
 public:
  using Samples = AudioSamples;  // mono, 16-bit, at kSampleRate
  static constexpr int kSampleRate = 44100;
  static constexpr float kSilenceSeconds = 0.1f;

  SoundBank() = default;
  SoundBank(SoundBank&&) noexcept = default;
  SoundBank& operator=(SoundBank&&) noexcept;
  ~SoundBank();

  // Makes every clip; see Add.
  void Generate(const std::vector<AudioClip>& clips);
  // The same on a worker thread, shortest clips first, so start-up does not wait for the music.
  // Names without a recipe are reported (and made silent) here, on the calling thread.
  void GenerateInBackground(const std::vector<AudioClip>& clips);
  // Makes one clip with round(length * kSampleRate) samples (at least one), replacing a clip of
  // the same name. A name without a recipe gets silence of that length and an error line.
  void Add(const AudioClip& clip);

  bool Has(const std::string& name) const { return clips_.count(name) > 0; }
  std::size_t size() const { return clips_.size(); }
  // True once every clip has its samples.
  bool ready() const;
  // Samples of a clip, waiting for it if the worker has not made it yet; an unknown name gives
  // kSilenceSeconds of silence and one error line per name.
  const Samples& Get(const std::string& name) const { return *Share(name); }
  // The same, shared, so the mixer can hold the samples while it plays them.
  std::shared_ptr<const Samples> Share(const std::string& name) const;
  // The same without waiting: null while the worker is still making the clip.
  std::shared_ptr<const Samples> ShareIfReady(const std::string& name) const;

 private:
  struct Slot {
    std::atomic<bool> ready{false};
    std::shared_ptr<const Samples> samples;  // written once, before ready
  };
  static std::size_t FramesOf(const AudioClip& clip);
  std::shared_ptr<const Samples> Silence() const;
  void StopWorker();

  std::unordered_map<std::string, std::shared_ptr<Slot>> clips_;
  mutable std::unordered_set<std::string> reported_;
  mutable std::shared_ptr<const Samples> silence_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread worker_;
};

}  // namespace engine
