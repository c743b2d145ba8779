// The ad simulator: what each policy does to a rewarded video, when the reward is paid, game
// time and audio around full-screen ads, and the overlay operated through the UI click path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRaycaster.h"

using namespace engine;

namespace {

constexpr int W = 1080, H = 1920;
// Length of one simulated frame in seconds; anything that happens on a frame can be up to this
// much late.
constexpr double kDt = 0.1;

// Runs the ad simulator on a hand-driven clock, so seconds of video pass without waiting. The
// device is made to look online before each test and its overrides are dropped afterwards.
class AdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The test machine's own network must not decide availability.
    DeviceOverrides o;
    o.reachability = Reachability::ViaLocalAreaNetwork;
    Device::SetOverrides(o);
    Canvas::SetScreenSize(W, H);
  }
  void TearDown() override {
    Device::ResetOverrides();
    Log::SetEcho(true);
  }
  void Step(double seconds) { engine.StepSeconds(seconds, kDt); }

  // A press where a player would press: the front-most thing under the centre of the widget.
  static bool PressAt(Vec2 bottomUp) {
    // The result is false both when no control lies under the point and when the control found
    // there refuses the click, so a disabled button and a bare backdrop look the same to the
    // caller.
    auto hits = UIRaycaster::RaycastAll(PointerToBottomUp(bottomUp, H), W, H);
    Selectable* target = UIRaycaster::ClickTarget(hits);
    return target && target->Click();
  }
  static bool Press(Component* widget) {
    // A null widget counts as a failed press, so the result of CloseButton() or GetComponent can
    // be passed in unchecked.
    return widget && PressAt(widget->gameObject().GetComponent<RectTransform>()->ScreenRect(W, H).center());
  }
  static std::string StatusText() {
    GameObject* go = GameObject::Find("AdStatus");
    // Without a status label the comparison fails with a readable text instead of a null
    // dereference.
    return go ? go->GetComponent<Label>()->text() : std::string("<none>");
  }

  // The clock must be declared before the engine, which is given its address: members are
  // destroyed in reverse order, so the clock outlives the engine.
  ManualClock clock;
  Engine engine{&clock};
  Log::Capture log;
};

// One policy and what is expected of it: whether an ad is offered beforehand, whether the request
// shows it, whether the reward is paid, and how often the closed callback runs in total.
struct RewardedCase {
  AdPolicy policy;
  bool available;
  bool shows;
  bool earns;
  int closedCalls;
};

class RewardedPolicy : public AdServiceTest, public ::testing::WithParamInterface<RewardedCase> {};

// Takes one request through its whole life: the call itself, just before the end of the video,
// just after it, the closing, and a quiet stretch in which nothing may be paid or closed a second
// time.
TEST_P(RewardedPolicy, PaysOnlyForAFullVideoAndNeverInsideTheRequest) {
  const RewardedCase& c = GetParam();
  AdService::SetPolicy(c.policy);
  const double length = AdService::Settings().rewardedSeconds;
  EXPECT_EQ(AdService::IsRewardedAdAvailable(), c.available);

  int earned = 0, closed = 0;
  // True while ShowRewarded is still on the stack. The callbacks see it by reference, so one that
  // runs before the call returns fails the test.
  bool inside = true;
  double earnedAt = -1;
  bool shown = AdService::ShowRewarded(
      [&] {
        EXPECT_FALSE(inside) << "reward paid inside ShowRewarded";
        ++earned;
        earnedAt = engine.realtimeSinceStartup();
      },
      [&] {
        EXPECT_FALSE(inside) << "closed inside ShowRewarded";
        ++closed;
      });
  inside = false;
  EXPECT_EQ(shown, c.shows);
  EXPECT_EQ(AdService::IsShowing(), c.shows);
  EXPECT_EQ(earned + closed, 0);

  // The two steps straddle the end of the video: for a length of 3 s they stop at about 2.75 s and
  // 3.25 s.
  Step(length - 0.25);
  EXPECT_EQ(earned, 0) << "paid before the end of the video";
  Step(0.5);
  EXPECT_EQ(earned, c.earns ? 1 : 0);
  if (c.earns) {
    // Payment happens on a frame, so it may come one frame of 0.1 s away from the exact end; the
    // tiny extra absorbs rounding.
    EXPECT_NEAR(earnedAt, length, kDt + 1e-6);
  }
  // A request that showed nothing has nothing to close, so this part is skipped for it.
  if (AdService::IsShowing()) {
    Step(1.0);  // the viewer looks at "Reward earned" a while
    EXPECT_TRUE(AdService::Close());
  }
  Step(5.0);
  EXPECT_EQ(earned, c.earns ? 1 : 0);
  EXPECT_EQ(closed, c.closedCalls);
  EXPECT_EQ(AdService::rewardsEarned(), c.earns ? 1 : 0);
  EXPECT_FALSE(AdService::IsShowing());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(AdService::impressions(AdFormat::Rewarded), c.shows ? 1 : 0);
}

// Fail is the odd row: the ad is offered, the request then returns false, and the closed callback
// still runs once later on. With NoFill and Offline no callback runs at all. The policy name
// becomes the test name, so it must consist of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Ads, RewardedPolicy,
                         ::testing::Values(
                             //           policy            avail  shows  earns  closed
                             RewardedCase{AdPolicy::Fill, true, true, true, 1},
                             RewardedCase{AdPolicy::NoFill, false, false, false, 0},
                             RewardedCase{AdPolicy::Fail, true, false, false, 1},
                             RewardedCase{AdPolicy::Early, true, true, false, 1},
                             RewardedCase{AdPolicy::Offline, false, false, false, 0}),
                         [](const auto& i) { return std::string(AdService::PolicyName(i.param.policy)); });

// With no length and AutoClose on, a single frame must both pay and close. The zero must not lead
// to payment inside the request, and the five extra frames show that it is not paid again.
TEST_F(AdServiceTest, AZeroLengthVideoStillPaysInALaterFrame) {
  AdSettings s;
  s.rewardedSeconds = 0;
  AdService::SetSettings(s);
  AdService::AutoClose(true);
  int earned = 0, closed = 0;
  ASSERT_TRUE(AdService::ShowRewarded([&] { ++earned; }, [&] { ++closed; }));
  EXPECT_EQ(earned, 0);
  engine.Step(kDt);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
  engine.StepFrames(5, kDt);
  EXPECT_EQ(earned, 1);
}

TEST_F(AdServiceTest, ClosingARewardedVideoBeforeItsEndForfeitsTheReward) {
  int earned = 0, closed = 0;
  ASSERT_TRUE(AdService::ShowRewarded([&] { ++earned; }, [&] { ++closed; }));
  Step(1.0);
  // One second of the 3 s video has run, so 2 s remain and the bar stands near a third. The
  // tolerance of 0.04 leaves room for one frame, which is 0.1 / 3 or about 0.033 of the bar.
  EXPECT_EQ(StatusText(), "Reward in 2 s");
  GameObject* bar = GameObject::Find("AdProgress");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->GetComponent<Image>()->fillAmount(), 1.0 / 3.0, 0.04) << "the bar follows the video";
  ASSERT_TRUE(Press(AdService::CloseButton())) << "the close button works through the UI path";
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AdService::IsShowing());
  // Runs well past the point where the video would have ended, so a reward still pending would
  // show up here.
  Step(5.0);
  EXPECT_EQ(earned, 0);
  EXPECT_TRUE(log.ContainsPart("closed before its end; no reward"));
}

TEST_F(AdServiceTest, FullScreenAdsStopGameTimeAndAudioUntilClosed) {
  std::vector<bool> audio;
  AdService::SetAudioPauseHook([&](bool paused) { audio.push_back(paused); });
  // A scale other than 1 shows that closing puts back the value from before the ad and not simply
  // the default.
  engine.SetTimeScale(0.5f);
  Step(0.5);
  double gameTime = engine.time();

  ASSERT_TRUE(AdService::ShowInterstitial("level_passed"));
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_EQ(audio, std::vector<bool>{true});
  // Longer than the 2 s countdown of an interstitial, so Close is accepted below, while scaled
  // game time must not have moved at all.
  Step(3.0);
  EXPECT_DOUBLE_EQ(engine.time(), gameTime) << "game time ran under the ad";
  ASSERT_TRUE(AdService::Close());
  EXPECT_EQ(engine.timeScale(), 0.5f);
  EXPECT_EQ(audio, (std::vector<bool>{true, false}));
  Step(1.0);
  EXPECT_GT(engine.time(), gameTime);
}

// Counts down from 2 s. After 1.05 s about 0.95 s is left and the label reads 1, so it rounds up;
// after another second the total is about 2.05 s and the button works.
TEST_F(AdServiceTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  ASSERT_TRUE(AdService::ShowInterstitial("level_failed"));
  EXPECT_TRUE(AdService::IsShowing());
  EXPECT_FALSE(AdService::IsRewardedAdAvailable()) << "one full-screen ad at a time";
  EXPECT_FALSE(AdService::ShowInterstitial("again"));
  EXPECT_EQ(StatusText(), "Close in 2");
  Step(1.05);
  EXPECT_EQ(StatusText(), "Close in 1");
  EXPECT_FALSE(AdService::CanClose());
  EXPECT_FALSE(Press(AdService::CloseButton()));
  EXPECT_TRUE(AdService::IsShowing());
  Step(1.0);
  EXPECT_TRUE(AdService::CanClose());
  EXPECT_TRUE(Press(AdService::CloseButton()));
  EXPECT_FALSE(AdService::IsShowing());
  // The refused second call counts as a request but not as an impression, hence 2 and 1.
  EXPECT_EQ(AdService::interstitialRequests(), 2);
  EXPECT_EQ(AdService::impressions(AdFormat::Interstitial), 1);
  EXPECT_TRUE(log.ContainsPart("Ads: interstitial impression (level_failed), paid 0.0120 USD"));
}

TEST_F(AdServiceTest, TheAdCoversTheGameAndIsLabelled) {
  GameObject* game = MakeCanvas("Game", 100, {W, H});
  int gamePresses = 0;
  // The button fills the whole game canvas, so the centre of the screen would hit it if the ad did
  // not cover it. The same press succeeds once the overlay is gone, which proves the point was a
  // valid one.
  MakeButton(game, "Big", UILayout::Fill(), "Play", [&] { ++gamePresses; });
  ASSERT_TRUE(AdService::ShowInterstitial());
  EXPECT_FALSE(PressAt({W / 2.0f, H / 2.0f})) << "the backdrop is not a control";
  EXPECT_EQ(gamePresses, 0) << "a press went through the ad to the game";
  GameObject* title = GameObject::Find("AdTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Label>()->text(), "Test advertisement");
  Step(2.1);
  ASSERT_TRUE(AdService::Close());
  engine.Step(kDt);  // the overlay goes at the end of the frame
  EXPECT_TRUE(PressAt({W / 2.0f, H / 2.0f}));
  EXPECT_EQ(gamePresses, 1);
}

TEST_F(AdServiceTest, AutoCloseClosesEachAdAsSoonAsItMay) {
  AdService::AutoClose(true);
  int earned = 0, closed = 0;
  ASSERT_TRUE(AdService::ShowRewarded([&] { ++earned; }, [&] { ++closed; }));
  // Just past the 3 s video, so payment and closing have both happened without a call to Close.
  Step(3.05);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
  ASSERT_TRUE(AdService::ShowInterstitial());
  // The interstitial may close after 2 s: 1.9 s is just short of it, and the further 0.2 s brings
  // the total to 2.1 s.
  Step(1.9);
  EXPECT_TRUE(AdService::IsShowing());
  Step(0.2);
  EXPECT_FALSE(AdService::IsShowing());
}

TEST_F(AdServiceTest, TheBannerIsAStripAlongTheBottom) {
  ASSERT_TRUE(AdService::ShowBanner());
  EXPECT_TRUE(AdService::IsBannerShowing());
  GameObject* strip = GameObject::Find("AdBanner");
  ASSERT_NE(strip, nullptr);
  // Screen rectangles count y from the bottom, so y = 0 is the lower edge. The height limit is a
  // tenth of 1920, or 192 pixels.
  Rect r = strip->GetComponent<RectTransform>()->ScreenRect(W, H);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.width, W);
  EXPECT_GT(r.height, 0);
  EXPECT_LT(r.height, H / 10.0f);
  EXPECT_TRUE(AdService::ShowBanner());
  EXPECT_EQ(AdService::impressions(AdFormat::Banner), 1) << "showing a banner already shown is no new impression";
  AdService::HideBanner();
  EXPECT_FALSE(AdService::IsBannerShowing());
  EXPECT_TRUE(AdService::ShowBanner());
  EXPECT_EQ(AdService::impressions(AdFormat::Banner), 2);

  AdService::HideBanner();
  // The banner is hidden first, so a refused request has to leave the strip hidden.
  AdService::SetPolicy(AdPolicy::NoFill);
  EXPECT_FALSE(AdService::ShowBanner());
  EXPECT_FALSE(AdService::IsBannerShowing());
}

// One policy and the error text its native request must report.
struct NativeCase {
  AdPolicy policy;
  const char* failure;  // null: it loads
};

class NativePolicy : public AdServiceTest, public ::testing::WithParamInterface<NativeCase> {};

// Neither outcome may be reported inside the request; both arrive with the next frame. A loaded
// banner is then checked for its revenue report, its place on the canvas and its click.
TEST_P(NativePolicy, LoadsInTheNextFrameOrSaysWhyNot) {
  const NativeCase& c = GetParam();
  AdService::SetPolicy(c.policy);
  int loaded = 0, opened = 0;
  std::vector<std::string> failures;
  std::vector<AdPaid> paid;
  AdService::RequestNativeBanner(AdPosition::TopRight,
                                 {[&] { ++loaded; }, [&](const std::string& e) { failures.push_back(e); },
                                  [&] { ++opened; }, [&](const AdPaid& p) { paid.push_back(p); }});
  EXPECT_TRUE(AdService::IsNativeBannerLoading());
  EXPECT_EQ(loaded + static_cast<int>(failures.size()), 0);
  engine.Step(kDt);
  EXPECT_FALSE(AdService::IsNativeBannerLoading());
  if (c.failure) {
    EXPECT_EQ(loaded, 0);
    // Comparing the whole vector also proves that the failure was reported exactly once.
    EXPECT_EQ(failures, std::vector<std::string>{c.failure});
    EXPECT_TRUE(paid.empty());
    EXPECT_FALSE(AdService::IsNativeBannerShowing());
    return;
  }
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].format, AdFormat::Native);
  EXPECT_GT(paid[0].value, 0);
  ASSERT_TRUE(AdService::IsNativeBannerShowing());
  // 300x250 in the top-right corner of the overlay canvas.
  GameObject* view = GameObject::Find("AdNativeBanner");
  ASSERT_NE(view, nullptr);
  auto* rt = view->GetComponent<RectTransform>();
  Rect world = rt->WorldRect(W, H);
  // WorldRect is compared in canvas units, not screen pixels, so the corner is measured against
  // the size of the parent canvas.
  Vec2 canvas = view->transform().parent()->gameObject().GetComponent<Canvas>()->CanvasSize(W, H);
  EXPECT_NEAR(world.width, 300, 0.01);
  EXPECT_NEAR(world.height, 250, 0.01);
  EXPECT_NEAR(world.xMax(), canvas.x, 0.01);
  EXPECT_NEAR(world.yMax(), canvas.y, 0.01);
  EXPECT_TRUE(Press(view->GetComponent<Button>()));
  EXPECT_EQ(opened, 1);
  AdService::HideNativeBanner();
  EXPECT_FALSE(AdService::IsNativeBannerShowing());
}

INSTANTIATE_TEST_SUITE_P(Ads, NativePolicy,
                         ::testing::Values(NativeCase{AdPolicy::Fill, nullptr}, NativeCase{AdPolicy::Early, nullptr},
                                           NativeCase{AdPolicy::NoFill, "no fill"},
                                           NativeCase{AdPolicy::Fail, "internal error"},
                                           NativeCase{AdPolicy::Offline, "network unreachable"}),
                         [](const auto& i) { return std::string(AdService::PolicyName(i.param.policy)); });

// The second request drops the first together with its callbacks. Hiding during the load does not
// cancel the loaded callback, but the banner must not appear when it fires.
TEST_F(AdServiceTest, ANewNativeRequestReplacesTheOldAndAHiddenOneStaysHidden) {
  int firstLoaded = 0, secondLoaded = 0;
  AdService::RequestNativeBanner(AdPosition::Bottom, {[&] { ++firstLoaded; }, {}, {}, {}});
  AdService::RequestNativeBanner(AdPosition::Bottom, {[&] { ++secondLoaded; }, {}, {}, {}});
  AdService::HideNativeBanner();  // the panel closed while it was loading
  engine.Step(kDt);
  EXPECT_EQ(firstLoaded, 0);
  EXPECT_EQ(secondLoaded, 1);
  EXPECT_FALSE(AdService::IsNativeBannerShowing());
}

TEST_F(AdServiceTest, PoliciesByNameAndTheOfflineDevice) {
  // The order matters: "offline" comes last, and the checks after the loop rely on that policy
  // still being set.
  for (const char* name : {"fill", "nofill", "fail", "early", "offline"}) {
    EXPECT_TRUE(AdService::SetPolicy(std::string(name))) << name;
    EXPECT_STREQ(AdService::PolicyName(AdService::Policy()), name);
  }
  EXPECT_EQ(Device::NetworkReachability(), Reachability::NotReachable);
  EXPECT_FALSE(AdService::SetPolicy(std::string("sometimes")));
  EXPECT_EQ(AdService::Policy(), AdPolicy::Offline) << "an unknown name changes nothing";
  AdService::SetPolicy(AdPolicy::Fill);
  EXPECT_EQ(Device::NetworkReachability(), Reachability::ViaLocalAreaNetwork) << "the device's network came back";

  // An offline device gets nothing whatever the policy.
  DeviceOverrides o = Device::Overrides();
  // Changes one field in a copy of the current overrides. The policy is Fill again by now, so a
  // refusal can come from the device alone.
  o.reachability = Reachability::NotReachable;
  Device::SetOverrides(o);
  EXPECT_FALSE(AdService::IsRewardedAdAvailable());
  EXPECT_FALSE(AdService::ShowInterstitial());
}

TEST_F(AdServiceTest, RevenueIsReportedAfterEachImpression) {
  std::vector<AdPaid> paid;
  AdService::SetPaidListener([&](const AdPaid& p) { paid.push_back(p); });
  // Both callbacks are left empty, so the revenue report must not depend on them.
  ASSERT_TRUE(AdService::ShowRewarded({}, {}, "revive"));
  EXPECT_TRUE(paid.empty()) << "reported inside the request";
  engine.Step(kDt);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].format, AdFormat::Rewarded);
  EXPECT_EQ(paid[0].placement, "revive");
  EXPECT_DOUBLE_EQ(paid[0].value, AdService::Settings().rewardedValue);
  EXPECT_EQ(paid[0].currency, "USD");
}

// Reset ends the ad without calling its closed callback, yet it still restores the time scale,
// resumes audio through the hook and sets the request counter back to zero.
TEST_F(AdServiceTest, ResetGivesBackGameTimeAndForgetsTheAd) {
  int closed = 0;
  std::vector<bool> audio;
  AdService::SetAudioPauseHook([&](bool p) { audio.push_back(p); });
  ASSERT_TRUE(AdService::ShowRewarded({}, [&] { ++closed; }));
  AdService::Reset();
  EXPECT_FALSE(AdService::IsShowing());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(audio, (std::vector<bool>{true, false}));
  Step(5.0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(AdService::rewardedRequests(), 0);
}

// Does the fixture's setup by hand because it needs two engines, one after the other. The first is
// destroyed with its ad still showing; that ad must neither pay later nor keep the second engine
// from showing its own.
TEST(AdServiceEngines, AnAdLeftOnAFinishedEngineDoesNotBlockTheNextRun) {
  Log::SetEcho(false);
  DeviceOverrides o;
  o.reachability = Reachability::ViaLocalAreaNetwork;
  Device::SetOverrides(o);
  AdService::Reset();
  {
    ManualClock clock;
    Engine first(&clock);
    ASSERT_TRUE(AdService::ShowRewarded([] { ADD_FAILURE() << "paid after its engine ended"; }, {}));
  }
  EXPECT_FALSE(AdService::IsShowing());
  ManualClock clock;
  Engine second(&clock);
  int earned = 0;
  ASSERT_TRUE(AdService::ShowRewarded([&] { ++earned; }));
  // Enough for the whole 3 s video plus two frames.
  second.StepSeconds(3.2, kDt);
  EXPECT_EQ(earned, 1);
  AdService::Reset();
  Device::ResetOverrides();
  Log::SetEcho(true);
}

// Forced and unforced prompts go into the same counter.
TEST_F(AdServiceTest, RatingPromptsAreCounted) {
  AdService::PromptRating(false);
  AdService::PromptRating(true);
  EXPECT_EQ(AdService::ratingPrompts(), 2);
  EXPECT_TRUE(log.Contains("Ads: rating prompt (forced)"));
}

// The ad layer's dialogues: a card of choices on top of everything that catches every press,
// left by a choice, by Escape (its way out) or, unattended, by the way out on its own.
AdPrompt Dialogue(std::vector<int>& answers, const std::string& kind = "consent") {
  AdPrompt p;
  p.kind = kind;
  p.title = "Allow tracking?";
  p.message = "Line one\nline two";
  p.choices = {"Allow", "Ask App Not to Track"};
  p.wayOut = 1;
  p.onAnswer = [&answers](int choice) { answers.push_back(choice); };
  return p;
}

TEST_F(AdServiceTest, ADialogueTakesEveryPressUntilAChoiceAndGameTimeRunsOn) {
  GameObject* game = MakeCanvas("Game", 100, {W, H});
  int gamePresses = 0;
  MakeButton(game, "Big", UILayout::Fill(), "Play", [&] { ++gamePresses; });
  std::vector<int> answers;
  ASSERT_TRUE(AdService::ShowPrompt(Dialogue(answers)));
  EXPECT_TRUE(AdService::IsPromptShowing());
  EXPECT_EQ(AdService::PromptKind(), "consent");
  EXPECT_FALSE(AdService::ShowPrompt(Dialogue(answers, "rating"))) << "one dialogue at a time";
  EXPECT_FALSE(AdService::ShowInterstitial()) << "no ad over a dialogue";
  EXPECT_FALSE(PressAt({W / 2.0f, 40})) << "the backdrop is not a control";
  EXPECT_EQ(gamePresses, 0);
  const double before = engine.time();
  Step(1.0);
  EXPECT_GT(engine.time(), before) << "a dialogue does not stop the game";
  std::vector<Button*> buttons = AdService::PromptButtons();
  ASSERT_EQ(buttons.size(), 2u);
  // Both choices lie on screen, clear of the bottom banner strip.
  const int strip = AdService::BannerStripPixels(W, H);
  for (Button* b : buttons) {
    Rect r = b->gameObject().GetComponent<RectTransform>()->ScreenRect(W, H);
    EXPECT_GE(r.y, strip);
    EXPECT_LE(r.y + r.height, H);
  }
  EXPECT_TRUE(Press(buttons[0]));
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_FALSE(AdService::IsPromptShowing());
  EXPECT_TRUE(log.Contains("Ads: consent dialogue answered: Allow"));
  engine.Step(kDt);
  EXPECT_TRUE(PressAt({W / 2.0f, H / 2.0f}));
  EXPECT_EQ(gamePresses, 1);
  EXPECT_EQ(AdService::promptsShown(), 1);
}

TEST_F(AdServiceTest, EscapeLeavesADialogueByItsWayOutAndClosesAnAdThatMayClose) {
  std::vector<int> answers;
  ASSERT_TRUE(AdService::ShowPrompt(Dialogue(answers)));
  Input::InjectKey(Key::Escape, true);
  Input::InjectKey(Key::Escape, false);
  engine.Step(kDt);
  EXPECT_EQ(answers, std::vector<int>{1});
  // An interstitial waits for its countdown, Escape or not; an app-open ad may go at once.
  ASSERT_TRUE(AdService::ShowInterstitial());
  Input::InjectKey(Key::Escape, true);
  Input::InjectKey(Key::Escape, false);
  engine.Step(kDt);
  EXPECT_TRUE(AdService::IsShowing());
  Step(2.1);
  Input::InjectKey(Key::Escape, true);
  Input::InjectKey(Key::Escape, false);
  engine.Step(kDt);
  EXPECT_FALSE(AdService::IsShowing());
  ASSERT_TRUE(AdService::ShowAppOpen());
  Input::InjectKey(Key::Escape, true);
  Input::InjectKey(Key::Escape, false);
  engine.Step(kDt);
  EXPECT_FALSE(AdService::IsShowing());
}

TEST_F(AdServiceTest, ADialogueAskedUnderAnAdWaitsForItAndUnattendedRunsTakeTheWayOut) {
  std::vector<int> answers;
  ASSERT_TRUE(AdService::ShowInterstitial());
  ASSERT_TRUE(AdService::ShowPrompt(Dialogue(answers)));
  EXPECT_TRUE(AdService::IsPromptPending());
  EXPECT_FALSE(AdService::IsPromptShowing());
  Step(2.1);
  ASSERT_TRUE(AdService::Close());
  engine.Step(kDt);
  EXPECT_TRUE(AdService::IsPromptShowing());
  AdService::AutoClose(true);
  engine.Step(kDt);
  EXPECT_EQ(answers, std::vector<int>{1});
  AdPrompt empty = Dialogue(answers);
  empty.choices.clear();
  EXPECT_FALSE(AdService::ShowPrompt(empty)) << "a dialogue with no way out is never shown";
}

TEST_F(AdServiceTest, AnAppOpenAdCoversTheGameStopsItsTimeAndMayCloseAtOnce) {
  const double before = engine.time();
  ASSERT_TRUE(AdService::ShowAppOpen());
  EXPECT_EQ(AdService::ShowingFormat(), AdFormat::AppOpen);
  EXPECT_TRUE(AdService::CanClose());
  Step(1.0);
  EXPECT_DOUBLE_EQ(engine.time(), before);
  ASSERT_TRUE(Press(AdService::CloseButton()));
  EXPECT_FALSE(AdService::IsShowing());
  EXPECT_EQ(AdService::impressions(AdFormat::AppOpen), 1);
  AdService::SetPolicy(AdPolicy::NoFill);
  EXPECT_FALSE(AdService::ShowAppOpen());
}

}  // namespace
