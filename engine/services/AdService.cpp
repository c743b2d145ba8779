/*
 * Simulates an ad network: a Show call checks what is on screen, the policy and the device's
 * connectivity, then records the ad in the engine's State and has the overlay draw it. Attach
 * hooks Tick into the engine's PreUpdate phase, and Tick runs deferred calls, moves countdowns and
 * rewards on, brings up a waiting dialogue and resolves native requests. Closing and answering go
 * through the overlay's real buttons, whose callbacks carry an id so that a press meant for an
 * earlier ad is ignored. Game callbacks may show or close ads themselves, so state is settled
 * before they are called and checked again after those that have more work behind them.
 */
#include "engine/services/AdService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

// The ad on screen. Its times come from the engine's realtime clock, because game time stands
// still while it shows.
struct FullScreen {
  std::uint64_t id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  // Moved forward on resume by the time spent in the background, so it is not always the moment
  // the ad appeared.
  double shownAt = 0;
  std::int64_t shownFrame = 0;
  bool closable = false;
  bool earned = false;
  float savedTimeScale = 1;
  std::function<void()> onEarned, onClosed;
};

// A call that runs in the first tick whose frame number is greater than afterFrame.
struct Deferred {
  std::int64_t afterFrame;
  std::function<void()> fn;
};

// Shown means loaded and built; a view that has been hidden is still in this state.
enum class NativeState { None, Loading, Shown };

struct State {
  AdPolicy policy = AdPolicy::Fill;
  AdSettings settings;
  bool autoClose = false;
  Engine* engine = nullptr;
  std::weak_ptr<int> hook;  // expires with the engine's hooks, so a dead engine is never touched
  AdOverlay overlay;
  std::optional<FullScreen> full;
  // Shared by full-screen ads, dialogues and native requests. Reset leaves it running, so an id it
  // gave out is not given out again.
  std::uint64_t nextId = 1;
  std::vector<Deferred> deferred;
  std::vector<Deferred> due;  // the deferred calls of this tick, kept for the next

  NativeState native = NativeState::None;
  std::uint64_t nativeId = 0;
  AdPosition nativePosition = AdPosition::Bottom;
  std::optional<Rect> nativeSlot;
  bool nativeHidden = false;
  std::int64_t nativeFrame = 0;
  NativeBannerCallbacks nativeCallbacks;

  std::function<void(bool)> audioHook;
  std::function<void(const AdPaid&)> paidListener;
  bool offlineApplied = false;
  bool paused = false;  // the app is in the background: a showing ad's clock stands still
  double pausedAt = 0;
  // The reachability override from before the offline policy; empty when there was none.
  std::optional<Reachability> savedReachability;

  int interstitialRequests = 0;
  int rewardedRequests = 0;
  int ratingPrompts = 0;
  int rewardsEarned = 0;
  int promptsShown = 0;
  // Indexed by the value of AdFormat.
  int impressions[kAdFormatCount] = {};

  // The dialogue on screen (shown) or waiting for a full-screen ad to close.
  std::optional<AdPrompt> prompt;
  bool promptShown = false;
  std::uint64_t promptId = 0;

  // The offline policy is the device's state as well, and the device outlives the engine: an
  // engine that ends under it gives the device its network back.
  ~State() {
    if (!offlineApplied) return;
    DeviceOverrides o = Device::Overrides();
    o.reachability = savedReachability;
    Device::SetOverrides(o);
  }
};

// The running engine's ads (or, with none running, the process's).
State& S() { return CurrentSystem<State>(); }

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded video";
    case AdFormat::Banner: return "banner";
    case AdFormat::Native: return "native banner";
    case AdFormat::AppOpen: return "app-open ad";
  }
  return "ad";
}

const char* PositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top left";
    case AdPosition::TopRight: return "top right";
    case AdPosition::BottomLeft: return "bottom left";
    case AdPosition::BottomRight: return "bottom right";
    case AdPosition::Center: return "center";
  }
  return "?";
}

// The hook's closure owns the token, so the weak pointer expires when the engine drops its hooks.
// The engine pointer may be used only after this has passed.
bool EngineAlive() { return S().engine && !S().hook.expired(); }

// The overlay's widgets belong to the engine we attached to; touch them only while it is the
// running one.
bool EngineIsCurrent() { return EngineAlive() && Engine::HasCurrent() && &Engine::Current() == S().engine; }

bool Online() { return Device::NetworkReachability() != Reachability::NotReachable; }

// Fail counts as filled: an ad is on offer but breaks when it is shown or loaded. Callers
// therefore test for Fail separately after Available.
bool PolicyFills(AdPolicy p) { return p == AdPolicy::Fill || p == AdPolicy::Fail || p == AdPolicy::Early; }

bool Available() { return PolicyFills(S().policy) && Online(); }

// Meaningful only when Available is false. Being offline is named first, whatever the policy.
std::string WhyNotAvailable() {
  if (!Online()) return "the device is offline";
  return "no fill";
}

// A call deferred in frame 10 runs in the tick of frame 11 at the earliest. An empty function, or
// one given with no living engine, is dropped.
void Defer(std::function<void()> fn) {
  if (!fn || !EngineAlive()) return;
  S().deferred.push_back({S().engine->frameCount(), std::move(fn)});
}

// Counts and logs the impression at once, but tells the listener in a later tick. The returned
// record lets the native path report the same values to its own callback.
AdPaid Impression(AdFormat format, const std::string& placement, double value) {
  State& s = S();
  ++s.impressions[static_cast<int>(format)];
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  Log::Info("Ads: ", FormatName(format), " impression (", placement, "), paid ", text, " USD (estimated)");
  AdPaid paid{format, placement, value, "USD", "estimated"};
  if (s.paidListener) {
    // Revenue arrives after the impression, as the networks report it.
    Defer([paid] {
      // Looked up again on delivery, since the listener may have been replaced or cleared in the
      // meantime.
      if (S().paidListener) S().paidListener(paid);
    });
  }
  return paid;
}

// Drops everything that belonged to the engine we were attached to, without callbacks. Game
// time and audio are given back if that engine still runs.
void DropShown() {
  State& s = S();
  if (s.full) {
    if (EngineAlive()) s.engine->SetTimeScale(s.full->savedTimeScale);
    if (s.audioHook) s.audioHook(false);
  }
  s.full.reset();
  s.prompt.reset();
  s.promptShown = false;
  if (EngineIsCurrent()) {
    s.overlay.DestroyAll();
  } else {
    // The old widgets belong to an engine that is not running, so they are forgotten rather than
    // destroyed.
    s.overlay = AdOverlay{};
  }
  s.deferred.clear();
  s.native = NativeState::None;
  s.nativeCallbacks = {};
  // Makes a press on the old native view stale, as its callback carries the former id.
  ++s.nativeId;
}

void Tick(Engine* engine);

// The engine we were attached to has gone (its hooks with it): what it showed has gone too.
void DropIfEngineGone() {
  State& s = S();
  if (s.engine && s.hook.expired()) {
    DropShown();
    s.engine = nullptr;
  }
}

// Makes the running engine the one the ads belong to, and does nothing when it already is. Moving
// to another engine drops what the last one showed. False means no engine is running.
bool Attach() {
  State& s = S();
  if (!Engine::HasCurrent()) return false;
  Engine& e = Engine::Current();
  if (s.engine == &e && !s.hook.expired()) return true;
  // Must come before the engine is replaced below, because it gives time back to the engine still
  // stored.
  DropShown();
  // After this function returns the hook holds the only strong reference; State keeps a weak one,
  // which is how EngineAlive sees the engine go.
  auto token = std::make_shared<int>(0);
  Engine* target = &e;
  e.AddHook(Phase::PreUpdate, [token, target] { Tick(target); });
  s.engine = &e;
  s.hook = token;
  return true;
}

// Ends the ad whichever way it was closed, giving back time scale and audio.
void FinishFullScreen() {
  State& s = S();
  if (!s.full) return;
  // Taken out of State before anything else, so onClosed finds no ad showing and may start the
  // next one.
  FullScreen f = std::move(*s.full);
  s.full.reset();
  s.overlay.HideFullScreen();
  if (EngineAlive()) s.engine->SetTimeScale(f.savedTimeScale);
  if (s.audioHook) s.audioHook(false);
  if (f.format == AdFormat::Rewarded && !f.earned) {
    Log::Info("Ads: rewarded video (" + f.placement + ") closed before its end; no reward");
  } else {
    Log::Info(std::string("Ads: ") + FormatName(f.format) + " (" + f.placement + ") closed");
  }
  if (f.onClosed) f.onClosed();
}

// Ignores a press that comes from an earlier ad's button or before this ad may be closed.
void OnClosePressed(std::uint64_t id) {
  State& s = S();
  if (!s.full || s.full->id != id || !s.full->closable) return;
  FinishFullScreen();
}

// Needs a successful Attach just before, as it uses the engine without a check. The caller has
// also made sure that no other full-screen ad is up.
void StartFullScreen(AdFormat format, const std::string& placement, std::function<void()> onEarned,
                     std::function<void()> onClosed) {
  State& s = S();
  Engine& e = *s.engine;
  FullScreen f;
  f.id = s.nextId++;
  f.format = format;
  f.placement = placement;
  f.shownAt = e.realtimeSinceStartup();
  f.shownFrame = e.frameCount();
  // Closing a rewarded video early is allowed (and forfeits); an interstitial waits its countdown.
  f.closable = format == AdFormat::Rewarded || format == AdFormat::AppOpen;
  // Read before the scale is set to 0 below, or closing the ad would leave the game frozen.
  f.savedTimeScale = e.timeScale();
  f.onEarned = std::move(onEarned);
  f.onClosed = std::move(onClosed);
  // Copied out because f is moved into State before the close callback is made.
  const std::uint64_t id = f.id;
  s.full = std::move(f);
  e.SetTimeScale(0);
  s.overlay.ShowFullScreen(format, placement, [id] { OnClosePressed(id); });
  s.overlay.SetClosable(s.full->closable);
  if (format == AdFormat::Rewarded) {
    s.overlay.SetProgress(0);
    char text[48];
    std::snprintf(text, sizeof text, "Reward in %d s", static_cast<int>(std::ceil(s.settings.rewardedSeconds)));
    s.overlay.SetStatus(text);
  } else if (format == AdFormat::AppOpen) {
    s.overlay.SetStatus("Welcome back");
  } else {
    char text[48];
    std::snprintf(text, sizeof text, "Close in %d",
                  static_cast<int>(std::ceil(s.settings.interstitialCountdownSeconds)));
    s.overlay.SetStatus(text);
  }
  if (s.audioHook) s.audioHook(true);
  Impression(format, placement,
             format == AdFormat::Rewarded  ? s.settings.rewardedValue
             : format == AdFormat::AppOpen ? s.settings.appOpenValue
                                           : s.settings.interstitialValue);
}

// Moves the showing ad on by one tick. App-open ads have no clock, interstitials count down to
// being closable, and rewarded videos run to their reward.
void UpdateFullScreen(std::int64_t frame, double now) {
  State& s = S();
  if (!s.full) return;
  // If something else destroyed the widgets there is no button left to press, so the ad is ended
  // here; otherwise the game would stay at time scale 0.
  if (!s.overlay.HasFullScreen()) {
    Log::Info("Ads: the ad overlay was removed; closing the ad");
    FinishFullScreen();
    return;
  }
  const std::uint64_t id = s.full->id;
  const double elapsed = now - s.full->shownAt;
  constexpr double kEps = 1e-9;  // a clock stepped in tenths should reach 3.0 at the 30th step
  if (s.full->format == AdFormat::AppOpen) {
    if (s.autoClose || s.policy == AdPolicy::Early) AdService::Close();
    return;
  }
  if (s.full->format == AdFormat::Interstitial) {
    // With a countdown of 3 and 0.4 s gone, 2.6 is left and the text reads "Close in 3". Taking
    // kEps off before rounding up keeps a remainder of 2.0000000001 at 2 instead of jumping to 3.
    double left = s.settings.interstitialCountdownSeconds - elapsed;
    if (!s.full->closable && left <= kEps) {
      s.full->closable = true;
      s.overlay.SetClosable(true);
    }
    if (s.full->closable) {
      s.overlay.SetStatus("You can close this ad");
    } else {
      char text[48];
      std::snprintf(text, sizeof text, "Close in %d", static_cast<int>(std::ceil(left - kEps)));
      s.overlay.SetStatus(text);
    }
    if (s.full->closable && (s.policy == AdPolicy::Early || s.autoClose)) AdService::Close();
    return;
  }

  // A negative setting counts as zero. A zero length shows a full bar and earns on the first tick
  // after the frame the ad appeared in.
  const double length = std::max(0.0, s.settings.rewardedSeconds);
  s.overlay.SetProgress(length > 0 ? static_cast<float>(elapsed / length) : 1.0f);
  // The frame test keeps the reward out of the frame that showed the ad, however short the video
  // is.
  if (!s.full->earned && elapsed + kEps >= length && frame > s.full->shownFrame) {
    s.full->earned = true;
    ++s.rewardsEarned;
    s.overlay.SetStatus("Reward earned");
    Log::Info("Ads: reward earned (" + s.full->placement + ")");
    // Moved to a local because the callback may close the ad, which would destroy the function
    // while it runs.
    std::function<void()> earned = std::move(s.full->onEarned);
    s.full->onEarned = nullptr;
    if (earned) earned();
    if (!s.full || s.full->id != id) return;  // the callback closed it
  } else if (!s.full->earned) {
    char text[48];
    std::snprintf(text, sizeof text, "Reward in %d s", static_cast<int>(std::ceil(length - elapsed - kEps)));
    s.overlay.SetStatus(text);
  }
  // Capped at 0.99 so an early exit falls before the end: a 10 s video with a fraction of 0.5 is
  // left at 5 s, without a reward.
  const double leaveAt = std::clamp(s.settings.earlyCloseFraction, 0.0, 0.99) * length;
  if (!s.full->earned && s.policy == AdPolicy::Early && elapsed + kEps >= leaveAt) {
    AdService::Close();
  } else if (s.full->earned && s.autoClose) {
    AdService::Close();
  }
}

void OnNativePressed(std::uint64_t id) {
  State& s = S();
  if (s.nativeId != id || s.native != NativeState::Shown) return;
  Log::Info("Ads: native banner opened");
  // Copied before the call, since the game may destroy the banner in it and so clear the stored
  // callbacks.
  auto opened = s.nativeCallbacks.onOpened;
  if (opened) opened();
}

// Settles a request that has waited out its frame: it fails with a reason or builds the view.
void ResolveNative() {
  State& s = S();
  const std::uint64_t id = s.nativeId;
  std::string reason;
  if (!Online()) {
    reason = "network unreachable";
  } else if (s.policy == AdPolicy::Fail) {
    reason = "internal error";
  } else if (!PolicyFills(s.policy)) {
    reason = "no fill";
  }
  if (!reason.empty()) {
    s.native = NativeState::None;
    // State and callbacks are cleared first, so the game can request another banner from inside
    // onFailed without having it wiped afterwards.
    auto failed = std::move(s.nativeCallbacks.onFailed);
    s.nativeCallbacks = {};
    Log::Info("Ads: native banner failed to load: ", reason);
    if (failed) failed(reason);
    return;
  }
  s.native = NativeState::Shown;
  s.overlay.ShowNative(s.nativePosition, [id] { OnNativePressed(id); }, s.nativeSlot);
  // A hide that came during loading takes effect now; the view is built all the same and counts as
  // loaded.
  if (s.nativeHidden) s.overlay.HideNative();
  Log::Info("Ads: native banner loaded (", PositionName(s.nativePosition), ")");
  auto loaded = s.nativeCallbacks.onLoaded;
  if (loaded) loaded();
  // onLoaded may have destroyed this banner or requested another. The id then differs and no
  // impression is counted.
  if (s.nativeId != id) return;
  AdPaid paid = Impression(AdFormat::Native, "native", s.settings.nativeValue);
  auto onPaid = s.nativeCallbacks.onPaid;
  if (onPaid) onPaid(paid);
}

// The dialogue leaves State and the screen before onAnswer runs, so the answer may open another
// dialogue or an ad.
void AnswerShownPrompt(std::uint64_t id, int choice) {
  State& s = S();
  if (!s.prompt || !s.promptShown || s.promptId != id) return;
  AdPrompt p = std::move(*s.prompt);
  s.prompt.reset();
  s.promptShown = false;
  s.overlay.HidePrompt();
  const std::string chosen = choice >= 0 && choice < static_cast<int>(p.choices.size()) ? p.choices[choice] : "?";
  Log::Info("Ads: " + p.kind + " dialogue answered: " + chosen);
  if (p.onAnswer) p.onAnswer(choice);
}

// Shows the accepted dialogue once no full-screen ad is in the way. ShowPrompt tries it at once
// and Tick tries again each frame, so calling it with nothing to show is harmless.
void ShowWaitingPrompt() {
  State& s = S();
  if (!s.prompt || s.promptShown || s.full || !EngineIsCurrent()) return;
  s.promptShown = true;
  s.promptId = s.nextId++;
  ++s.promptsShown;
  const std::uint64_t id = s.promptId;
  s.overlay.ShowPrompt(*s.prompt, [id](int choice) { AnswerShownPrompt(id, choice); });
  Log::Info("Ads: " + s.prompt->kind + " dialogue shown");
}

// Escape (or a gamepad's B or Back) leaves what the ad layer shows: a dialogue by its way out, a
// full-screen ad that may be closed by its close.
void HandleEscape() {
  State& s = S();
  constexpr Key kBack[] = {Key::Escape, Key::PadB, Key::PadBack};
  bool back = false;
  for (Key k : kBack) back = back || Input::GetKeyDown(k);
  if (!back) return;
  // Marks all three keys as used, not just the one pressed.
  auto use = [&] {
    for (Key k : kBack) Input::UseKeyDown(k);
  };
  // A dialogue still waiting behind an ad is not answered; the key goes to the ad instead.
  if (s.prompt && s.promptShown) {
    use();
    AdService::AnswerPrompt(s.prompt->wayOut);
  } else if (s.full) {
    use();  // what is under a full-screen ad is out of reach
    if (s.full->closable) AdService::Close();
  }
}

// The order matters: deferred calls run even while paused, whereas input, ad clocks, dialogues and
// native loading wait for the resume. The dialogue step follows the ad step, so a waiting dialogue
// appears in the same tick in which the ad closes.
void Tick(Engine* engine) {
  State& s = S();
  if (engine != s.engine) return;
  const std::int64_t frame = engine->frameCount();
  const double now = engine->realtimeSinceStartup();
  if (!s.deferred.empty()) {
    // The calls due move to the kept list in their order, the rest close up behind them
    // (a stable partition would take a buffer each time).
    std::size_t kept = 0;
    // With afterFrame values 4, 5, 4 at frame 5, the first and third calls are due, and the second
    // moves to slot 0 and is kept.
    for (std::size_t i = 0; i < s.deferred.size(); ++i) {
      if (s.deferred[i].afterFrame >= frame) {
        if (kept != i) s.deferred[kept] = std::move(s.deferred[i]);
        ++kept;
      } else {
        s.due.push_back(std::move(s.deferred[i]));
      }
    }
    s.deferred.erase(s.deferred.begin() + static_cast<std::ptrdiff_t>(kept), s.deferred.end());
    // A callback that defers more work adds to the deferred list, not to this one, so the list
    // does not grow while it is walked.
    for (std::size_t i = 0; i < s.due.size(); ++i) s.due[i].fn();
    s.due.clear();
  }
  if (s.paused) return;
  HandleEscape();
  UpdateFullScreen(frame, now);
  ShowWaitingPrompt();
  if (s.autoClose && s.prompt && s.promptShown) AdService::AnswerPrompt(s.prompt->wayOut);
  // A request is answered no sooner than the frame after it was made, so its callbacks never run
  // inside RequestNativeBanner.
  if (s.native == NativeState::Loading && frame > s.nativeFrame) ResolveNative();
}

// Offline overrides the device's reachability and leaving it restores the former override. The
// flag makes a repeated Offline harmless: without it the second call would save NotReachable as
// the value to restore.
void ApplyPolicy(AdPolicy policy) {
  State& s = S();
  // Offline is the device's state as well: the game's own connectivity checks see it.
  if (policy == AdPolicy::Offline && !s.offlineApplied) {
    DeviceOverrides o = Device::Overrides();
    s.savedReachability = o.reachability;
    o.reachability = Reachability::NotReachable;
    Device::SetOverrides(o);
    s.offlineApplied = true;
  } else if (policy != AdPolicy::Offline && s.offlineApplied) {
    // Read afresh, so other overrides changed in the meantime are kept.
    DeviceOverrides o = Device::Overrides();
    o.reachability = s.savedReachability;
    Device::SetOverrides(o);
    s.offlineApplied = false;
  }
  s.policy = policy;
}

}  // namespace

// Compares against PolicyName, so both directions share one spelling. A policy missing from this
// list could not be chosen by name.
std::optional<AdPolicy> AdService::ParsePolicy(const std::string& name) {
  for (AdPolicy p : {AdPolicy::Fill, AdPolicy::NoFill, AdPolicy::Fail, AdPolicy::Early, AdPolicy::Offline})
    if (name == PolicyName(p)) return p;
  return std::nullopt;
}

const char* AdService::PolicyName(AdPolicy policy) {
  switch (policy) {
    case AdPolicy::Fill: return "fill";
    case AdPolicy::NoFill: return "nofill";
    case AdPolicy::Fail: return "fail";
    case AdPolicy::Early: return "early";
    case AdPolicy::Offline: return "offline";
  }
  return "?";
}

void AdService::SetPolicy(AdPolicy policy) {
  ApplyPolicy(policy);
  Log::Info(std::string("Ads: policy ") + PolicyName(policy));
}

bool AdService::SetPolicy(const std::string& name) {
  auto p = ParsePolicy(name);
  if (!p) return false;
  SetPolicy(*p);
  return true;
}

AdPolicy AdService::Policy() { return S().policy; }
void AdService::SetSettings(const AdSettings& settings) { S().settings = settings; }
const AdSettings& AdService::Settings() { return S().settings; }

// Counts the request even when it is refused. A vanished engine's ad is dropped first so that it
// cannot block this one. True means the ad is now on screen.
bool AdService::ShowInterstitial(const std::string& placement) {
  State& s = S();
  DropIfEngineGone();
  ++s.interstitialRequests;
  if (s.full || s.promptShown) {
    Log::Info("Ads: interstitial (" + placement + ") not shown: another ad is on screen");
    return false;
  }
  if (!Attach()) {
    Log::Error("Ads: no engine is running; interstitial (" + placement + ") not shown");
    return false;
  }
  if (!Available()) {
    Log::Info("Ads: no interstitial available (" + placement + "): " + WhyNotAvailable());
    return false;
  }
  if (s.policy == AdPolicy::Fail) {
    Log::Info("Ads: interstitial (" + placement + ") failed to show");
    return false;
  }
  StartFullScreen(AdFormat::Interstitial, placement, {}, {});
  return true;
}

void AdService::RequestInterstitial(const std::string& placement) { ShowInterstitial(placement); }

bool AdService::ShowAppOpen(const std::string& placement) {
  State& s = S();
  DropIfEngineGone();
  if (s.full || s.promptShown) {
    Log::Info("Ads: app-open ad (" + placement + ") not shown: another ad is on screen");
    return false;
  }
  if (!Attach()) {
    Log::Error("Ads: no engine is running; app-open ad (" + placement + ") not shown");
    return false;
  }
  if (!Available()) {
    Log::Info("Ads: no app-open ad available (" + placement + "): " + WhyNotAvailable());
    return false;
  }
  if (s.policy == AdPolicy::Fail) {
    Log::Info("Ads: app-open ad (" + placement + ") failed to show");
    return false;
  }
  StartFullScreen(AdFormat::AppOpen, placement, {}, {});
  return true;
}

// When it returns false neither callback runs, except under the Fail policy, where onClosed still
// comes in a later tick. When it returns true, onEarned comes before onClosed, and only if the
// video was watched to its end.
bool AdService::ShowRewarded(std::function<void()> onEarned, std::function<void()> onClosed,
                             const std::string& placement) {
  State& s = S();
  DropIfEngineGone();
  ++s.rewardedRequests;
  if (s.full) {
    Log::Info("Ads: rewarded video (" + placement + ") not shown: another ad is on screen");
    return false;
  }
  if (!Attach()) {
    Log::Error("Ads: no engine is running; rewarded video (" + placement + ") not shown");
    return false;
  }
  if (!Available()) {
    Log::Info("Ads: no rewarded video available (" + placement + "): " + WhyNotAvailable());
    return false;
  }
  if (s.policy == AdPolicy::Fail) {
    Log::Info("Ads: rewarded video (" + placement + ") failed to show; no reward");
    Defer(std::move(onClosed));
    return false;
  }
  StartFullScreen(AdFormat::Rewarded, placement, std::move(onEarned), std::move(onClosed));
  return true;
}

bool AdService::IsInterstitialAvailable() { return Available() && !IsShowing(); }
bool AdService::IsRewardedAdAvailable() { return Available() && !IsShowing(); }
// A repeated call with the same value is ignored, which keeps the first pause time.
void AdService::SetPaused(bool paused) {
  State& s = S();
  if (paused == s.paused) return;
  const double now = s.engine ? s.engine->realtimeSinceStartup() : 0;
  s.paused = paused;
  if (paused) {
    s.pausedAt = now;
  } else if (s.full) {
    // An ad shown at 10, paused at 12 and resumed at 42 gets a shownAt of 40, so 2 s still count
    // as elapsed.
    s.full->shownAt += now - s.pausedAt;  // time in the background does not count towards a reward
  }
  Log::Info(paused ? "Ads: paused" : "Ads: resumed");
}

bool AdService::Paused() { return S().paused; }

bool AdService::IsShowing() {
  DropIfEngineGone();
  return S().full.has_value();
}
// Interstitial is also the answer when nothing shows, so ask IsShowing first.
AdFormat AdService::ShowingFormat() { return IsShowing() ? S().full->format : AdFormat::Interstitial; }
bool AdService::CanClose() { return IsShowing() && S().full->closable; }

Button* AdService::CloseButton() { return S().full && EngineIsCurrent() ? S().overlay.closeButton() : nullptr; }

// Clicks the real button, so it takes the same path as the player's press. False when there is no
// button.
bool AdService::Close() {
  Button* b = CloseButton();
  return b && b->Click();
}

void AdService::AutoClose(bool on) { S().autoClose = on; }

bool AdService::ShowBanner() {
  State& s = S();
  if (!Attach()) {
    Log::Error("Ads: no engine is running; banner not shown");
    return false;
  }
  if (!Available()) {
    Log::Info("Ads: no banner available: " + WhyNotAvailable());
    return false;
  }
  if (s.policy == AdPolicy::Fail) {
    Log::Info("Ads: banner failed to load");
    return false;
  }
  // A banner already in view earns no second impression; one hidden and shown again does.
  if (s.overlay.BannerVisible()) return true;
  s.overlay.ShowBanner();
  Impression(AdFormat::Banner, "banner", s.settings.bannerValue);
  return true;
}

void AdService::HideBanner() {
  if (EngineIsCurrent()) S().overlay.HideBanner();
}

int AdService::BannerStripPixels(int screenW, int screenH) { return AdOverlay::BannerPixels(screenW, screenH); }

bool AdService::IsBannerShowing() { return EngineIsCurrent() && S().overlay.BannerVisible(); }

// Replaces any earlier banner or request, whose callbacks are dropped without a call. The outcome
// arrives through the new callbacks in a later frame.
void AdService::RequestNativeBanner(AdPosition position, NativeBannerCallbacks callbacks, std::optional<Rect> slot) {
  State& s = S();
  if (!Attach()) {
    Log::Error("Ads: no engine is running; native banner not requested");
    return;
  }
  s.overlay.DestroyNative();
  s.nativeId = s.nextId++;
  s.native = NativeState::Loading;
  s.nativePosition = position;
  s.nativeSlot = slot;
  s.nativeHidden = false;
  s.nativeFrame = s.engine->frameCount();
  s.nativeCallbacks = std::move(callbacks);
  Log::Info(std::string("Ads: native banner requested (") + PositionName(position) + ")");
}

void AdService::HideNativeBanner() {
  State& s = S();
  // A view still loading stays hidden when it arrives.
  s.nativeHidden = true;
  if (EngineIsCurrent()) s.overlay.HideNative();
}

// Also cancels a request still loading: Tick no longer finds it in the Loading state, and none of
// its callbacks run.
void AdService::DestroyNativeBanner() {
  State& s = S();
  if (EngineIsCurrent()) s.overlay.DestroyNative();
  s.native = NativeState::None;
  s.nativeCallbacks = {};
  ++s.nativeId;
}

std::optional<Rect> AdService::NativeBannerScreenRect() {
  if (!IsNativeBannerShowing()) return std::nullopt;
  return S().overlay.NativeScreenRect();
}

// False while the banner is loading or hidden.
bool AdService::IsNativeBannerShowing() {
  return S().native == NativeState::Shown && EngineIsCurrent() && S().overlay.NativeVisible();
}

bool AdService::IsNativeBannerLoading() {
  DropIfEngineGone();
  return S().native == NativeState::Loading;
}

// Only counts and logs the request; it puts no dialogue on screen.
void AdService::PromptRating(bool force) {
  ++S().ratingPrompts;
  Log::Info(force ? "Ads: rating prompt (forced)" : "Ads: rating prompt");
}

void AdService::SetAudioPauseHook(std::function<void(bool)> hook) { S().audioHook = std::move(hook); }
void AdService::SetPaidListener(std::function<void(const AdPaid&)> listener) { S().paidListener = std::move(listener); }

int AdService::interstitialRequests() { return S().interstitialRequests; }
int AdService::rewardedRequests() { return S().rewardedRequests; }
int AdService::impressions(AdFormat format) { return S().impressions[static_cast<int>(format)]; }
int AdService::rewardsEarned() { return S().rewardsEarned; }
int AdService::ratingPrompts() { return S().ratingPrompts; }
int AdService::promptsShown() { return S().promptsShown; }

// True means accepted: the dialogue may still be waiting behind a full-screen ad. Only one is held
// at a time, so a waiting one also turns a new one away.
bool AdService::ShowPrompt(AdPrompt prompt) {
  State& s = S();
  DropIfEngineGone();
  if (prompt.choices.empty()) {
    Log::Error("Ads: " + prompt.kind + " dialogue has no choices; not shown");
    return false;
  }
  if (s.prompt) {
    Log::Info("Ads: " + prompt.kind + " dialogue not shown: the " + s.prompt->kind + " dialogue is up");
    return false;
  }
  if (!Attach()) {
    Log::Error("Ads: no engine is running; " + prompt.kind + " dialogue not shown");
    return false;
  }
  // Keeps the way out a valid index: with two choices, 5 becomes 1 and -1 becomes 0. The empty
  // list was refused above, so the upper bound is at least 0.
  prompt.wayOut = std::clamp(prompt.wayOut, 0, static_cast<int>(prompt.choices.size()) - 1);
  s.prompt = std::move(prompt);
  s.promptShown = false;
  ShowWaitingPrompt();
  return true;
}

bool AdService::IsPromptShowing() {
  DropIfEngineGone();
  return S().prompt && S().promptShown;
}

// True from acceptance until the answer, both while waiting and while on screen.
bool AdService::IsPromptPending() {
  DropIfEngineGone();
  return S().prompt.has_value();
}

std::string AdService::PromptKind() { return IsPromptShowing() ? S().prompt->kind : std::string(); }

int AdService::PromptWayOut() { return IsPromptShowing() ? S().prompt->wayOut : -1; }

std::vector<Button*> AdService::PromptButtons() {
  if (!IsPromptShowing() || !EngineIsCurrent()) return {};
  return S().overlay.promptButtons();
}

// Clicks the choice's real button. With no dialogue in view the list is empty, so any index is
// refused.
bool AdService::AnswerPrompt(int choice) {
  std::vector<Button*> buttons = PromptButtons();
  if (choice < 0 || choice >= static_cast<int>(buttons.size())) return false;
  return buttons[choice]->Click();
}

// Ends what is showing without calling its callbacks and restores the defaults, while the engine
// stays attached.
void AdService::Reset() {
  State& s = S();
  // Comes before the audio hook is cleared, because it uses that hook to give the sound back.
  DropShown();
  // Leaving Offline this way also gives the device its reachability back.
  ApplyPolicy(AdPolicy::Fill);
  s.settings = AdSettings{};
  s.autoClose = false;
  s.paused = false;
  s.nativeHidden = false;
  s.audioHook = nullptr;
  s.paidListener = nullptr;
  s.interstitialRequests = s.rewardedRequests = s.ratingPrompts = s.rewardsEarned = s.promptsShown = 0;
  for (int& n : s.impressions) n = 0;
}

}  // namespace engine
