#pragma once
// The shortage pop-up: too few coins for a football; a video gives a fixed amount of coins.
#include "engine/core/Engine.h"

namespace game {

class NoEnoughCoinsHandler : public engine::Component {
 public:
  int coinsValue = 0;  // authored
  float closeDelay = 2.0f;
  engine::Ref<engine::GameObject> nothanksBtn;
  engine::Ref<engine::GameObject> getNowCoinsBtn;

  void OnEnable() override;
  void OnClickGetNowCoinsRewardBtn();
  void GiveCoins();
  void OnClickNoThanksBtn();
  void CloseMenu();

 private:
  engine::Coroutine delayInGivingCoins();
  void EnableButtons(bool active);
  bool paid_ = false;
};

}  // namespace game
