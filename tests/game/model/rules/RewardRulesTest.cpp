/*
 * Checks the rules that decide what a player gets after a level, on each day of the calendar and
 * for each tap in the chest room. The rules are called as static functions that take the current
 * state as arguments and return the outcome, so no store or scene is set up. Only the chest room
 * needs several calls in a row: there the state returned by one tap is the input of the next.
 */
#include <gtest/gtest.h>

#include "game/rules/ChestKeys.h"
#include "game/rules/DailyCalendar.h"
#include "game/rules/RewardProgressRule.h"

namespace {

using game::AfterProgress;
using game::CalendarTurn;
using game::ChestPrize;
using game::DailyCalendar;
using game::RewardProgressRule;

// The steps give 0.35, then 0.70, then 1.05, which is cut to 1. The capped values are compared
// exactly because the cap has to give 1.0f itself, while the first two sums may carry rounding.
TEST(RewardProgressRule, FillsBy35PerLevelAndStopsAtFull) {
  float p = 0;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(p = RewardProgressRule::Fill(p, 0.35f));
  EXPECT_NEAR(seen[0], 0.35f, 1e-6);
  EXPECT_NEAR(seen[1], 0.70f, 1e-6);
  EXPECT_EQ(seen[2], 1.0f);
  EXPECT_EQ(seen[3], 1.0f);
}

// The name also becomes the test's name, so it may hold only letters, digits and underscores and
// must be unique in the table.
struct RouteCase {
  const char* name;
  float filled;
  int keys;
  bool zone;
  AfterProgress to;
};
class RewardRoute : public ::testing::TestWithParam<RouteCase> {};
// The literal 3 is the number of keys that opens the chest room, and more than that also counts. A
// full bar is considered first, then a completed zone, then the keys, and the next level is what
// remains.
TEST_P(RewardRoute, PicksTheNextPanel) {
  const RouteCase& c = GetParam();
  EXPECT_EQ(RewardProgressRule::Route(c.filled, c.keys, 3, c.zone), c.to);
}
INSTANTIATE_TEST_SUITE_P(Rules, RewardRoute,
                         ::testing::Values(RouteCase{"full_beats_zone_and_keys", 1.0f, 3, true, AfterProgress::LevelEndReward},
                                           RouteCase{"three_keys", 0.35f, 3, false, AfterProgress::ChestRoom},
                                           RouteCase{"a_fourth_key_still_opens", 0.35f, 4, false, AfterProgress::ChestRoom},
                                           RouteCase{"zone_beats_keys", 0.7f, 3, true, AfterProgress::ComboReward},
                                           RouteCase{"two_keys", 0.7f, 2, false, AfterProgress::NextLevel}),
                         [](const auto& i) { return std::string(i.param.name); });

// The arguments are level, keys held, keys needed and interval. Level 6 is a multiple of 3 and
// asks with two keys, but not with three, because then the chest room opens. Level 7 is not a
// multiple.
TEST(RewardProgressRule, AsksForARatingOnEveryThirdLevelUnlessTheRoomOpens) {
  EXPECT_TRUE(RewardProgressRule::AskRateUs(0, 0, 3, 3));
  EXPECT_TRUE(RewardProgressRule::AskRateUs(6, 2, 3, 3));
  EXPECT_FALSE(RewardProgressRule::AskRateUs(7, 0, 3, 3));
  EXPECT_FALSE(RewardProgressRule::AskRateUs(6, 3, 3, 3));
  EXPECT_TRUE(RewardProgressRule::AskRateUs(5, 0, 3, 0));  // a bad interval asks every level
}

// Day 7 of 7 and a day beyond the week both lead to day 1, but the turn differs, so a finished
// week can be told from an out-of-range day.
TEST(DailyCalendar, StepsThroughTheWeekAndStartsAgain) {
  struct Row {
    int day;
    game::DailyStep step;
  } rows[] = {{1, {2, CalendarTurn::NextDay}},
              {6, {7, CalendarTurn::NextDay}},
              {7, {1, CalendarTurn::CycleCompleted}},
              {9, {1, CalendarTurn::Reset}}};
  for (const Row& r : rows) EXPECT_EQ(DailyCalendar::AfterClaim(r.day, 7), r.step) << "day " << r.day;
}

// The wait is in hours and its end is inclusive: 24.0 is due, 23 hours 59 minutes is not. If
// nothing was ever claimed the elapsed time is ignored, even when it is -100.
TEST(DailyCalendar, AClaimIsDueAfterTheWaitOrWhenNeverClaimed) {
  EXPECT_TRUE(DailyCalendar::ClaimDue(false, -100, 24));
  EXPECT_TRUE(DailyCalendar::ClaimDue(true, 24.0, 24));
  EXPECT_FALSE(DailyCalendar::ClaimDue(true, 23.0 + 59.0 / 60, 24));
  EXPECT_FALSE(DailyCalendar::ClaimDue(true, -48, 0));  // a clock set back is not due
}

// On the special day the football replaces the coins, so 700 pays 0 and the football. Once it is
// owned the 700 is paid instead. A negative amount pays 0.
TEST(DailyCalendar, TheSpecialDayPaysTheFootballUntilItIsOwned) {
  EXPECT_EQ(DailyCalendar::Payout(300, false, false), (game::DailyPayout{300, false}));
  EXPECT_EQ(DailyCalendar::Payout(700, true, false), (game::DailyPayout{0, true}));
  EXPECT_EQ(DailyCalendar::Payout(700, true, true), (game::DailyPayout{700, false}));
  EXPECT_EQ(DailyCalendar::Payout(-5, false, false), (game::DailyPayout{0, false}));
}

// Taps through one visit of the chest room; each row is one tap.
struct Tap {
  ChestPrize prize;
  int keysAfter;
  bool over, offer;
};
// The room is taken by value and replaced by the state after each tap, so a wrong state in one row
// also affects the rows that follow.
void Visit(game::ChestRoomKeys room, bool footballToWin, const std::vector<Tap>& taps, const char* what) {
  for (std::size_t i = 0; i < taps.size(); ++i) {
    game::ChestOpening o = game::ChestKeys::Open(room, footballToWin);
    EXPECT_EQ(o.prize, taps[i].prize) << what << ", tap " << i + 1;
    EXPECT_EQ(o.after.keys, taps[i].keysAfter) << what << ", tap " << i + 1;
    EXPECT_EQ(o.seriesOver, taps[i].over) << what << ", tap " << i + 1;
    EXPECT_EQ(o.offerMoreKeys, taps[i].offer) << what << ", tap " << i + 1;
    room = o.after;
  }
}

// The room's values are keys, best series and first visit, in that order. The first visit and the
// series after the video both end with the football on the last key. An ordinary series ends with
// coins and the offer of more keys.
TEST(ChestKeys, EachTapSpendsAKeyAndOnlyABestSeriesEndsWithTheFootball) {
  using P = ChestPrize;
  Visit({3, false, true}, true, {{P::Coins, 2, false, false}, {P::Coins, 1, false, false}, {P::Football, 0, true, false}},
        "first visit");
  Visit({3, false, false}, true, {{P::Coins, 2, false, false}, {P::Coins, 1, false, false}, {P::Coins, 0, true, true}},
        "ordinary visit");
  Visit({3, true, false}, true, {{P::Coins, 2, false, false}, {P::Coins, 1, false, false}, {P::Football, 0, true, false}},
        "after the three-key video");
  // With no football left to win a best series pays coins to the end, and still makes no offer.
  Visit({3, true, false}, false, {{P::Coins, 2, false, false}, {P::Coins, 1, false, false}, {P::Coins, 0, true, false}},
        "every chest football owned");
  Visit({0, false, false}, true, {{P::None, 0, false, false}}, "no keys left");
}

// The marker is cleared by the first tap and becomes the best series flag, which carries the
// promise of the football to the later taps. With one key, the tap that uses the marker is also
// the last one.
TEST(ChestKeys, TheFirstTapOfTheFirstVisitUsesTheMarker) {
  game::ChestOpening o = game::ChestKeys::Open({3, false, true}, true);
  EXPECT_FALSE(o.after.firstVisit);
  EXPECT_TRUE(o.after.bestSeries);
  // A first visit with a single key left pays the football and still offers the video once.
  o = game::ChestKeys::Open({1, false, true}, true);
  EXPECT_EQ(o.prize, ChestPrize::Football);
  EXPECT_TRUE(o.offerMoreKeys);
}

}  // namespace
