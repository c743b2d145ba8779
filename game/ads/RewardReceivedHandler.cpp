/*
 * Keeps one scene-surviving handler that parks a caller's success action while a rewarded video
 * plays and runs it at most once when the ad layer reports completion.
 */
#include "game/ads/RewardReceivedHandler.h"

#include "engine/core/Log.h"
#include "game/ads/AdController.h"
#include "game/player/PanelSwitch.h"

namespace game {

void RewardReceivedHandler::Awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  OnProcessSuccessful = nullptr;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void RewardReceivedHandler::ShowRewardAd(std::function<void()> OnSuccess) {
  if (!AdController::IsInternetAvailable()) {
    PanelSwitch::Show("_noInternetPopUp", true);
    return;
  }
  if (!AdController::IsRewardedAdAvailable()) PanelSwitch::Show("_noRewardAvailablePopUp", true);
  // Cleared before the check below, so a call without an action cannot leave an older request's
  // reward waiting.
  OnProcessSuccessful = nullptr;
  if (!OnSuccess) {
    engine::Log::Error("No method has beed subscribe");
    return;
  }
  OnProcessSuccessful = std::move(OnSuccess);
  // The ad layer calls OnRewardComplete in a later frame once the video has been watched.
  AdController::ShowAd(AdType::REWARDED);
}

void RewardReceivedHandler::OnRewardComplete() {
  if (!OnProcessSuccessful) {
    engine::Log::Error("No method has beed call to");
    return;
  }
  engine::Log::Info("Reward has beed given to user -------------");
  auto action = std::move(OnProcessSuccessful);
  // Emptied before the call: a moved-from std::function has an unspecified value, and an action
  // that requests another video must not have its new pending action wiped afterwards.
  OnProcessSuccessful = nullptr;
  action();
}

}  // namespace game
