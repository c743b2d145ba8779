/*
 * Turns level results into interstitial requests to AdController::ShowAd, paced by two static
 * counters kept in GenericVariables.
 */
#include "game/ads/AdShowController.h"

#include "engine/core/Log.h"
#include "game/ads/AdController.h"
#include "game/player/GenericVariables.h"

namespace game {

void AdShowController::ShowInterstitialAd() { AdController::ShowAd(AdType::INTERSTITIAL); }

void AdShowController::ShowAdOnLevelPassed() {
  engine::Log::Info("AdShowController() On Level Passed Ad Calling");
  // Tested before the increment below, so counts 0, 3 and 6 ask for an ad.
  if (GenericVariables::showAdOnLevelPassedCounter % 3 == 0) {
    engine::Log::Info("AdShowController() On Level Passed Ad Showing");
    AdController::ShowAd(AdType::INTERSTITIAL);
  }
  ++GenericVariables::showAdOnLevelPassedCounter;
}

void AdShowController::ShowAdOnLevelFail() {
  ++GenericVariables::showAdOnLevelFailCounter;
  engine::Log::Info("AdShowController() On Level Failed Ad Calling");
  // Tested after the increment, so counts 2, 4 and 6 ask and odd ones return here.
  if (GenericVariables::showAdOnLevelFailCounter % 2 != 0) return;
  engine::Log::Info("AdShowController() On Level Failed Ad Showing");
  AdController::ShowAd(AdType::INTERSTITIAL);
}

}  // namespace game
