#pragma once
// The daily reward calendar: when a claim is due, what a day pays and which day comes next.
namespace game {

enum class CalendarTurn {
  NextDay,         // the claimed day was not the last: the next one follows
  CycleCompleted,  // the last day was claimed: day 1 again, claimable at once
  Reset,           // a stored day past the cycle: back to day 1
};

struct DailyStep {
  int nextDay = 1;
  CalendarTurn turn = CalendarTurn::NextDay;
  friend bool operator==(const DailyStep&, const DailyStep&) = default;
};

struct DailyPayout {
  int coins = 0;
  bool football = false;  // the special football on offer
  friend bool operator==(const DailyPayout&, const DailyPayout&) = default;
};

struct DailyCalendar {
  // After claiming `day` (1-based) of a cycle of `days`.
  static DailyStep AfterClaim(int day, int days);
  // Due when nothing was ever claimed, or `resetHours` after the last claim. A clock set back
  // (negative hours) is not due.
  static bool ClaimDue(bool everClaimed, double hoursSinceLastClaim, double resetHours);
  // A day authored with the special football pays it while it is not owned, else its coins.
  static DailyPayout Payout(int coins, bool specialFootballDay, bool specialFootballOwned);
};

}  // namespace game
