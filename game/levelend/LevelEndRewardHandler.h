#pragma once
// The football offered when the reward bar is full: take it for a video, or decline it. Either way
// the bar restarts and the next level loads.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace game {

class LevelEndRewardHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> getNowRewardBtn;
  engine::Ref<engine::GameObject> noThanksBtn;
  engine::Ref<engine::Image> UIFootball;
  int rewardedFootballIndex = 0;

  void OnEnable() override;
  void OnClickGetNowBtn();
  void GiveReward();
  void OnClickNoThanksBtn();
  void CloseMenu();

 private:
  engine::Coroutine delayCloseMenu();
  void EnableButtons(bool active);
  bool decided_ = false;  // one press decides: a reward or a decline, never both
};

}  // namespace game
