#include "game/ads/AdController.h"

#include "engine/services/AdService.h"

namespace game {

void AdController::ShowAd(AdType type) {
  if (type == AdType::INTERSTITIAL) engine::AdService::RequestInterstitial("interstitial");
}

void AdController::PromptRateMenu(bool force) { engine::AdService::PromptRating(force); }

}  // namespace game
