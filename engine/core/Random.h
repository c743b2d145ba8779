#pragma once
// Seeded randomness for the whole run. Every draw in the game goes through here so a run with
// the same seed and input is exact.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static std::uint64_t Seed();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static std::uint64_t NextU64();
};

}  // namespace engine
