#pragma once
// After a passed zone level: coins times a sweeping multiplier for a video, or go on without them.
#include "engine/core/Engine.h"

namespace game {

class ComboRewardHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> claimRewardButton;
  engine::Ref<engine::GameObject> continueButton;

  void OnEnable() override;
  void OnClickContinueBtn();
};

}  // namespace game
