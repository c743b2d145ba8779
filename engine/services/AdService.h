#pragma once
// The advertising layer, simulated: interstitials, rewarded videos, app-open ads, the bottom
// banner, a native medium-rectangle banner, and the dialogues the ad layer puts to the player
// (tracking consent, the rating dialogue, the cross-promotion menu). What it shows is drawn as a UI overlay above
// everything else (labelled "Test advertisement") and operated through ordinary buttons, so a
// player or the autoplay bot closes an ad the way it would close any panel.
//
// A policy decides every outcome, so tests and `--ads` can pick one:
//   fill     every ad is available; a rewarded video pays after its full length
//   nofill   nothing is available; Show* shows nothing
//   fail     ads are available but fail to show: onClosed follows without a reward
//   early    the viewer closes full-screen ads early: never a reward
//   offline  like nofill, and the device reports no network
// Whatever the policy, nothing is available while the device is offline.
//
// A dialogue (ShowPrompt) is a card of choices over a dimmed screen that catches every press;
// game time runs on under it. Escape picks its way-out choice, as it closes a full-screen ad
// that may be closed. Only one dialogue or full-screen ad is on screen at a time: a dialogue asked
// for while an ad shows waits for it to close.
//
// While a full-screen ad shows, game time stands still (time scale 0, restored on close) and
// the audio pause hook is told. Ad time runs on real time. Callbacks run on the main thread
// inside a later frame (the engine's pre-update phase or a button press), never inside the
// call that asked for the ad.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Button;

enum class AdPolicy { Fill, NoFill, Fail, Early, Offline };
enum class AdFormat { Interstitial, Rewarded, Banner, Native, AppOpen };
inline constexpr int kAdFormatCount = 5;
// Screen positions of the native banner, as ad networks name them.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSettings {
  double interstitialCountdownSeconds = 2.0;  // before its close button works
  double rewardedSeconds = 3.0;               // video length; the reward is earned at its end
  double earlyCloseFraction = 0.5;            // under early, the viewer leaves this far in
  // Simulated revenue per impression (USD, "estimated" precision).
  double interstitialValue = 0.012;
  double rewardedValue = 0.025;
  double bannerValue = 0.0006;
  double nativeValue = 0.003;
  double appOpenValue = 0.008;
};

// A dialogue of the ad layer. The answer is the index of the pressed choice.
struct AdPrompt {
  std::string kind;  // names it in the log and for the bot: "consent", "rating", ...
  std::string title, message;
  std::vector<std::string> choices;  // one button each, top to bottom
  int wayOut = 0;  // the choice that leaves without a decision: Escape and unattended runs pick it
  std::function<void(int choice)> onAnswer;
};

struct AdPaid {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  double value = 0;
  std::string currency = "USD";
  std::string precision = "estimated";
};

struct NativeBannerCallbacks {
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onOpened;  // the viewer pressed it (full-screen content opened)
  std::function<void(const AdPaid&)> onPaid;
};

class AdService {
 public:
  static void SetPolicy(AdPolicy policy);
  // "fill", "nofill", "fail", "early", "offline"; an unknown name changes nothing and returns false.
  static bool SetPolicy(const std::string& name);
  static std::optional<AdPolicy> ParsePolicy(const std::string& name);
  static const char* PolicyName(AdPolicy policy);
  static AdPolicy Policy();
  static void SetSettings(const AdSettings& settings);
  static const AdSettings& Settings();

  // Full-screen ads. Both return whether an ad is now on screen; they do nothing while another
  // full-screen ad shows, when none is available, or when no engine runs.
  static bool ShowInterstitial(const std::string& placement = "interstitial");
  // onEarned runs once, in the frame the video reaches its end; onClosed runs when the ad goes
  // away (also after a failure to show, in the next frame). Neither runs when nothing was
  // available (the call returns false and that is all).
  static bool ShowRewarded(std::function<void()> onEarned, std::function<void()> onClosed = {},
                           const std::string& placement = "rewarded");
  // An app-open ad: full screen, closable at once ("Continue to app").
  static bool ShowAppOpen(const std::string& placement = "app_open");
  static bool IsInterstitialAvailable();
  static bool IsRewardedAdAvailable();
  // The app's background state, handed on as a mediation service takes it: while paused a
  // showing ad's countdown and reward clock stand still.
  static void SetPaused(bool paused);
  static bool Paused();
  static bool IsShowing();  // a full-screen ad is on screen
  static AdFormat ShowingFormat();
  static bool CanClose();   // its close button works now
  // The close button of the full-screen ad (null when none): a press on it is a viewer's close.
  static Button* CloseButton();
  // Presses the close button (as a click would); false when there is none or it is not active yet.
  static bool Close();
  // Tests and unattended runs: every full-screen ad closes itself as soon as it can
  // (an interstitial after its countdown, a rewarded video after its end), and every dialogue
  // is answered with its way out.
  static void AutoClose(bool on);

  // The standard banner: a strip along the bottom of the screen. True when it shows.
  static bool ShowBanner();
  static void HideBanner();
  static bool IsBannerShowing();
  // The strip's height in screen pixels on a screen of this size, shown or not.
  static int BannerStripPixels(int screenW, int screenH);

  // A 300x250 native banner at the position: loads in the next frame, then shows itself and
  // calls onLoaded and onPaid, or calls onFailed with a reason. A new request replaces the
  // current view (its callbacks are dropped). With a slot (screen pixels, y up) the view sits
  // in the middle of that rect instead, shrunk to fit it, so a panel can keep its buttons clear.
  static void RequestNativeBanner(AdPosition position, NativeBannerCallbacks callbacks,
                                  std::optional<Rect> slot = std::nullopt);
  // Where the current native view is on screen (pixels, y up); nothing when none shows.
  static std::optional<Rect> NativeBannerScreenRect();
  static void HideNativeBanner();
  static void DestroyNativeBanner();
  static bool IsNativeBannerShowing();
  static bool IsNativeBannerLoading();

  static void PromptRating(bool force);

  // Shows the dialogue now, or once the full-screen ad on screen has closed. False (and onAnswer
  // never runs) with no engine, with no choices, or while another dialogue shows or waits.
  static bool ShowPrompt(AdPrompt prompt);
  static bool IsPromptShowing();
  static bool IsPromptPending();  // shown or waiting
  static std::string PromptKind();  // of the dialogue shown; empty when none
  static int PromptWayOut();
  // The choice buttons of the dialogue shown, in order (empty when none).
  static std::vector<Button*> PromptButtons();
  // Presses a choice (as a click would); false when no dialogue shows or there is no such choice.
  static bool AnswerPrompt(int choice);

  // The app routes this to the audio device: true while a full-screen ad shows.
  static void SetAudioPauseHook(std::function<void(bool paused)> hook);
  // Every paid impression (for revenue events).
  static void SetPaidListener(std::function<void(const AdPaid&)> listener);

  // Counters of this run.
  static void RequestInterstitial(const std::string& placement);  // ShowInterstitial, named as the game asks
  static int interstitialRequests();  // every ShowInterstitial / RequestInterstitial call
  static int rewardedRequests();
  static int impressions(AdFormat format);
  static int rewardsEarned();
  static int ratingPrompts();
  static int promptsShown();
  // Back to the start of a run: the overlay goes without callbacks (game time and audio are
  // given back), counters, hooks, settings and auto-close are cleared, the policy is fill.
  static void Reset();
};

}  // namespace engine
