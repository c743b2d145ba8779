#include "game/ads/ThreeTierManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdConstants.h"

namespace game {

void ThreeTierManager::ShowBannerAd(BannerAdTypes type) {
  if (type == BannerAdTypes::NATIVE && AdController::IsInternetAvailable()) RequestNativeBannerAd(300);
}

void ThreeTierManager::HideBannerAd(BannerAdTypes type) {
  if (type == BannerAdTypes::NATIVE && nativeBannerView) engine::AdService::HideNativeBanner();
}

void ThreeTierManager::RequestNativeBannerAd(int /*width*/) {
  if (native_banner_id.empty() || isNativeBannerAdBeingRequested || !AdConstants::showNativeBannerAd) return;
  if (nativeBannerView) {
    engine::AdService::DestroyNativeBanner();
    nativeBannerView.reset();
  }
  engine::Log::Info("------ REQUESTING NATIVE BANNER AD -------");
  nativeBannerView = BannerView{native_banner_id, 300, 250, mrec_banner_Position};
  // Callbacks go to the component that asked; one destroyed with its scene hears nothing.
  engine::Ref<ThreeTierManager> self(this);
  engine::NativeBannerCallbacks callbacks;
  callbacks.onLoaded = [self] {
    if (self) self->Callback_NativeBannerAdLoaded();
  };
  callbacks.onFailed = [self](const std::string& error) {
    if (self) self->Callback_NativeBannerAdLoadFailed(error);
  };
  callbacks.onOpened = [self] {
    if (self) self->Callback_NativeBannerAdShowing();
  };
  callbacks.onPaid = [self](const engine::AdPaid& paid) {
    if (self) self->Callback_NativeBannerAdPaidEvent(paid);
  };
  isNativeBannerAdBeingRequested = true;
  (void)CreateAdRequest();  // the simulated network takes no targeting
  std::optional<engine::Rect> slot;
  if (engine::GameObject* g = nativeSlot.get())
    if (auto* rt = g->GetComponent<engine::RectTransform>())
      slot = rt->ScreenRect(engine::Canvas::screenWidth(), engine::Canvas::screenHeight());
  engine::AdService::RequestNativeBanner(nativeBannerView->position, std::move(callbacks), slot);
}

void ThreeTierManager::Callback_NativeBannerAdLoaded() {
  if (const auto& analysis = AdController::AnalyticsHooks().BannerAdAnalysis) analysis(BannerAdTypes::NATIVE);
  engine::Log::Info("------ NATIVE BANNER AD LOADED -------");
  isNativeBannerAdBeingRequested = false;
}

void ThreeTierManager::Callback_NativeBannerAdLoadFailed(const std::string& error) {
  engine::Log::Info("------ LOAD FAILED NATIVE BANNER AD Reason " + error + " -------");
  isNativeBannerAdBeingRequested = false;
}

void ThreeTierManager::Callback_NativeBannerAdShowing() {
  if (const auto& analysis = AdController::AnalyticsHooks().BannerAdAnalysis) analysis(BannerAdTypes::NATIVE);
  engine::Log::Info("------ SHOWING NATIVE BANNER AD -------");
}

void ThreeTierManager::Callback_NativeBannerAdPaidEvent(const std::optional<engine::AdPaid>& paid) {
  const auto& revenue = AdController::AnalyticsHooks().PaidAdAnalytics;
  if (!paid || !revenue) return;
  AdResponseInfo response{"SimulatedNativeAdapter", nativeBannerView ? nativeBannerView->adUnitId : native_banner_id};
  revenue(BannerAdTypeName(BannerAdTypes::NATIVE), response, *paid);
}

}  // namespace game
