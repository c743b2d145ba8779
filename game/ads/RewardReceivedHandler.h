#pragma once
// The one gateway for rewarded videos: a reward runs once, and only when the viewer earned it.
#include <functional>

#include "engine/core/Engine.h"

namespace game {

class RewardReceivedHandler : public engine::Component {
 public:
  static inline engine::Ref<RewardReceivedHandler> Instance;
  // The pending success action of the video in progress; a new request replaces an older one.
  static inline std::function<void()> OnProcessSuccessful;

  void Awake() override;
  void ShowRewardAd(std::function<void()> OnSuccess);
  void OnRewardComplete();
};

}  // namespace game
