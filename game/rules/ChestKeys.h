#pragma once
// The chest room's key rule: each tap on a closed chest spends one key; the chests of a series
// pay coins, except the last one of a best-reward series (the very first visit, or a series bought
// with the three-key video), which pays the chest football while one is left to win.
namespace game {

enum class ChestPrize { None, Coins, Football };

struct ChestRoomKeys {
  int keys = 0;             // keys left in the room
  bool bestSeries = false;  // this series ends with the best reward
  bool firstVisit = false;  // the stored first-visit marker is still set
  friend bool operator==(const ChestRoomKeys&, const ChestRoomKeys&) = default;
};

struct ChestOpening {
  ChestRoomKeys after;
  ChestPrize prize = ChestPrize::None;
  bool seriesOver = false;     // that was the last key: continue follows
  bool offerMoreKeys = false;  // the three-key video is offered (once per ordinary series)
};

struct ChestKeys {
  static ChestOpening Open(const ChestRoomKeys& before, bool footballToWin);
};

}  // namespace game
