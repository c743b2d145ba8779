/*
 * Decides whether an ad or prompt may be shown, passes the request to engine::AdService, and
 * reports it to the analytics hooks only once the service has taken it. Three things can hold a
 * request back: the AdConstants switches, the state of the current run in RunState, and answers
 * kept in the store across runs. StartSession is the entry for a new run: it counts the session
 * first, because the choice of what to show depends on that number. Prompt answers arrive later
 * through callbacks, which look up the store again instead of holding on to it.
 */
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
  bool ratingOffered = false;  // the dialogue was put up in this run
  AdPromptTexts texts;
};
// Looked up on each call, so the state is that of the engine running now.
RunState& Run() { return engine::CurrentSystem<RunState>(); }
AdController::RemoteValues& Remote() { return Run().remote; }
AdAnalyticsHooks& Hooks() { return Run().hooks; }
// These strings name values already saved on players' devices. Changing one makes its value read
// as the default again, so the session count, for example, would restart from 0.
constexpr const char* kGameSessionKey = "GameSession";
// 0 or absent means the question has not been shown, 1 that it has. The player's answer is not
// kept here.
constexpr const char* kTrackingKey = "GoogleAppTracking";
// 1 or absent means the rating may be offered, 0 that the player has rated.
constexpr const char* kRateKey = "RATE_KEY";
// 1 or absent means cross-promotion may be shown, 0 that the player chose never to see it.
constexpr const char* kCrossPromotionKey = "CP_Menu";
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
  // Reached by a value outside the cases above. Callers must test for null before building a
  // string from the result, as ShowAd does.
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
    // Both kinds share one switch and one pause; they differ only in the type reported to
    // analytics.
    case AdType::INTERSTITIAL_LIMITED:
    {
      if (!AdConstants::showInterstitialAd) return;
      const double now = engine::Time::realtimeSinceStartup();
      // With a delay of 30 and the last ad at 100 s, a request at 120 s is skipped and one at 130
      // s goes through. A delay of 0 skips nothing, and the first ad of a run never waits.
      if (Run().lastInterstitialAt >= 0 && now - Run().lastInterstitialAt < AdConstants::adDelay) {
        engine::Log::Info("AdController: interstitial skipped, " + std::to_string(AdConstants::adDelay) +
                          " s have not passed since the last one");
        return;
      }
      // The pause starts only when the service takes the ad, so a refused request does not delay
      // the next. It is measured from the request, as the time was read before showing.
      if (engine::AdService::ShowInterstitial("interstitial")) {
        Run().lastInterstitialAt = now;
        ShownAnalysis(type);
      }
      return;
    }
    case AdType::REWARDED:
      // Rewarded ads neither wait for the interstitial pause nor restart it.
      if (!AdConstants::showRewardedAd) return;
      // Looked up when the reward comes, not now: the gateway may be gone by then.
      if (engine::AdService::ShowRewarded([] {
            if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get()) gateway->OnRewardComplete();
          }))
        ShownAnalysis(type);
      return;
    // App-open ads end up here as well; they are shown through ShowAppOpenAd.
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
  // The native kinds match neither half, so a request for one does nothing.
  const bool allowed = (type == BannerAdTypes::BANNER && AdConstants::showBannerAd) ||
                       (type == BannerAdTypes::ADAPTIVE && AdConstants::showAdaptiveBannerAd);
  // Reported when the strip comes on screen, not for every call while it is already up.
  if (!allowed || engine::AdService::IsBannerShowing()) return;
  if (engine::AdService::ShowBanner() && Hooks().BannerAdAnalysis) Hooks().BannerAdAnalysis(type);
}

// The service is not told which kind to hide, so either of the two takes down the strip, whichever
// was asked for when it was shown.
void AdController::HideBannerAd(BannerAdTypes type) {
  if (type == BannerAdTypes::BANNER || type == BannerAdTypes::ADAPTIVE) engine::AdService::HideBanner();
}

void AdController::PromptRateMenu(bool ratePopUp) {
  // Called before the checks below, so the service hears of the request even when the dialogue is
  // held back.
  engine::AdService::PromptRating(ratePopUp);
  engine::Store& store = engine::Store::Active();
  if (store.GetInt(kRateKey, 1) != 1) {
    engine::Log::Info("AdController: rating dialogue not offered: the player has rated");
    return;
  }
  // ratePopUp lifts the once-a-run limit, but not the check above: a player who has rated is not
  // asked again.
  if (Run().ratingOffered && !ratePopUp) {
    engine::Log::Info("AdController: rating dialogue not offered: once a run");
    return;
  }
  const AdPromptTexts::Rating& t = Run().texts.rating;
  engine::AdPrompt p;
  p.kind = "rating";
  p.title = t.title;
  p.message = t.message;
  // The order matters: onAnswer takes index 0 as rated, and wayOut is the index of the later
  // choice.
  p.choices = {t.rate, t.later};
  p.wayOut = 1;
  p.onAnswer = [](int choice) {
    if (choice != 0) return;  // later: offered again in another run
    engine::Store& s = engine::Store::Active();
    s.SetInt(kRateKey, 0);
    s.Save();
    engine::Log::Info("AdController: the player rated the game");
  };
  // Set only when the service takes the prompt, so a refused one can be offered again in this run.
  if (engine::AdService::ShowPrompt(std::move(p))) Run().ratingOffered = true;
}

void AdController::SetPromptTexts(AdPromptTexts texts) { Run().texts = std::move(texts); }

void AdController::StartSession(SessionRules rules) {
  CountGameSession();
  const int session = engine::Store::Active().GetInt(kGameSessionKey, 0);
  // While consent is unasked it takes the session's only turn, even if the prompt is refused; the
  // key then stays 0 and the next session tries again.
  if (engine::Store::Active().GetInt(kTrackingKey, 0) == 0) {
    ShowTrackingConsent();
    return;
  }
  // An interval of 0 or less turns the feature off and keeps the remainder from dividing by zero.
  // An interval of 3 matches sessions 3, 6, 9. If both features are due, cross-promotion gets its
  // turn only when no app-open ad was shown.
  if (rules.appOpenSessionInterval > 0 && session % rules.appOpenSessionInterval == 0 && ShowAppOpenAd()) return;
  if (rules.crossPromotionSessionInterval > 0 && session % rules.crossPromotionSessionInterval == 0)
    ShowCrossPromotion();
}

bool AdController::ShowTrackingConsent() {
  const AdPromptTexts::Consent& t = Run().texts.consent;
  engine::AdPrompt p;
  p.kind = "consent";
  p.title = t.title;
  p.message = t.message;
  p.choices = {t.allow, t.deny};
  p.wayOut = 1;
  p.onAnswer = [](int choice) {
    engine::Log::Info(choice == 0 ? "AdController: tracking allowed" : "AdController: tracking declined");
  };
  if (!engine::AdService::ShowPrompt(std::move(p))) return false;
  // Asked once per install: a run killed with the prompt up does not ask again.
  engine::Store& store = engine::Store::Active();
  store.SetInt(kTrackingKey, 1);
  store.Save();
  return true;
}

bool AdController::ShowAppOpenAd() {
  AdType type;
  // The first switch wins. If the service then refuses that ad, the standard one is not tried in
  // its place.
  if (AdConstants::showAppOpenMax) {
    type = AdType::OPEN_AD_MAX;
  } else if (AdConstants::showAppOpenStandard) {
    type = AdType::OPEN_AD;
  } else {
    return false;
  }
  if (!engine::AdService::ShowAppOpen(type == AdType::OPEN_AD_MAX ? "app_open_max" : "app_open")) return false;
  ShownAnalysis(type);
  return true;
}

bool AdController::ShowCrossPromotion() {
  if (engine::Store::Active().GetInt(kCrossPromotionKey, 1) != 1 || !AdConstants::showStaticAd) return false;
  const AdPromptTexts::CrossPromotion& t = Run().texts.crossPromotion;
  engine::AdPrompt p;
  p.kind = "cross-promotion";
  p.title = t.title;
  p.message = t.message;
  // Games come first, then never, then close. With 3 games, 0 to 2 are games, 3 is never, and 4 is
  // close and the way out.
  p.choices = t.games;
  p.choices.push_back(t.never);
  p.choices.push_back(t.close);
  p.wayOut = static_cast<int>(p.choices.size()) - 1;
  // Copied into the callback because the answer may come after this function has returned.
  const int games = static_cast<int>(t.games.size());
  p.onAnswer = [games](int choice) {
    if (choice < games) {
      engine::Log::Info("AdController: cross-promotion: store page of " + Run().texts.crossPromotion.games[choice]);
    } else if (choice == games) {
      engine::Store::Active().SetInt(kCrossPromotionKey, 0);
    }
  };
  if (!engine::AdService::ShowPrompt(std::move(p))) return false;
  ShownAnalysis(AdType::STATIC);
  return true;
}

bool AdController::IsInternetAvailable() {
  const engine::Reachability r = engine::Device::NetworkReachability();
  return r == engine::Reachability::ViaCarrierData || r == engine::Reachability::ViaLocalAreaNetwork;
}

void AdController::OnRemoteSettings(RemoteValues values) {
  // Replaces the whole earlier set without merging, and does so before the listener is called, so
  // RemoteSettings() already gives the new values inside it.
  Remote() = std::move(values);
  engine::Log::Info("AdController: remote settings received (" + std::to_string(Remote().size()) + " values)");
  if (const auto& heard = RemoteSettingsReceived.get()) heard(Remote());
}

const AdController::RemoteValues& AdController::RemoteSettings() { return Remote(); }

void AdController::CountGameSession() {
  // Repeated StartSession calls in one run count once; a fresh install goes from 0 to 1.
  if (Run().sessionCounted) return;
  Run().sessionCounted = true;
  engine::Store& store = engine::Store::Active();
  store.SetInt(kGameSessionKey, store.GetInt(kGameSessionKey, 0) + 1);
}

void AdController::SetAnalyticsHooks(AdAnalyticsHooks hooks) { Hooks() = std::move(hooks); }
const AdAnalyticsHooks& AdController::AnalyticsHooks() { return Hooks(); }

// Saved keys and the AdConstants switches are left alone. The session flag is cleared, so the next
// StartSession counts a new session.
void AdController::Reset() {
  // Moved out first, since assigning a fresh RunState would wipe the texts too.
  AdPromptTexts texts = std::move(Run().texts);  // content, not run state
  Run() = RunState{};
  Run().texts = std::move(texts);
  RemoteSettingsReceived = nullptr;
}

}  // namespace game
