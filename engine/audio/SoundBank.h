#pragma once
// The samples of every clip, made at start by SoundSynth from the clips' names and lengths.
// A name the bank does not know plays as a short silence, reported once.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
 public:
  using Samples = std::vector<float>;  // mono, -1..1, at kSampleRate
  static constexpr int kSampleRate = 44100;
  static constexpr float kSilenceSeconds = 0.1f;

  // Makes every clip; see Add.
  void Generate(const std::vector<AudioClip>& clips);
  // Makes one clip with round(length * kSampleRate) samples (at least one), replacing a clip of
  // the same name. A name without a recipe gets silence of that length and an error line.
  void Add(const AudioClip& clip);

  bool Has(const std::string& name) const { return clips_.count(name) > 0; }
  std::size_t size() const { return clips_.size(); }
  // Samples of a clip; an unknown name gives kSilenceSeconds of silence and one error line per name.
  const Samples& Get(const std::string& name) const { return *Share(name); }
  // The same, shared, so the mixer can hold the samples while it plays them.
  std::shared_ptr<const Samples> Share(const std::string& name) const;

 private:
  std::unordered_map<std::string, std::shared_ptr<const Samples>> clips_;
  mutable std::unordered_set<std::string> reported_;
  mutable std::shared_ptr<const Samples> silence_;
};

}  // namespace engine
