/*
 * Keeps one generator for the process, and each draw advances it, so results depend on the seed
 * and on the order of all calls. It starts from seed 1 until InitState restarts the sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// splitmix64 seeding a xoshiro256** generator: small, fast, identical on every platform.
struct Rng {
  std::uint64_t seed = 1;
  std::uint64_t s[4]{};
  // Spreads one seed over four words. The mixing is one-to-one and v differs each round, so at
  // most one word can be zero; an all-zero state would yield zeros for good.
  void Init(std::uint64_t v) {
    seed = v;
    for (auto& w : s) {
      v += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = v;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = z ^ (z >> 31);
    }
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
Rng& State() {
  static Rng r = [] {
    Rng x;
    x.Init(1);
    return x;
  }();
  return r;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { State().Init(seed); }
std::uint64_t Random::Seed() { return State().seed; }
std::uint64_t Random::NextU64() { return State().Next(); }

// With span 6, limit is UINT64_MAX - 3, a multiple of 6; draws from there up are retried. Widening
// to 64 bits first keeps the span from overflowing int.
int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw uniform for any span.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  do {
    v = State().Next();
  } while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

// The top 53 bits fit a double exactly, and dividing by 2^53 - 1 lets 1 itself come up.
float Random::Value() {
  return static_cast<float>(static_cast<double>(State().Next() >> 11) / static_cast<double>((1ull << 53) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
