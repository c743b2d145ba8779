#pragma once
// After a passed zone level: coins times a sweeping multiplier for a video, or go on without them.
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/levelend/MultiplierPointer.h"

namespace game {

class ComboRewardHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> claimRewardButton;
  engine::Ref<engine::GameObject> continueButton;
  engine::Ref<engine::Label> coinsText;
  int earnedCoins = 0;
  MultiplierPointer multiplier;  // pointer, bar, label and the band reading

  void OnEnable() override;
  void Update() override;
  void SelectMultiplier() { multiplier.SelectMultiplier(); }
  void OnClickGetComboReward();
  void RewardCoins();
  void OnClickContinueBtn();

 private:
  engine::Coroutine MoveCoins();
  void EnableButtons(bool active);
  bool decided_ = false;
};

}  // namespace game
