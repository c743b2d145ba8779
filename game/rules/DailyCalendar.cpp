/*
 * Rules worked out purely from the arguments: no clock is read and nothing is stored.
 */
#include "game/rules/DailyCalendar.h"

#include <algorithm>

namespace game {

DailyStep DailyCalendar::AfterClaim(int day, int days) {
  if (day == days) return {1, CalendarTurn::CycleCompleted};
  if (day < days) return {day + 1, CalendarTurn::NextDay};
  // Reached only when day exceeds days, such as a stored day 9 in a cycle of 7.
  return {1, CalendarTurn::Reset};
}

bool DailyCalendar::ClaimDue(bool everClaimed, double hoursSinceLastClaim, double resetHours) {
  if (!everClaimed) return true;
  return hoursSinceLastClaim >= 0 && hoursSinceLastClaim >= resetHours;
}

DailyPayout DailyCalendar::Payout(int coins, bool specialFootballDay, bool specialFootballOwned) {
  if (specialFootballDay && !specialFootballOwned) return {0, true};
  // A negative coin amount pays 0.
  return {std::max(0, coins), false};
}

}  // namespace game
