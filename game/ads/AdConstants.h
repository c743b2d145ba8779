#pragma once
// The ad layer's switches: which formats it may show and the pause between ads. The
// device-based ad settings write them once per run; the ad layer reads them before every show.
// All formats are on until something says otherwise.
#include "engine/core/SystemField.h"

namespace game {

struct AdConstants {
  // Each engine has its own switches, starting at these.
  struct Values {
    bool isLowEndDevice = false;
    bool limitAds = false;
    bool showBannerAd = true;
    bool showAdaptiveBannerAd = true;
    bool showNativeBannerAd = true;
    bool showStaticAd = true;
    bool showInterstitialAd = true;
    bool showRewardedAd = true;
    bool showRewardedInterstitialAd = true;
    bool showAppOpenMax = true;
    bool showAppOpenStandard = true;
    int adDelay = 0;  // seconds
  };
  template <auto Member>
  using Value = engine::SystemField<Values, Member>;
  static inline Value<&Values::isLowEndDevice> isLowEndDevice;
  static inline Value<&Values::limitAds> limitAds;
  static inline Value<&Values::showBannerAd> showBannerAd;
  static inline Value<&Values::showAdaptiveBannerAd> showAdaptiveBannerAd;
  static inline Value<&Values::showNativeBannerAd> showNativeBannerAd;
  static inline Value<&Values::showStaticAd> showStaticAd;
  static inline Value<&Values::showInterstitialAd> showInterstitialAd;
  static inline Value<&Values::showRewardedAd> showRewardedAd;
  static inline Value<&Values::showRewardedInterstitialAd> showRewardedInterstitialAd;
  static inline Value<&Values::showAppOpenMax> showAppOpenMax;
  static inline Value<&Values::showAppOpenStandard> showAppOpenStandard;
  static inline Value<&Values::adDelay> adDelay;

  // Puts the running engine's switches back to their start values.
  static void Reset() { engine::CurrentSystem<Values>() = Values{}; }
};

}  // namespace game
