#pragma once
// The recipes that make every sound of the game from oscillators and filtered noise, so the game
// ships no sound files. Each recipe stretches to the length it is asked for and uses a fixed
// seed, so the same name and length always give the same samples.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioSamples.h"

namespace engine {

class SoundSynth {
 public:
  static bool Has(const std::string& name);
  // Loopable recipes end where they begin, so a looping channel has no seam.
  static bool Loops(const std::string& name);
  // frames mono samples at rate (kept within kAudioMinClipRate..kAudioOutputRate), peaking at the
  // recipe's level; empty when there is no recipe for the name. The long noise beds are made a
  // block at a time straight into the result, so making one holds no work buffer of its length.
  static AudioSamples Make(const std::string& name, std::size_t frames, int rate = kAudioOutputRate);
  static std::vector<std::string> Names();
};

}  // namespace engine
