// The ad layer's screens over a running level: the bot leaves each by pointer input alone and a
// level still ends; a press that answers one never reaches the pitch; Escape answers the top
// one and leaves the panel under it open.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/ball/RollTheBallController.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {
constexpr double kLeaveSeconds = 20;
constexpr double kLevelEndSeconds = 120;

struct AdScreenCase {
  const char* name;
  bool (*open)();
  const char* key;  // the key the bot's way out leaves, "" for none
  int keyAfter;     // absent reads as 1, the default of these keys
};

class AdLayerTour : public Flow, public ::testing::WithParamInterface<AdScreenCase> {};

bool AdLayerUp() { return engine::AdService::IsShowing() || engine::AdService::IsPromptPending(); }

TEST_P(AdLayerTour, PointerInputAloneLeavesItAndALevelStillEnds) {
  const AdScreenCase& c = GetParam();
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  // The first run's consent prompt goes first (it comes once the analytics service is up).
  for (int i = 0; i < 5 * 60 && H().store().GetInt("GoogleAppTracking") == 0; ++i) H().StepFrames(1);
  ASSERT_EQ(H().store().GetInt("GoogleAppTracking"), 1);
  for (int i = 0; i < kLeaveSeconds * 60 && AdLayerUp(); ++i) H().StepFrames(1);
  StepSeconds(0.5);
  ASSERT_EQ(H().app().levelsEnded(), 0);
  ASSERT_TRUE(c.open()) << c.name << " was not shown";
  bool left = false;
  for (int i = 0; i < kLeaveSeconds * 60 && !left; ++i) {
    H().StepFrames(1);
    left = !AdLayerUp();
  }
  EXPECT_TRUE(left) << c.name << " is still up after " << kLeaveSeconds << " s";
  if (*c.key) {
    EXPECT_EQ(H().store().GetInt(c.key, 1), c.keyAfter);
  }
  for (int i = 0; i < kLevelEndSeconds * 60 && H().app().levelsEnded() == 0; ++i) H().StepFrames(1);
  EXPECT_GE(H().app().levelsEnded(), 1) << "no level ended after " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flow, AdLayerTour,
    ::testing::Values(AdScreenCase{"consent", &game::AdController::ShowTrackingConsent, "GoogleAppTracking", 1},
                      AdScreenCase{"rating",
                                   [] {
                                     game::AdController::PromptRateMenu(true);
                                     return engine::AdService::IsPromptPending();
                                   },
                                   "RATE_KEY", 1},
                      AdScreenCase{"cross_promotion", &game::AdController::ShowCrossPromotion, "CP_Menu", 1},
                      AdScreenCase{"app_open", &game::AdController::ShowAppOpenAd, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

class AdLayerInput : public Flow {
 protected:
  // A finger on the centre of the widget: down and up through the one input path.
  void Tap(engine::GameObject* widget) {
    const engine::Vec2 at = widget->GetComponent<engine::RectTransform>()
                                ->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight())
                                .center();
    engine::Input::Inject({0, engine::PointerAction::Down, at});
    H().StepFrames(1);
    engine::Input::Inject({0, engine::PointerAction::Up, at});
    H().StepFrames(2);
  }
  // The first start's consent prompt, answered unattended, then a player in charge.
  void PastTheConsentPrompt() {
    for (int i = 0; i < 5 * 60 && (H().store().GetInt("GoogleAppTracking") == 0 || AdLayerUp()); ++i)
      H().StepFrames(1);
    ASSERT_FALSE(AdLayerUp());
    engine::AdService::AutoClose(false);
  }
  void Escape() {
    engine::Input::InjectKey(engine::Key::Escape, true);
    H().StepFrames(1);
    engine::Input::InjectKey(engine::Key::Escape, false);
    H().StepFrames(1);
  }
};

TEST_F(AdLayerInput, APressThatAnswersTheConsentPromptNeverReachesThePitch) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  PastTheConsentPrompt();
  ASSERT_TRUE(game::AdController::ShowTrackingConsent());
  StepSeconds(1.0);
  game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
  ASSERT_TRUE(ball);
  std::vector<engine::Button*> choices = engine::AdService::PromptButtons();
  ASSERT_EQ(choices.size(), 2u);
  Tap(&choices[1]->gameObject());
  EXPECT_FALSE(engine::AdService::IsPromptShowing());
  EXPECT_TRUE(H().log().Contains("AdController: tracking declined"));
  StepSeconds(0.5);
  EXPECT_FALSE(ball->firstTouch) << "the press woke the defenders";
}

TEST_F(AdLayerInput, EscapeAnswersTheDialogueAndLeavesThePanelUnderItOpen) {
  testing_support::HarnessOptions o;
  o.mainMenu = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  PastTheConsentPrompt();
  StepSeconds(1.0);
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  ASSERT_TRUE(reg);
  engine::GameObject* menu = reg->FieldByName("_mainMenuPopUp")->get();
  ASSERT_TRUE(menu && menu->activeInHierarchy());
  game::AdController::PromptRateMenu(true);
  ASSERT_TRUE(engine::AdService::IsPromptShowing());
  Escape();
  EXPECT_FALSE(engine::AdService::IsPromptShowing());
  EXPECT_TRUE(H().log().Contains("Ads: rating dialogue answered: Not now"));
  EXPECT_TRUE(menu->activeInHierarchy()) << "one Escape closed two things";
}

TEST_F(AdLayerInput, KeysMoveThroughTheDialoguesChoicesAndPressOne) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  PastTheConsentPrompt();
  game::AdController::PromptRateMenu(true);
  ASSERT_TRUE(engine::AdService::IsPromptShowing());
  auto tap = [&](engine::Key k) {
    engine::Input::InjectKey(k, true);
    H().StepFrames(1);
    engine::Input::InjectKey(k, false);
    H().StepFrames(1);
  };
  tap(engine::Key::Down);  // the ring shows on the first choice
  tap(engine::Key::Down);  // and moves to the way out
  EXPECT_TRUE(engine::AdService::IsPromptShowing()) << "a step pressed something";
  tap(engine::Key::Return);
  EXPECT_FALSE(engine::AdService::IsPromptShowing());
  EXPECT_TRUE(H().log().Contains("Ads: rating dialogue answered: Not now"));
  EXPECT_EQ(H().store().GetInt("RATE_KEY", 1), 1);
}

}  // namespace
