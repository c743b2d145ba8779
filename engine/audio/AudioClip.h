#pragma once
// A sound by name and length. The sound bank fills in the samples; the game only names clips.
#include <string>

#include "engine/audio/AudioSamples.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds
  int sampleRate = kAudioOutputRate;  // what the bank keeps it at
  bool onDemand = false;  // made only when the game asks for it, and let go for the next one
  explicit operator bool() const { return !name.empty(); }
};

}  // namespace engine
