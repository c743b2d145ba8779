#pragma once
// The daily reward calendar as authored in content/dailyreward.json: one entry per day with its
// label, picture and coins, the hours between claims and the claim buttons' attention pulse.
#include <string>
#include <vector>

#include "game/content/AnimationParameters.h"

namespace game {

struct DailyRewardDay {
  std::string name;
  std::string image;  // sprite of the day's picture
  int coins = 0;
  // Pays the first special football not yet owned, or the coins once every one is owned.
  bool specialFootball = false;
};

struct DailyRewardContent {
  int totalRewardDays = 7;
  float rewardResetTime = 24;  // hours
  float listStep = 255;        // canvas units per day row
  std::vector<DailyRewardDay> days;
  LoopAnimationSettings attention;

  // A missing or bad file is reported and gives the built-in seven days of 100 to 700 coins.
  static DailyRewardContent Load(const std::string& path, std::vector<std::string>* skippedFiles = nullptr);
  static DailyRewardContent Defaults();
};

}  // namespace game
