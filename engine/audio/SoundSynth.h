#pragma once
// The recipes that make every sound of the game from oscillators and filtered noise, so the game
// ships no sound files. Each recipe stretches to the length it is asked for and uses a fixed
// seed, so the same name and length always give the same samples.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  static bool Has(const std::string& name);
  // Loopable recipes end where they begin, so a looping channel has no seam.
  static bool Loops(const std::string& name);
  // Mono samples in -1..1 at kSampleRate; empty when there is no recipe for the name.
  static std::vector<float> Make(const std::string& name, std::size_t frames);
  static std::vector<std::string> Names();
};

}  // namespace engine
