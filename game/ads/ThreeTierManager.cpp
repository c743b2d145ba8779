/*
 * Runs one native banner at a time, from request to revenue report. ShowBannerAd passes an online
 * request on to RequestNativeBannerAd, which drops the old view, describes a new one and gives the
 * ad service four callbacks plus the slot of the panel on top. isNativeBannerAdBeingRequested is
 * set just before the service is called and cleared by the loaded or failed callback; until then
 * further requests are turned away. Analytics and revenue go out through the hooks held by
 * AdController, which may be unset.
 */
#include "game/ads/ThreeTierManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdConstants.h"
#include "game/player/PanelSwitch.h"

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
  // Set before the service is called, so that an answer arriving during the call would clear it
  // and not be overwritten.
  isNativeBannerAdBeingRequested = true;
  (void)CreateAdRequest();  // the simulated network takes no targeting
  engine::AdService::RequestNativeBanner(nativeBannerView->position, std::move(callbacks), OpenPanelSlot());
}

std::optional<engine::Rect> ThreeTierManager::OpenPanelSlot() {
  PanelSwitch* reg = PanelSwitch::Active();
  if (!reg) return std::nullopt;
  engine::GameObject* best = nullptr;
  // Starts below sibling index 0, so a panel that is its parent's first child can still win.
  int bestIndex = -1;
  for (const std::string& name : PanelFieldNames()) {
    engine::GameObject* panel = reg->PanelObject(name);
    if (!panel || !panel->activeInHierarchy()) continue;
    engine::Transform* slot = panel->transform().Find(kNativeSlotName);
    // The panel drawn on top wins.
    if (slot && panel->transform().GetSiblingIndex() > bestIndex) {
      best = &slot->gameObject();
      bestIndex = panel->transform().GetSiblingIndex();
    }
  }
  auto* rt = best ? best->GetComponent<engine::RectTransform>() : nullptr;
  // Reached when no open panel has a slot, or when the slot found has no RectTransform; the caller
  // then has only the view's position to go by.
  if (!rt) return std::nullopt;
  return rt->ScreenRect(engine::Canvas::screenWidth(), engine::Canvas::screenHeight());
}

void ThreeTierManager::Callback_NativeBannerAdLoaded() {
  if (const auto& analysis = AdController::AnalyticsHooks().BannerAdAnalysis) analysis(BannerAdTypes::NATIVE);
  engine::Log::Info("------ NATIVE BANNER AD LOADED -------");
  isNativeBannerAdBeingRequested = false;
}

// A failure must clear the flag too, or no later request would get through. nativeBannerView stays
// set until the next request replaces it.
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
  // The current view names the ad unit that earned the money; the setting is used when there is no
  // view.
  AdResponseInfo response{"SimulatedNativeAdapter", nativeBannerView ? nativeBannerView->adUnitId : native_banner_id};
  revenue(BannerAdTypeName(BannerAdTypes::NATIVE), response, *paid);
}

}  // namespace game
