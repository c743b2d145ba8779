#pragma once
// The ad layer's switches: which formats it may show and the pause between ads. The
// device-based ad settings write them once per run; the ad layer reads them before every show.
// All formats are on until something says otherwise.
namespace game {

struct AdConstants {
  static inline bool isLowEndDevice = false;
  static inline bool limitAds = false;
  static inline bool showBannerAd = true;
  static inline bool showAdaptiveBannerAd = true;
  static inline bool showNativeBannerAd = true;
  static inline bool showStaticAd = true;
  static inline bool showInterstitialAd = true;
  static inline bool showRewardedAd = true;
  static inline bool showRewardedInterstitialAd = true;
  static inline bool showAppOpenMax = true;
  static inline bool showAppOpenStandard = true;
  static inline int adDelay = 0;  // seconds

  // A new run starts from these values (the app does this once; tests per case).
  static void Reset() {
    isLowEndDevice = limitAds = false;
    showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = true;
    showInterstitialAd = showRewardedAd = showRewardedInterstitialAd = true;
    showAppOpenMax = showAppOpenStandard = true;
    adDelay = 0;
  }
};

}  // namespace game
