#include "game/ads/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "engine/device/Device.h"
#include "game/ads/AdConstants.h"
#include "game/ads/RewardReceivedHandler.h"

namespace game {

namespace {
// The running engine's ad state.
struct RunState {
  AdController::RemoteValues remote;
  AdAnalyticsHooks hooks;
  double lastInterstitialAt = -1;  // real seconds; none yet
  bool sessionCounted = false;
};
RunState& Run() { return engine::CurrentSystem<RunState>(); }
AdController::RemoteValues& Remote() { return Run().remote; }
AdAnalyticsHooks& Hooks() { return Run().hooks; }
constexpr const char* kGameSessionKey = "GameSession";
void ShownAnalysis(AdType type) {
  if (Hooks().AdAnalysis) Hooks().AdAnalysis(type);
}
}  // namespace

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::STATIC: return "STATIC";
    case AdType::INTERSTITIAL: return "INTERSTITIAL";
    case AdType::REWARDED: return "REWARDED";
    case AdType::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
    case AdType::NO_AD: return "NO_AD";
    case AdType::OPEN_AD: return "OPEN_AD";
    case AdType::OPEN_AD_MAX: return "OPEN_AD_MAX";
    case AdType::INTERSTITIAL_LIMITED: return "INTERSTITIAL_LIMITED";
  }
  return nullptr;
}

const char* BannerAdTypeName(BannerAdTypes type) {
  switch (type) {
    case BannerAdTypes::BANNER: return "BANNER";
    case BannerAdTypes::ADAPTIVE: return "ADAPTIVE";
    case BannerAdTypes::NATIVE: return "NATIVE";
    case BannerAdTypes::IDLE_NATIVE: return "IDLE_NATIVE";
  }
  return nullptr;
}

void AdController::ShowAd(AdType type) {
  switch (type) {
    case AdType::INTERSTITIAL:
    case AdType::INTERSTITIAL_LIMITED:
    {
      if (!AdConstants::showInterstitialAd) return;
      const double now = engine::Time::realtimeSinceStartup();
      if (Run().lastInterstitialAt >= 0 && now - Run().lastInterstitialAt < AdConstants::adDelay) {
        engine::Log::Info("AdController: interstitial skipped, " + std::to_string(AdConstants::adDelay) +
                          " s have not passed since the last one");
        return;
      }
      if (engine::AdService::ShowInterstitial("interstitial")) {
        Run().lastInterstitialAt = now;
        ShownAnalysis(type);
      }
      return;
    }
    case AdType::REWARDED:
      if (!AdConstants::showRewardedAd) return;
      // Looked up when the reward comes, not now: the gateway may be gone by then.
      if (engine::AdService::ShowRewarded([] {
            if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get()) gateway->OnRewardComplete();
          }))
        ShownAnalysis(type);
      return;
    default: {
      const char* name = AdTypeName(type);
      engine::Log::Info(std::string("AdController: ") + (name ? name : "unknown") + " ads are not offered");
      return;
    }
  }
}

bool AdController::IsRewardedAdAvailable() {
  return AdConstants::showRewardedAd && engine::AdService::IsRewardedAdAvailable();
}

void AdController::ShowBannerAd(BannerAdTypes type) {
  const bool allowed = (type == BannerAdTypes::BANNER && AdConstants::showBannerAd) ||
                       (type == BannerAdTypes::ADAPTIVE && AdConstants::showAdaptiveBannerAd);
  // Reported when the strip comes on screen, not for every call while it is already up.
  if (!allowed || engine::AdService::IsBannerShowing()) return;
  if (engine::AdService::ShowBanner() && Hooks().BannerAdAnalysis) Hooks().BannerAdAnalysis(type);
}

void AdController::HideBannerAd(BannerAdTypes type) {
  if (type == BannerAdTypes::BANNER || type == BannerAdTypes::ADAPTIVE) engine::AdService::HideBanner();
}

void AdController::PromptRateMenu(bool ratePopUp) { engine::AdService::PromptRating(ratePopUp); }

bool AdController::IsInternetAvailable() {
  const engine::Reachability r = engine::Device::NetworkReachability();
  return r == engine::Reachability::ViaCarrierData || r == engine::Reachability::ViaLocalAreaNetwork;
}

void AdController::OnRemoteSettings(RemoteValues values) {
  Remote() = std::move(values);
  engine::Log::Info("AdController: remote settings received (" + std::to_string(Remote().size()) + " values)");
  if (const auto& heard = RemoteSettingsReceived.get()) heard(Remote());
}

const AdController::RemoteValues& AdController::RemoteSettings() { return Remote(); }

void AdController::CountGameSession() {
  if (Run().sessionCounted) return;
  Run().sessionCounted = true;
  engine::Store& store = engine::Store::Active();
  store.SetInt(kGameSessionKey, store.GetInt(kGameSessionKey, 0) + 1);
}

void AdController::SetAnalyticsHooks(AdAnalyticsHooks hooks) { Hooks() = std::move(hooks); }
const AdAnalyticsHooks& AdController::AnalyticsHooks() { return Hooks(); }

void AdController::Reset() {
  Run() = RunState{};
  RemoteSettingsReceived = nullptr;
}

}  // namespace game
