/*
 * Steps a copy of the old progress by one level, or restarts it at the wrap point.
 */
#include "game/rules/LevelAdvance.h"

namespace game {

LevelAdvance AdvanceLevel(const LevelProgress& from, int templates, bool zoneLevel, const LevelWrap& wrap) {
  LevelAdvance r;
  r.next = from;
  // With 10 templates, levels 0 to 8 step on and level 9, or anything above it, wraps.
  if (from.level < templates - 1) {
    r.steppedSubLevelZone = from.subLevelZone + 1;
    r.next.subLevelZone = r.steppedSubLevelZone;
    if (zoneLevel) {
      r.zoneCompleted = true;
      r.next.levelZone += 1;
      r.next.levelZoneCounter += 1;
      r.next.trophies += 1;
      r.next.zonesAchievementProgress += 1;
      r.next.subLevelZone = 0;
    }
    r.next.level = from.level + 1;
    return r;
  }
  // Leaving the last template: no trophy and no achievement progress on this path.
  r.wrapped = true;
  r.next.level = wrap.level;
  r.next.levelZone = 0;
  r.next.subLevelZone = wrap.subLevelZone;
  r.steppedSubLevelZone = wrap.subLevelZone;
  // The running total still grows here, although zoneCompleted stays false.
  r.next.levelZoneCounter += 1;
  return r;
}

}  // namespace game
