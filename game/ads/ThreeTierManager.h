#pragma once
// The native medium-rectangle banner that the result panels show in place of the bottom strip.
// Each panel opening asks for a fresh one (the old view goes first); a request in flight refuses
// another, so a panel opened twice quickly never doubles it.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdService.h"
#include "game/ads/AdController.h"

namespace game {

class ThreeTierManager : public engine::Component {
 public:
  // The last one created wins (it belongs to the scene, which is rebuilt for every level).
  static inline engine::Ref<ThreeTierManager> Instance;

  // The banner as the ad network sees it: a 300x250 view for one ad unit at one position.
  struct BannerView {
    std::string adUnitId;
    int width = 300;
    int height = 250;
    engine::AdPosition position = engine::AdPosition::Bottom;
  };
  struct AdRequest {};  // no targeting

  // Settings: the operator's own ad unit (empty: never request) and where the banner sits.
  std::string native_banner_id = "kickabout-native-mrec";
  engine::AdPosition mrec_banner_Position = engine::AdPosition::Bottom;
  std::optional<BannerView> nativeBannerView;
  bool isNativeBannerAdBeingRequested = false;
  // A result panel keeps a child of this name clear of its buttons for the banner; while such a
  // panel is open the banner goes there instead of to mrec_banner_Position.
  static constexpr const char* kNativeSlotName = "NativeAdSlot";

  void Awake() override { Instance = this; }

  // NATIVE requests a fresh banner when online; any other type does nothing here.
  void ShowBannerAd(BannerAdTypes type);
  // NATIVE hides the current view, if any.
  void HideBannerAd(BannerAdTypes type);
  void RequestNativeBannerAd(int width);  // the width is not used: the size is fixed
  AdRequest CreateAdRequest() const { return {}; }
  // The slot of the top-most open panel that has one, in screen pixels.
  static std::optional<engine::Rect> OpenPanelSlot();

  void Callback_NativeBannerAdLoaded();
  void Callback_NativeBannerAdLoadFailed(const std::string& error);
  void Callback_NativeBannerAdShowing();
  void Callback_NativeBannerAdPaidEvent(const std::optional<engine::AdPaid>& paid);
};

}  // namespace game
