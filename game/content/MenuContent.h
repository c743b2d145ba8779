#pragma once
// Authored values of the menus and the long-game rewards: countries and their flags, the fortune
// wheel's sectors, the achievement step tables, the shop packs and the menu's own prices.
// Each file is checked as it loads; a bad file is reported by name and field and its part is
// left at the built-in defaults below, so the panels still open.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// One piece of a flag, in fractions of the flag (0,0 bottom-left .. 1,1 top-right).
struct FlagEmblem {
  enum class Shape { Rect, Circle, Ring, Star };
  Shape shape = Shape::Rect;
  engine::Color color{1, 1, 1, 1};
  engine::Vec2 center{0.5f, 0.5f};
  engine::Vec2 size{0.2f, 0.2f};  // width and height; circles, rings and stars use the height
};

struct CountryDetails {
  std::string flagName;
  bool verticalStripes = false;          // bands side by side instead of one above the other
  std::vector<engine::Color> stripes;    // first is the top (or the left)
  std::vector<float> weights;            // share of each stripe; empty: equal
  std::vector<FlagEmblem> emblems;       // drawn over the stripes in order
};

struct WheelSector {
  int coins = 0;  // 0 with key: one key
  bool key = false;
  engine::Color color{1, 1, 1, 1};
};

struct AchievementStep {
  int rewardAmountGiving = 0;
  int target = 1;  // at least 1
};

struct MenuContent {
  std::vector<CountryDetails> countries;
  std::vector<WheelSector> wheelSectors;  // ten, in the order of the sector angles 36..360
  int wheelTurnCost = 300;
  int wheelCurrentCoinsAmount = 1000;
  float wheelSpinSeconds = 4;
  float wheelPrizeDelaySeconds = 3;
  int wheelKeyFullCoins = 20;  // paid instead of a key while the purse already holds the chest room's keys
  int keysForChestRoom = 3;
  std::vector<AchievementStep> goals, perfectGoals, tackles, zones;
  int returnReward = 100;
  int shopPack1Coins = 100;
  int shopPack2Coins = 500;
  int shopPack2Videos = 3;
  int menuFlyingRewardCoins = 300;
  int footballMoreCoins = 500;
  int playerNameLimit = 16;

  // Reads countries.json, wheel.json, achievements.json and shop.json of the content folder;
  // files that fail are added to skipped.
  static MenuContent Load(const std::string& dir, std::vector<std::string>& skipped);
};

}  // namespace game
