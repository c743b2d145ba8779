#include <gtest/gtest.h>

#include "game/rules/LevelAdvance.h"

namespace {

using game::LevelProgress;
using game::LevelWrap;

struct Case {
  const char* name;
  LevelProgress from;
  int templates;
  bool zoneLevel;
  LevelWrap wrap;
  LevelProgress to;
  bool zoneCompleted, wrapped, firstZone;
};

class LevelAdvanceRule : public ::testing::TestWithParam<Case> {};

TEST_P(LevelAdvanceRule, MovesTheProgress) {
  const Case& c = GetParam();
  game::LevelAdvance r = game::AdvanceLevel(c.from, c.templates, c.zoneLevel, c.wrap);
  EXPECT_EQ(r.next, c.to);
  EXPECT_EQ(r.zoneCompleted, c.zoneCompleted);
  EXPECT_EQ(r.wrapped, c.wrapped);
  EXPECT_EQ(r.firstZoneCompleted(), c.firstZone);
}

// Progress fields: level, sub-level, zone, zone counter, trophies, zones achievement.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelAdvanceRule,
    ::testing::Values(
        Case{"inside_a_zone", {0, 0, 0, 0, 0, 0}, 6, false, {}, {1, 1, 0, 0, 0, 0}, false, false, false},
        Case{"first_zone_done", {2, 2, 0, 0, 0, 0}, 6, true, {}, {3, 0, 1, 1, 1, 1}, true, false, true},
        Case{"later_zone_done", {4, 3, 1, 4, 4, 2}, 6, true, {}, {5, 0, 2, 5, 5, 3}, true, false, false},
        // The zone count restarts after a wrap, so the first zone after it counts as first again.
        Case{"first_zone_after_wrap", {3, 0, 0, 7, 7, 0}, 6, true, {}, {4, 0, 1, 8, 8, 1}, true, false, true},
        // The last template wraps: no trophy and no achievement progress, even on a zone level.
        Case{"last_template_wraps", {5, 2, 1, 3, 3, 1}, 6, true, {}, {2, 2, 0, 4, 3, 1}, false, true, false},
        Case{"last_template_plain", {5, 4, 3, 9, 9, 5}, 6, false, {}, {2, 2, 0, 10, 9, 5}, false, true, false},
        Case{"wrap_point_from_content", {29, 5, 5, 5, 5, 5}, 30, true, {4, 1}, {4, 1, 0, 6, 5, 5}, false, true, false},
        Case{"one_before_last", {4, 1, 0, 0, 0, 0}, 6, false, {}, {5, 2, 0, 0, 0, 0}, false, false, false},
        // A stored index past the list (templates removed) wraps rather than running off the end.
        Case{"index_past_the_list", {9, 0, 2, 2, 2, 2}, 6, false, {}, {2, 2, 0, 3, 2, 2}, false, true, false},
        Case{"single_template", {0, 0, 0, 0, 0, 0}, 1, false, {0, 0}, {0, 0, 0, 1, 0, 0}, false, true, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(LevelAdvanceRuleSteps, TheSubLevelIsSteppedBeforeAZoneRestartsIt) {
  game::LevelAdvance r = game::AdvanceLevel({2, 2, 0, 0, 0, 0}, 6, true);
  EXPECT_EQ(r.steppedSubLevelZone, 3);
  EXPECT_EQ(r.next.subLevelZone, 0);
}

}  // namespace
