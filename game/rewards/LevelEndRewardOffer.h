#pragma once
// Which football the level-end reward bar is offering: fifteen slots walked in order, a slot
// skipped once claimed or once its football is owned. Each panel that shows the offer keeps one.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace game {

class LevelEndRewardOffer {
 public:
  int RewardNumber = 0;
  int rewardFootballIndex = 0;
  engine::Ref<engine::Image> footballBaseImage;
  engine::Ref<engine::Image> footballFillImage;

  void SelectRewardToOffer();
  void IncrementRewardNumber();
  void SetLevelEndRewardImage(const std::string& picture);
};

}  // namespace game
