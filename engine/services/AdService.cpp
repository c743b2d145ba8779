#include "engine/services/AdService.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_interstitials = 0;
int g_ratings = 0;
}  // namespace

void AdService::RequestInterstitial(const std::string& placement) {
  ++g_interstitials;
  Log::Info("Ads: interstitial requested (" + placement + ")");
}
void AdService::PromptRating(bool) { ++g_ratings; }
int AdService::interstitialRequests() { return g_interstitials; }
int AdService::ratingPrompts() { return g_ratings; }
void AdService::Reset() { g_interstitials = g_ratings = 0; }

}  // namespace engine
