#pragma once
// Clip samples as the bank keeps them and the mixer reads them: mono, 16 bits a sample, half the
// memory of floats and finer than the ear can tell apart. A clip with nothing high in it (a wind
// or crowd bed) is kept at a lower rate and the mixer steps through it more slowly.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

using AudioSample = std::int16_t;

// What the mixer plays out at; clips made at this rate are played sample for sample.
inline constexpr int kAudioOutputRate = 44100;
// The lowest rate a clip may be kept at: below this even a low hum loses its body.
inline constexpr int kAudioMinClipRate = 8000;

struct AudioSamples {
  int rate = kAudioOutputRate;  // samples a second
  std::vector<AudioSample> data;

  AudioSamples() = default;
  explicit AudioSamples(std::size_t frames, int sampleRate = kAudioOutputRate)
      : rate(sampleRate), data(frames, AudioSample{0}) {}

  std::size_t size() const { return data.size(); }
  bool empty() const { return data.empty(); }
  AudioSample operator[](std::size_t i) const { return data[i]; }
  auto begin() const { return data.begin(); }
  auto end() const { return data.end(); }
  // Resident bytes of the samples.
  std::size_t bytes() const { return data.capacity() * sizeof(AudioSample); }
  bool operator==(const AudioSamples&) const = default;
};

inline constexpr float kAudioSampleScale = 32767.0f;

inline float SampleToFloat(AudioSample s) { return static_cast<float>(s) * (1.0f / kAudioSampleScale); }

// -1..1 to a sample, rounded; anything outside (or not a number) is clamped first.
inline AudioSample SampleFromFloat(float x) {
  const float clamped = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
  return static_cast<AudioSample>(std::lround(clamped * kAudioSampleScale));
}

}  // namespace engine
