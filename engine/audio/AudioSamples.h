#pragma once
// Clip samples as the bank keeps them and the mixer reads them: mono, 16 bits a sample, half the
// memory of floats and finer than the ear can tell apart.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

using AudioSample = std::int16_t;
using AudioSamples = std::vector<AudioSample>;

inline constexpr float kAudioSampleScale = 32767.0f;

inline float SampleToFloat(AudioSample s) { return static_cast<float>(s) * (1.0f / kAudioSampleScale); }

// -1..1 to a sample, rounded; anything outside (or not a number) is clamped first.
inline AudioSample SampleFromFloat(float x) {
  const float clamped = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
  return static_cast<AudioSample>(std::lround(clamped * kAudioSampleScale));
}

}  // namespace engine
