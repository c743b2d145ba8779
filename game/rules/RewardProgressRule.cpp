/*
 * Stateless rules; the order of the tests in Route sets which destination wins.
 */
#include "game/rules/RewardProgressRule.h"

#include <algorithm>

namespace game {

// At 0.35 per level an empty bar goes 0.35, 0.70, then 1.0.
float RewardProgressRule::Fill(float progress, float perLevel) { return std::min(progress + perLevel, 1.0f); }

AfterProgress RewardProgressRule::Route(float filled, int keys, int keysForRoom, bool zoneLevel) {
  if (filled >= 1.0f) return AfterProgress::LevelEndReward;
  if (keys >= keysForRoom && !zoneLevel) return AfterProgress::ChestRoom;
  if (zoneLevel) return AfterProgress::ComboReward;
  return AfterProgress::NextLevel;
}

bool RewardProgressRule::AskRateUs(int level, int keys, int keysForRoom, int every) {
  // An interval of zero or less counts as 1, avoiding a modulo by zero.
  return keys < keysForRoom && level % std::max(1, every) == 0;
}

}  // namespace game
