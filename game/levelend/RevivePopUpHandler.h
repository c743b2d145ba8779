#pragma once
// A small revive offer for a video. Nothing in the game opens it yet; its reward reports only.
#include "engine/core/Engine.h"

namespace game {

class RevivePopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<RevivePopUpHandler> Instance;

  void Awake() override;
  void OnClickReviveLevelBtn();
  void ReviveLevelRewardGiven();
  void OnClickClosePanel();
};

}  // namespace game
