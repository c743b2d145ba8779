#pragma once
// The advertising layer as the game sees it. Requests are counted so the placement rules can be
// checked; showing ads (overlays, rewarded callbacks, policies) is built behind these calls.
#include <string>

namespace engine {

class AdService {
 public:
  static void RequestInterstitial(const std::string& placement);
  static void PromptRating(bool force);
  static int interstitialRequests();
  static int ratingPrompts();
  static void Reset();
};

}  // namespace engine
