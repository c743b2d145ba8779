#pragma once
// The operations the game uses of the advertising layer.
namespace game {

enum class AdType { INTERSTITIAL, REWARDED };

class AdController {
 public:
  static void ShowAd(AdType type);
  static void PromptRateMenu(bool force);
};

}  // namespace game
