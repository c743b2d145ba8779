#pragma once
// The operations the game uses of the advertising layer, on top of the engine's ad service.
// The game never waits for an ad and never learns whether one was shown; the one thing it hears
// back is an earned reward, which goes to RewardReceivedHandler::OnRewardComplete.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SystemField.h"
#include "engine/services/AdService.h"
#include "game/content/AdsContent.h"

namespace game {

enum class AdType {
  STATIC = 0,
  INTERSTITIAL = 1,
  REWARDED = 2,
  REWARDED_INTERSTITIAL = 3,
  NO_AD = 4,
  OPEN_AD = 5,
  OPEN_AD_MAX = 6,
  INTERSTITIAL_LIMITED = 7,
};
// BANNER is the standard bottom strip; NATIVE is the medium rectangle of ThreeTierManager.
enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };

const char* AdTypeName(AdType type);            // null outside the list
const char* BannerAdTypeName(BannerAdTypes type);  // null outside the list

// Who served an ad, as revenue reports want it.
struct AdResponseInfo {
  std::string adapterClassName;
  std::string adSourceInstanceName;
};

// The analytics layer's ears on the ad layer. It sets them while it exists; an unset member
// means nobody listens and the call is skipped.
struct AdAnalyticsHooks {
  std::function<void(AdType)> AdAnalysis;                  // a full-screen ad went on screen
  std::function<void(BannerAdTypes)> BannerAdAnalysis;     // a banner loaded or was opened
  std::function<void(const std::string& adFormat, const AdResponseInfo& response, const engine::AdPaid& value)>
      PaidAdAnalytics;
};

class AdController {
 public:
  AdController() = delete;

  // INTERSTITIAL (and its limited kind) and REWARDED; the other formats are not offered here.
  // Interstitials keep AdConstants::adDelay seconds of real time between them.
  // A rewarded video that is watched to its end calls RewardReceivedHandler's OnRewardComplete
  // once, in a later frame; a failed, refused or early-closed one calls nothing.
  static void ShowAd(AdType type);
  static bool IsRewardedAdAvailable();
  // BANNER and ADAPTIVE both mean the bottom strip; native banners belong to ThreeTierManager.
  static void ShowBannerAd(BannerAdTypes type);
  static void HideBannerAd(BannerAdTypes type);
  // The rating dialogue while "RATE_KEY" is 1, once a run (ratePopUp: whatever this run saw).
  // Rating stores 0 with a flush; "Not now" leaves it for a later run.
  static void PromptRateMenu(bool ratePopUp);
  // Online: the network is reachable through mobile data or a local area network.
  static bool IsInternetAvailable();

  // The fetched remote settings are handed over here; they are kept and passed on to
  // whoever listens (nobody in the game does).
  using RemoteValues = std::vector<std::pair<std::string, std::string>>;
  static void OnRemoteSettings(RemoteValues values);
  static const RemoteValues& RemoteSettings();
  struct Listeners {
    std::function<void(const RemoteValues&)> RemoteSettingsReceived;
  };
  static inline engine::SystemField<Listeners, &Listeners::RemoteSettingsReceived> RemoteSettingsReceived;

  // The ad layer counts the game sessions it sees in "GameSession"; once per run.
  static void CountGameSession();

  // The ad layer's dialogues and its app-open ad. Each is left by a choice (pointer, Escape).
  static void SetPromptTexts(AdPromptTexts texts);
  struct SessionRules {
    int appOpenSessionInterval = 0;        // the first app-open ad may show on multiples; 0: never
    int crossPromotionSessionInterval = 0;  // the cross-promotion menu on multiples; 0: never
  };
  // A run starts: counts the session, then puts at most one thing on screen: the tracking-consent
  // prompt while it has never been shown, else the app-open ad when the session is due, else the
  // cross-promotion menu when due.
  static void StartSession(SessionRules rules);
  // "GoogleAppTracking" becomes 1 (flushed) when it shows; the answer goes to the log.
  static bool ShowTrackingConsent();
  // OPEN_AD_MAX while showAppOpenMax, else OPEN_AD while showAppOpenStandard.
  static bool ShowAppOpenAd();
  // A static house ad while "CP_Menu" is 1 and static ads are on; "Don't show again" stores 0.
  static bool ShowCrossPromotion();

  static void SetAnalyticsHooks(AdAnalyticsHooks hooks);
  static const AdAnalyticsHooks& AnalyticsHooks();

  // No remote settings, no hooks, no interstitial shown yet: where each engine starts.
  static void Reset();
};

}  // namespace game
