#pragma once
// The level-advance rule: how the stored progress moves when a level is left forwards (passed,
// or skipped after a rewarded video). Old progress in, new progress out; the caller stores it.
namespace game {

struct LevelProgress {
  int level = 0;                     // "_levelNumber": the template index played next
  int subLevelZone = 0;              // "_subLevelZone": position inside the zone
  int levelZone = 0;                 // "_levelZone": zones completed since the list last wrapped
  int levelZoneCounter = 0;          // "_levelZoneCounter": zones completed in total
  int trophies = 0;                  // "_trophyCollect"
  int zonesAchievementProgress = 0;  // "_zoneCompleteDetailsProgress"
  friend bool operator==(const LevelProgress&, const LevelProgress&) = default;
};

// Where play goes on after the last template (levels.json "wrap"): the first templates are
// played once per install.
struct LevelWrap {
  int level = 2;
  int subLevelZone = 2;
  friend bool operator==(const LevelWrap&, const LevelWrap&) = default;
};

struct LevelAdvance {
  LevelProgress next;
  // The sub-level as first stepped, before a completed zone restarts it at 0.
  int steppedSubLevelZone = 0;
  bool zoneCompleted = false;  // the level left ended its zone
  bool wrapped = false;        // the last template was left and the list starts again
  // The first zone since the list wrapped has just been completed (the next-level step asks
  // for the level-passed advertisement then).
  bool firstZoneCompleted() const { return zoneCompleted && next.levelZone == 1; }
};

// `templates` is the number of level templates; `zoneLevel` whether the level left ends a zone.
LevelAdvance AdvanceLevel(const LevelProgress& from, int templates, bool zoneLevel, const LevelWrap& wrap = {});

}  // namespace game
