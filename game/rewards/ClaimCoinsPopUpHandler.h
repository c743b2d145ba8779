#pragma once
// A coin offer for a video. Nothing in the game opens it yet, and its reward reports only.
#include "engine/core/Engine.h"

namespace game {

class ClaimCoinsPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<ClaimCoinsPopUpHandler> Instance;

  void Awake() override;
  void OnClickClaimCoinsRewardBtn();
  void CoinsGiven();
  void OnClickClosePanel();
};

}  // namespace game
