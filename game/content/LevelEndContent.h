#pragma once
// Authored values of the panels after a level: coin amounts, the multiplier bands and the chest
// room. Read from content/levelend.json; the defaults below stand when the file is refused.
#include <string>
#include <vector>

namespace game {

struct MultiplierBand {
  double upTo = 0;  // |r| at most this reads this band; the last band is unbounded
  int value = 1;
};

struct LevelEndContent {
  std::vector<MultiplierBand> bands{{0.4f, 5}, {1.2f, 3}, {0, 2}};
  std::string labelPrefix = "x";
  float sweepSeconds = 1.0f;

  int levelPassedCoins = 20;
  float progressPerLevel = 0.2f;
  std::vector<int> freeFillLevels{0, 1};
  int rateUsEvery = 3;

  // The pop-up after every passed level: what a level adds to the bar towards a free football,
  // the purse that opens the chest room and how often the rate-us prompt is asked.
  float rewardProgressPerLevel = 0.35f;
  int rewardProgressChestKeys = 3;
  int rewardProgressRateUsEvery = 3;

  int comboCoins = 50;

  static constexpr int kKeysPerRoom = 3;  // the one default: the panels start from it too
  int keysPerRoom = kKeysPerRoom;
  int chests = 6;
  std::vector<int> chestCoinSteps{50, 100, 150, 200};
  float chestContinueDelay = 2.0f;
  std::string bestRewardLabel = "BALL";

  float giftNoThanksDelay = 2.0f;

  int shortageCoins = 200;
  float shortageCloseDelay = 2.0f;

  // False (the file and field named in the log) when the file is missing or wrong; this keeps
  // its defaults then.
  bool Load(const std::string& path);
};

}  // namespace game
