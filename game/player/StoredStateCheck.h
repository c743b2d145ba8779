#pragma once
// Checks the saved profile once at start, before anything reads it: a value outside its valid
// range (a tampered file, an old bug) is clamped into it or set back to its default, with one
// line per repaired key, so no later arithmetic starts from a level index of -2^31 or a NaN.
#include <string>

namespace game {

struct StoredStateLimits {
  int levelCount = 0;    // level templates in play order
  int maxZoneSize = 0;   // levels in the largest zone (0: unknown)
};

class StoredStateCheck {
 public:
  // Returns how many keys were repaired.
  static int Repair(const StoredStateLimits& limits);
  // Counters stay far below the 32-bit limit, so "+ 1" and "+ 2" anywhere never overflow.
  static constexpr int kMaxCounter = 1000000000;
};

}  // namespace game
