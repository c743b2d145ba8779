// The idle hint, the trophy covers and the HUD's click blockers on the running game.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Label.h"
#include "game/ui/ShownTogether.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/menus/ScreenInactivityHandler.h"
#include "game/menus/TrophyPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {
// A missing registry or a missing panel counts as not shown. The check is activeInHierarchy, so a
// panel that is switched on under a hidden parent is not shown either.
bool HintShown() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  return reg && reg->_handTutorialPopUp && reg->_handTutorialPopUp->activeInHierarchy();
}
// Works in screen pixels at the camera's current size, so a tap aimed with it follows the layout.
// The object must carry a RectTransform, because the result is used directly.
engine::Vec2 CentreOf(engine::GameObject* g) {
  return g->GetComponent<engine::RectTransform>()->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
}
// Press and release are both queued at the same point before a frame runs. The caller has to step
// afterwards, or nothing has reacted to the tap when it looks at the result.
void Tap(engine::Vec2 at) {
  engine::Input::Inject({0, engine::PointerAction::Down, at});
  engine::Input::Inject({0, engine::PointerAction::Up, at});
}
}  // namespace

class IdleHint : public Flow {
 protected:
  // Leaves play running with no blocking panel and the idle count at zero. The UI check must be
  // false here, since an open panel alone would hold the hint back and the timing tests would
  // measure nothing.
  void SetUp() override {
    Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.5);
    ASSERT_FALSE(GenericVariables::UICheck);
    ASSERT_TRUE(game::ScreenInactivityHandler::Instance);
    // Restarts the count last, so the start-up and the half second above don't eat into the
    // seconds a test steps through.
    game::ScreenInactivityHandler::Instance->ResetInactiveTimer();
  }
};

TEST_F(IdleHint, ShowsAfterNineIdleSecondsAndTheNextTouchHidesIt) {
  // The two steps straddle the limit: 8.9 seconds is still short of nine, and 8.9 + 0.15 = 9.05 is
  // just past it.
  StepSeconds(8.9);
  EXPECT_FALSE(HintShown());
  StepSeconds(0.15);
  EXPECT_TRUE(HintShown());
  // The hand moves while it shows.
  engine::Transform* hand = PopUpsHandler::Instance->_handTutorialPopUp->transform().Find("Hand");
  ASSERT_TRUE(hand);
  // Kept as a copy, because the hand's own position changes during the next step. Only a
  // difference is asked for, not a direction or a distance.
  engine::Vec2 before = hand->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
  StepSeconds(0.4);
  EXPECT_NE(hand->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition, before);
  engine::Vec2 pitch(engine::Camera::pixelWidth() * 0.5f, engine::Camera::pixelHeight() * 0.3f);
  engine::Input::Inject({0, engine::PointerAction::Down, pitch});
  StepSeconds(0.1);
  engine::Input::Inject({0, engine::PointerAction::Up, pitch});
  // The release is queued but no frame has run since, so it is the press, held for the 0.1 seconds
  // before it, that must have hidden the hint.
  EXPECT_FALSE(HintShown());
  // With the 0.1 seconds of the held press this makes 8.6 seconds since the touch, still under
  // nine. Had the count not restarted at the touch, the hint would be up again by now.
  StepSeconds(8.5);
  EXPECT_FALSE(HintShown());  // the full ten seconds start again at the touch
}

TEST_F(IdleHint, NeverShowsWhileAPanelIsOpenOrTimeStandsStill) {
  PopUpsHandler::Instance->TrophyPopUpEnableDisable(true);  // a blocking panel sets the UI check
  // Well past the nine seconds that bring the hint up in normal play.
  StepSeconds(15);
  EXPECT_FALSE(HintShown());
  // The panel is closed before time is stopped, so in the second half only the zero time scale can
  // hold the hint back.
  PopUpsHandler::Instance->TrophyPopUpEnableDisable(false);
  Step();
  H().engine().SetTimeScale(0);
  StepSeconds(15);
  EXPECT_FALSE(HintShown());
  H().engine().SetTimeScale(1);
}

// Runs a fresh game for each count and checks that cover i is on exactly when i >= won. With 3
// won, covers 0, 1 and 2 are off and cover 3 onwards stays on; 0 leaves each cover on, and 99
// tries a count far up the range.
TEST_F(Flow, TrophyCoversHideTheTrophiesWon) {
  struct Case {
    int won;
  };
  for (Case c : {Case{0}, Case{3}, Case{99}}) {
    Start();
    ASSERT_TRUE(UntilGameplay());
    GenericVariables::addTrophyIndex(c.won);
    PopUpsHandler::Instance->TrophyPopUpEnableDisable(true);
    Step();
    auto* h = game::TrophyPopUpHandler::Instance.get();
    ASSERT_TRUE(h);
    // With an empty list the loop below would run zero times and the test would pass without
    // checking a cover.
    ASSERT_FALSE(h->blackTrophyImage.empty());
    for (std::size_t i = 0; i < h->blackTrophyImage.size(); ++i)
      EXPECT_EQ(h->blackTrophyImage[i]->activeSelf(), static_cast<int>(i) >= c.won) << "won " << c.won << ", trophy " << i;
    EXPECT_TRUE(GenericVariables::UICheck);
    // Trophies are added to the count, not set, so the expected numbers hold only if the next
    // round starts from a new game.
    Flow::h.reset();
  }
}

TEST_F(Flow, FreeOfferBlockersAlsoCoverTheHudsPanelButtons) {
  testing_support::HarnessOptions o;
  // The app is held back so that the level number is stored before Start sets up the level.
  o.start = false;
  Start(o);
  GenericVariables::setLevelNumber(1);  // the first level plays without the HUD
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  game::GameplayHudHandler* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud);
  // The four offer objects are hidden first, whatever the level turned on, so the magnet pair
  // switched on below is the only offer in the way of the tap.
  for (auto* g : {&hud->magnetClickBlock, &hud->strengthClickBlock, &hud->freeMagnetBtn, &hud->freestrengthBtn})
    (*g)->SetActive(false);
  hud->trophyBtn->SetActive(true);
  hud->magnetClickBlock->SetActive(true);
  hud->freeMagnetBtn->SetActive(true);
  Tap(CentreOf(hud->trophyBtn.get()));
  StepSeconds(0.2);
  EXPECT_FALSE(PopUpsHandler::Instance->_trophyPopUp->activeInHierarchy());
  hud->magnetClickBlock->SetActive(false);
  hud->freeMagnetBtn->SetActive(false);
  // The same tap as before, now with the offer gone. It has to open the panel, which proves that
  // the earlier tap was aimed at a working button and was stopped by the blocker rather than
  // missing.
  Tap(CentreOf(hud->trophyBtn.get()));
  StepSeconds(0.2);
  EXPECT_TRUE(PopUpsHandler::Instance->_trophyPopUp->activeInHierarchy());
}

TEST_F(Flow, BothFreeOffersCanBeTakenWhenALevelOffersBoth) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  GenericVariables::setLevelNumber(2);  // a zone level past the first: both boosts are free once
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  game::GameplayHudHandler* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud);
  ASSERT_TRUE(hud->freeMagnetBtn->activeInHierarchy());
  ASSERT_TRUE(hud->freestrengthBtn->activeInHierarchy());
  // The magnet is taken first and the power kick second, through real taps. The second round shows
  // that neither offer leaves the other's button covered, and an offer counts as taken once its
  // button is no longer active.
  for (auto* offer : {&hud->freeMagnetBtn, &hud->freestrengthBtn}) {
    Tap(CentreOf(offer->get()));
    StepSeconds(0.2);
    EXPECT_FALSE((*offer)->activeInHierarchy()) << (*offer)->name() << " could not be pressed";
  }
}

TEST_F(Flow, VideoNoticesOpenOverTheOfferThatAskedAndTheirCloseIsPressable) {
  // Pointers to members let one body run for both notices, each in its own game.
  for (auto notice : {&PopUpsHandler::_noInternetPopUp, &PopUpsHandler::_noRewardAvailablePopUp}) {
    Start();
    ASSERT_TRUE(UntilGameplay());
    PopUpsHandler* reg = PopUpsHandler::Instance.get();
    reg->LevelEndRewardPopUpEnableDisable(true);  // a later panel of the registry, drawn over earlier ones
    Step();
    (reg->*notice)->SetActive(true);
    Step();
    engine::Transform* close = (reg->*notice)->transform().Find("CloseButton");
    ASSERT_TRUE(close);
    // The tap goes through the screen instead of calling the close handler. If the offer lay over
    // the notice it would catch the press, and the notice would still be active below.
    Tap(CentreOf(&close->gameObject()));
    StepSeconds(0.2);
    EXPECT_FALSE((reg->*notice)->activeInHierarchy()) << (reg->*notice)->name() << " was hidden under the offer";
    Flow::h.reset();
  }
}

// The first free offers dim the pitch: they say what they give and a hand points at the button
// that takes it, without catching the press itself.
TEST_F(Flow, FreeOffersSayWhatTheyGiveAndPointAtTheirButton) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  GenericVariables::setLevelNumber(2);
  GenericVariables::SetFreeStrength("YES");  // shown here by hand, one then both
  // Both flags are stored before Start, so the level opens with the hints hidden, as each round
  // below first expects. Without them this same level shows both offers at once.
  GenericVariables::SetFreeMagnet("YES");
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  game::GameplayHudHandler* hud = game::GameplayHudHandler::Instance.get();
  struct Case {
    engine::GameObject* blocker;
    engine::GameObject* button;
    game::ShownTogether* hints;
    const char* words;
  };
  // The strength blocker is left on after its round, so the magnet's round runs with both blockers
  // up.
  for (const Case& c : {Case{hud->strengthClickBlock.get(), hud->freestrengthBtn.get(), hud->strengthHints.get(), "free power kick"},
                        Case{hud->magnetClickBlock.get(), hud->freeMagnetBtn.get(), hud->magnetHints.get(), "free coin magnet"}}) {
    SCOPED_TRACE(c.words);
    ASSERT_TRUE(c.hints);
    // Guards the two reads by index below: the words come first and the hand second.
    ASSERT_EQ(c.hints->companions.size(), 2u);
    engine::GameObject* text = c.hints->companions[0].get();
    engine::GameObject* hand = c.hints->companions[1].get();
    EXPECT_FALSE(text->activeInHierarchy());  // only with its blocker
    c.blocker->SetActive(true);
    c.button->SetActive(true);
    Step();
    ASSERT_TRUE(text->activeInHierarchy());
    EXPECT_NE(text->GetComponent<engine::Label>()->text().find(c.words), std::string::npos);
    ASSERT_TRUE(hand->activeInHierarchy());
    // Over both blockers, so a second one dims neither.
    EXPECT_GT(text->transform().GetSiblingIndex(), hud->strengthClickBlock->transform().GetSiblingIndex());
    EXPECT_GT(text->transform().GetSiblingIndex(), hud->magnetClickBlock->transform().GetSiblingIndex());
    const int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
    engine::Rect b = c.button->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
    engine::Rect r = hand->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
    EXPECT_GE(r.center().x, b.xMin());
    EXPECT_LE(r.center().x, b.xMax());
    // Screen y grows upwards, so the hand's top edge is held against the button's bottom edge. On
    // a screen 1000 high with that edge at 400, the top must lie above 300 and below 401.
    EXPECT_LT(r.yMax(), b.yMin() + 1);      // under the button, pointing up at it
    EXPECT_GT(r.yMax(), b.yMin() - 0.1f * h);  // and close to it
    // The hand is a picture: a press on it goes to what lies under it.
    auto hits = engine::Input::RaycastUI(r.center());
    // Something must be hit at that point, or reading the first hit would be invalid. The first
    // hit is the one that would take the press.
    ASSERT_FALSE(hits.empty());
    EXPECT_NE(hits.front().gameObject.get(), hand);
  }
  // Both at once: neither's words cover the other's.
  const int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  engine::Rect a = hud->strengthHints->companions[0]->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
  engine::Rect b = hud->magnetHints->companions[0]->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
  // The two texts must be apart in height; standing side by side is not enough. Touching edges
  // pass: one from 500 to 560 and the other from 440 to 500 are accepted.
  EXPECT_TRUE(a.yMin() >= b.yMax() || b.yMin() >= a.yMax());
}

// The no-internet notice says what happened and what to do, beside its sign; the level being
// played shows its number, counted from 1.
TEST_F(Flow, NoInternetNoticeHasItsWordsAndTheLevelShowsItsNumber) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  // The stored number counts from 0, so 6 has to appear on the HUD as "Level 7".
  GenericVariables::setLevelNumber(6);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  reg->_noInternetPopUp->SetActive(true);
  Step();
  engine::Transform* text = reg->_noInternetPopUp->transform().Find("Text");
  ASSERT_TRUE(text && text->gameObject().activeInHierarchy());
  // Looks for the lower-case word anywhere in the text, so the rest of the sentence can be
  // reworded freely.
  EXPECT_NE(text->gameObject().GetComponent<engine::Label>()->text().find("internet"), std::string::npos);
  reg->_noInternetPopUp->SetActive(false);
  auto* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud->levelNumberText && hud->levelNumberText->gameObject().activeInHierarchy());
  EXPECT_EQ(hud->levelNumberText->text(), "Level 7");
}
