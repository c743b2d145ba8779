#pragma once
// A small skip-level offer for a video. Nothing in the game opens it yet; its reward reports only.
#include "engine/core/Engine.h"

namespace game {

class SkipLevelPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<SkipLevelPopUpHandler> Instance;

  void Awake() override;
  void OnClickSkipLevelBtn();
  void SkipLevelRewardGiven();
  void OnClickClosePanel();
};

}  // namespace game
