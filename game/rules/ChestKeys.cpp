#include "game/rules/ChestKeys.h"

namespace game {

ChestOpening ChestKeys::Open(const ChestRoomKeys& before, bool footballToWin) {
  ChestOpening o;
  o.after = before;
  if (before.keys < 1) return o;
  // The first chest ever opened makes that series a best-reward series.
  if (before.firstVisit) {
    o.after.bestSeries = true;
    o.after.firstVisit = false;
  }
  const bool last = before.keys == 1;
  o.prize = last && o.after.bestSeries && footballToWin ? ChestPrize::Football : ChestPrize::Coins;
  o.after.keys = before.keys - 1;
  o.seriesOver = last;
  // Judged by the series as it was before the tap, so the first visit offers no video.
  o.offerMoreKeys = last && !before.bestSeries;
  return o;
}

}  // namespace game
