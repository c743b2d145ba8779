/*
 * Drives the header bar, the on-screen buttons, the boosts and the coin flights in a running game,
 * by injected touches or by calling the click handlers directly. State that the start-up must see,
 * such as the level number or a spent offer, goes into the store between building the harness and
 * starting the app. Game time moves only as frames are stepped, so each wait is tuned to an
 * animation or flight, and results are read from labels, active flags, stored values and log
 * lines. A scene load or a new harness replaces the handlers, so they have to be fetched again
 * through their Instance afterwards.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/RollTheBallController.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/perks/PerksAnimationManager.h"
#include "game/perks/PerksObjectHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::Input;
using engine::PointerAction;
using engine::Vec2;
using game::GenericVariables;
using game::HeaderBarHandler;

namespace {

class Hud : public flow::Flow {
 protected:
  // Half the width and a quarter of the height up from the bottom, as y grows upwards here: on a
  // 1080 x 1920 screen that is (540, 480).
  Vec2 Home() const { return {engine::Camera::pixelWidth() * 0.5f, engine::Camera::pixelHeight() * 0.25f}; }
  void ScoreAGoal() {
    Vec2 p = Home();
    Input::Inject({0, PointerAction::Down, p});
    Step();
    // Six moves of 50 pixels, one a frame, make an upward flick of 300 pixels in a tenth of a
    // second. Each move gets its own frame so that the game sees a motion and not one jump.
    for (int i = 0; i < 6; ++i) {
      p += Vec2(0, 50);
      Input::Inject({0, PointerAction::Move, p});
      Step();
    }
    Input::Inject({0, PointerAction::Up, p});
    // The first step of this loop also delivers the release injected above. The wait ends as soon
    // as the level is passed, or after six seconds of game time.
    for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
    // A failed ASSERT in a helper returns from the helper alone; the test that called it carries
    // on.
    ASSERT_TRUE(GM()->_levelPassedCheck);
  }
  HeaderBarHandler* Header() { return HeaderBarHandler::Instance.get(); }
  // Builds the harness without starting it, so that the level number is stored before the app
  // reads it, then lets the scene run for 0.7 s. Waits in the tests count from the end of that
  // time.
  void PlayAt(int level) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    GenericVariables::setLevelNumber(level);
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
  }
};

}  // namespace

struct PayCase {
  const char* name;
  int points;
  // The coins expected in the balance, which differ from the points when there are none: 0 points
  // still earn 20.
  int paid;
};

class LevelCoins : public Hud, public ::testing::WithParamInterface<PayCase> {};

TEST_P(LevelCoins, ArePaidOnceWhenTheFlightLands) {
  PlayAt(0);
  // Set before the goal, so that the payout is worked out from the case's number.
  game::GameplayHudHandler::Instance->scorePoints = GetParam().points;
  ScoreAGoal();
  // The balance is read three times after the goal: at 2.5 s it must still be 0, at 6 s it holds
  // the payment, and at 9 s it must not have grown.
  StepSeconds(2.5);  // the score shows, then the coins take off
  EXPECT_EQ(GenericVariables::getCoins(), 0) << "paid before the flight ended";
  StepSeconds(3.5);
  EXPECT_EQ(GenericVariables::getCoins(), GetParam().paid);
  EXPECT_EQ(Header()->coinsText->text(), std::to_string(GetParam().paid));
  // The log line is counted as well, so one payment is proved by the event and not just by the
  // total.
  EXPECT_EQ(H().log().Count("Total Earned Coins: " + std::to_string(GetParam().paid)), 1u);
  StepSeconds(3);
  EXPECT_EQ(GenericVariables::getCoins(), GetParam().paid);  // and only once
}

INSTANTIATE_TEST_SUITE_P(Hud, LevelCoins,
                         ::testing::Values(PayCase{"no_points_earns_twenty", 0, 20}, PayCase{"points_become_coins", 35, 35}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Hud, AFlightCutShortByAReloadStillPaysOnce) {
  PlayAt(0);
  auto* perks = game::PerksAnimationManager::instance.get();
  ASSERT_NE(perks, nullptr);
  // Starts a flight of 50 coins directly, without a goal, so nothing else pays into the balance
  // during the test.
  perks->PerksToMove(perks->CenterPos(), &Header()->coinImage->gameObject(), game::GamePerks::coins, Header()->CoinText(), 50);
  StepSeconds(1.0);  // mid-flight
  EXPECT_EQ(GenericVariables::getCoins(), 0);
  H().engine().LoadScene("Gameplay");
  StepSeconds(5);
  // Paying both when the flight is cut and when it would have landed would give 100. The five
  // seconds leave room for such a second payment to show up.
  EXPECT_EQ(GenericVariables::getCoins(), 50);
  EXPECT_TRUE(H().log().Contains("Coin flight cut short; its coins are paid now"));
}

TEST_F(Hud, AFlightWithoutACounterPaysNothing) {
  PlayAt(0);
  auto* perks = game::PerksAnimationManager::instance.get();
  // The null stands where the counter's text belongs; the flight is then refused with a log line
  // and the 50 coins are not added.
  perks->PerksToMove(perks->CenterPos(), &Header()->coinImage->gameObject(), game::GamePerks::coins, nullptr, 50);
  StepSeconds(5);
  EXPECT_EQ(GenericVariables::getCoins(), 0);
  EXPECT_TRUE(H().log().ContainsPart("No Counter of text"));
}

TEST_F(Hud, SwitchesToggleRecolourAndPersist) {
  PlayAt(1);
  // This local h hides the fixture's h, the harness, which is still reached through H().
  HeaderBarHandler* h = Header();
  h->OnClickSettingButton();
  EXPECT_TRUE(h->SettingEnable);  // the first press opens the bar
  h->OnClickMusicButton();
  EXPECT_EQ(GenericVariables::getMusicStatus(), 0);
  EXPECT_EQ(h->musicImage->color, HeaderBarHandler::kSwitchOff);
  h->OnClickMusicButton();
  EXPECT_EQ(GenericVariables::getMusicStatus(), 1);
  EXPECT_EQ(h->musicImage->color, HeaderBarHandler::kSwitchOn);
  auto texts = H().log().texts();
  // The search for "Music On" starts from where "Music Off" was found, so it proves their order
  // too. texts is a local copy, which keeps both iterators in one unchanging list.
  auto off = std::find(texts.begin(), texts.end(), "Music Off");
  ASSERT_NE(off, texts.end());
  EXPECT_NE(std::find(off, texts.end(), "Music On"), texts.end());
  h->OnClickVibrationButton();
  h->OnClickSoundButton();
  H().StepFrames(1);
  // The header must not be used once the app has shut down. The store is then opened a second time
  // from the same directory, so the values below come from what was saved: music was pressed twice
  // and is back at 1, the other two once and are at 0.
  h = nullptr;
  H().app().Shutdown();
  auto reopened = engine::Store::Open(H().dataDir());
  EXPECT_EQ(reopened->GetInt("_vibration"), 0);
  EXPECT_EQ(reopened->GetInt("_sound"), 0);
  EXPECT_EQ(reopened->GetInt("_music"), 1);
}

TEST_F(Hud, TamperedSwitchesAndKeysShowSanely) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  // Written straight to the store before the start, past the setters, as values the game would
  // meet in a damaged save. Seven keys light no key icon, and a negative balance is shown as it
  // is.
  H().store().SetInt("_music", 2);
  H().store().SetInt("_keys", 7);
  H().store().SetInt("_coins", -30);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  HeaderBarHandler* h = Header();
  for (auto& key : h->keys) EXPECT_FALSE(key->activeSelf());
  EXPECT_EQ(h->coinsText->text(), "-30");
  h->OnClickMusicButton();  // anything but 0 counts as on: the press turns it off
  EXPECT_EQ(GenericVariables::getMusicStatus(), 0);
}

TEST_F(Hud, TheFreeMagnetIsOfferedOncePerInstall) {
  PlayAt(2);  // a zone level
  auto* hud = game::GameplayHudHandler::Instance.get();
  EXPECT_TRUE(hud->freeMagnetBtn->activeSelf());
  EXPECT_TRUE(hud->magnetClickBlock->activeSelf());
  EXPECT_EQ(GenericVariables::GetFreeMagnet(), "YES");  // spent by being offered
  EXPECT_TRUE(GenericVariables::UICheck);
  // The reload runs the offer logic again with the flag already at "YES", so the free button must
  // stay hidden this time.
  H().engine().LoadScene("Gameplay");
  StepSeconds(0.7);
  hud = game::GameplayHudHandler::Instance.get();
  EXPECT_FALSE(hud->freeMagnetBtn->activeSelf());
  EXPECT_FALSE(hud->rewardMagnetBtn->activeSelf());  // not a bonus level
  EXPECT_TRUE(H().log().Contains("This is a zone level"));
}

TEST_F(Hud, TheBoostsLightTheirEffectsOnTheBall) {
  PlayAt(2);
  auto* hud = game::GameplayHudHandler::Instance.get();
  auto* ball = game::RollTheBallController::Instance.get();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->magnetParticle && ball->fireballParticle);
  // Both effects must be off first, or the checks after the presses would also pass for effects
  // that had been running from the start.
  EXPECT_FALSE(ball->magnetParticle->gameObject().activeSelf());
  EXPECT_FALSE(ball->fireballParticle->gameObject().activeSelf());
  hud->OnClickFreeMagnetButton();
  hud->OnClickGetFreeStrength();
  StepSeconds(1);
  for (auto* fx : {ball->magnetParticle.get(), ball->fireballParticle.get()}) {
    EXPECT_TRUE(fx->gameObject().activeInHierarchy()) << fx->gameObject().name();
    EXPECT_TRUE(fx->isPlaying()) << fx->gameObject().name() << " keeps going while the boost lasts";
    EXPECT_EQ(fx->transform().parent(), &ball->transform()) << "it rides on the ball";
  }
}

TEST_F(Hud, FreeStrengthStaysOnOfferUntilPressed) {
  PlayAt(2);
  auto* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud->freestrengthBtn->activeSelf());
  // Level 2 has both free offers up, and the magnet is taken first. The click block and UICheck
  // are read after the second press, when no offer is left to hold the pitch.
  hud->OnClickFreeMagnetButton();
  EXPECT_TRUE(GM()->coinMagnetCheck);
  hud->OnClickGetFreeStrength();
  EXPECT_EQ(GenericVariables::GetFreeStrength(), "YES");
  EXPECT_TRUE(GM()->invertStrengthCheck);
  EXPECT_FALSE(hud->strengthClickBlock->activeSelf());
  EXPECT_FALSE(GenericVariables::UICheck);
}

TEST_F(Hud, OnScreenButtonsFollowTheLevelNumber) {
  struct Case {
    int level;
    bool country, trophy, achievements, football;
  };
  // The levels sit around the points where buttons appear: football is missing at 3 and there at
  // 4, while trophy and achievements are missing at 1 and there at 3.
  for (Case c : {Case{1, true, false, false, false}, Case{3, true, true, true, false}, Case{4, true, true, true, true}}) {
    h.reset();
    PlayAt(c.level);
    StepSeconds(1.6);  // they slide in after a random 0.5 to 1.5 s
    auto* hud = game::GameplayHudHandler::Instance.get();
    EXPECT_EQ(hud->countryBtn->activeSelf(), c.country) << c.level;
    EXPECT_EQ(hud->trophyBtn->activeSelf(), c.trophy) << c.level;
    EXPECT_EQ(hud->achivementBtn->activeSelf(), c.achievements) << c.level;
    EXPECT_EQ(hud->footballBtn->activeSelf(), c.football) << c.level;
  }
}

TEST_F(Hud, AButtonSlidOutIsHiddenAndOneDestroyedOnItsWayOutIsLeftAlone) {
  PlayAt(1);
  StepSeconds(1.6);
  auto* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud->countryBtn->activeSelf());
  hud->EnableDisableCountryButton(false);
  StepSeconds(0.5);  // the exit slides it away for 0.3 s
  EXPECT_FALSE(hud->countryBtn->activeSelf());

  hud->EnableDisableCountryButton(true);
  StepSeconds(1.6);
  ASSERT_TRUE(hud->countryBtn->activeSelf());
  hud->EnableDisableCountryButton(false);
  Step();
  Step();  // the exit has begun
  // The button goes while its exit is still running. The frames that follow carry the exit past
  // its 0.3 s, so its end has to cope with an object that is gone; the Ref then tests as false.
  engine::GameObject::Destroy(hud->countryBtn.get());
  StepSeconds(0.5);  // its end comes and goes without the button
  EXPECT_FALSE(hud->countryBtn);
}

// The first touch of the pitch sends each on-screen button out by its own exit state: it slides
// off to the side and hides itself at the end; shown again, it stands where it was laid out.
TEST_F(Hud, EachOnScreenButtonLeavesByItsOwnExitState) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  // At level 4 all four level-dependent buttons are on screen, so each exit state can be seen in
  // one run.
  GenericVariables::setLevelNumber(4);
  GenericVariables::SetFreeStrength("YES");  // no free offer holding the pitch
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  // The same wait as PlayAt's 0.7 s plus the 1.6 s that covers the longest random slide-in.
  StepSeconds(2.3);
  auto* hud = game::GameplayHudHandler::Instance.get();
  struct Case {
    engine::GameObject* button;
    const char* exitState;
  };
  const Case cases[] = {{hud->countryBtn.get(), "ContryButtonExit"},
                        {hud->trophyBtn.get(), "TrophyButtonExit"},
                        {hud->achivementBtn.get(), "AchivementButtonExit"},
                        {hud->footballBtn.get(), "footballButtonExit"},
                        {hud->flagProfileObject.get(), "PlayerProfileButtonExit"}};
  // Holds the laid-out positions in the order of cases, taken while the buttons stand still; both
  // later loops match them by index.
  std::vector<Vec2> rest;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.button->activeSelf()) << c.exitState;
    rest.push_back(c.button->GetComponent<engine::RectTransform>()->anchoredPosition);
  }
  Input::Inject({0, PointerAction::Down, Home()});
  Step();
  Input::Inject({0, PointerAction::Up, Home()});
  // About 0.2 s into an exit of 0.3 s: the button is still active but already more than 100 units
  // left of its place. The further 0.3 s below take it past the end, where it must have hidden
  // itself.
  StepSeconds(0.2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].exitState);
    auto* element = cases[i].button->GetComponent<game::AnimatedElement>();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->playing(), cases[i].exitState);
    EXPECT_TRUE(cases[i].button->activeSelf());
    EXPECT_LT(cases[i].button->GetComponent<engine::RectTransform>()->anchoredPosition.x, rest[i].x - 100);
  }
  StepSeconds(0.3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(cases[i].button->activeSelf()) << cases[i].exitState;
    // No frame is stepped after this, so activation itself has to restore the position, the scale
    // and the "Shown" state. Otherwise the button would come back at the place it had slid out to.
    cases[i].button->SetActive(true);
    EXPECT_EQ(cases[i].button->GetComponent<engine::RectTransform>()->anchoredPosition, rest[i]) << cases[i].exitState;
    EXPECT_EQ(cases[i].button->transform().localScale(), engine::Vec3(1)) << cases[i].exitState;
    EXPECT_EQ(cases[i].button->GetComponent<game::AnimatedElement>()->playing(), "Shown");
  }
}

TEST_F(Hud, LevelZeroShowsNoOverlay) {
  PlayAt(0);
  EXPECT_FALSE(GM()->Gameplay_UI_Canvas->activeSelf());
}

TEST_F(Hud, TheZoneHeaderMarksFinishedLevels) {
  struct Case {
    int sub;
    int finished;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    h.reset();
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    // The stored zone counts from 0 and the labels from 1: 4 is shown as zone 5, with 6 as the
    // next.
    H().store().SetInt("_levelZoneCounter", 4);
    H().store().SetInt("_subLevelZone", c.sub);
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    HeaderBarHandler* hb = Header();
    hb->UpdateZoneHeader();
    ASSERT_EQ(hb->subLevelIndicationList.size(), 3u);  // the first zone has three levels
    int on = 0;
    // A finished level is told by its marker's sprite. With sub-level 2 the first two markers are
    // on, and the third, still to be played, carries the ball.
    for (auto& m : hb->subLevelIndicationList) on += m->GetComponent<engine::Image>()->sprite == hb->zoneOnSprite ? 1 : 0;
    EXPECT_EQ(on, c.finished) << "sub-level " << c.sub;
    EXPECT_EQ(hb->currentZoneText->text(), "5");
    EXPECT_EQ(hb->nextZoneText->text(), "6");
    EXPECT_EQ(hb->subLevelIndicationList[static_cast<std::size_t>(c.sub)]->transform().childCount(), 1u);  // the ball marker
    hb->ResetZoneBar();
    EXPECT_TRUE(hb->subLevelIndicationList.empty());
    EXPECT_FALSE(hb->zoneHeaderBar->activeSelf());
  }
}

namespace {
// An object without a RectTransform gives a default Rect instead of a crash.
engine::Rect ScreenRectOf(engine::GameObject& g) {
  auto* rt = g.GetComponent<engine::RectTransform>();
  return rt ? rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()) : engine::Rect{};
}
// A weighted grey value in which green counts most. The weights add up to 1, so white gives 1 and
// black 0 for channels from 0 to 1.
float Brightness(const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
}  // namespace

TEST_F(Hud, TheZoneBarShowsItsMarkersSideBySideAndNumbersThatStandOut) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  HeaderBarHandler* hb = Header();
  hb->UpdateZoneHeader();
  ASSERT_EQ(hb->subLevelIndicationList.size(), 3u);
  engine::Rect current = ScreenRectOf(*hb->currentZoneindication), next = ScreenRectOf(*hb->NextZoneindication);
  // The right edge reached so far. It starts at the current zone's badge and moves on with each
  // marker, so every marker is checked against its left neighbour; touching edges are allowed,
  // overlaps are not.
  float lastRight = current.xMax();
  for (auto& m : hb->subLevelIndicationList) {
    engine::Rect r = ScreenRectOf(*m);
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GE(r.xMin(), lastRight) << "markers in a row, left to right, after the current zone's badge";
    lastRight = r.xMax();
  }
  EXPECT_LE(lastRight, next.xMin()) << "and before the next zone's badge";
  for (auto* text : {hb->currentZoneText.get(), hb->nextZoneText.get()}) {
    auto* badge = text->transform().parent()->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(badge, nullptr);
    // This compares the two tints and not the picture's pixels. White on a grey of 0.5 differs by
    // 0.5 and passes; on a grey of 0.7 it differs by 0.3 and fails.
    EXPECT_GT(std::fabs(Brightness(text->color) - Brightness(badge->color)), 0.4f) << "the number is readable on its badge";
  }
}

TEST_F(Hud, PanelTitlesSitBelowTheHeaderBar) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  engine::Rect header = ScreenRectOf(*Header()->headerMainPanel);
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  ASSERT_NE(reg, nullptr);
  // Panels without a Title are skipped, so the count makes sure that the loop has checked at least
  // one.
  int titles = 0;
  for (const std::string& name : game::PopUpsHandler::FieldNames()) {
    engine::Ref<engine::GameObject>* panel = reg->FieldByName(name);
    if (!panel || !*panel) continue;
    engine::Transform* title = (*panel)->transform().Find("Title");
    if (!title) continue;
    ++titles;
    // With y growing upwards, the title's top edge may not pass the header's bottom edge; half a
    // pixel is allowed for rounding.
    EXPECT_LE(ScreenRectOf(title->gameObject()).yMax(), header.yMin() + 0.5f) << name;
  }
  EXPECT_GT(titles, 0);
}

struct VideoCase {
  const char* policy;
  bool granted;
};

class MagnetVideo : public Hud, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MagnetVideo, GrantsTheMagnetOnceAndOnlyWhenWatched) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  GenericVariables::SetFreeMagnet("YES");  // the free one is spent: the bonus level offers a video
  GenericVariables::setLevelNumber(5);
  // The policy is set before the app starts, and the ASSERT stops the test if the service does not
  // accept its name.
  ASSERT_TRUE(engine::AdService::SetPolicy(GetParam().policy));
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.7);
  auto* hud = game::GameplayHudHandler::Instance.get();
  ASSERT_TRUE(hud->rewardMagnetBtn->activeSelf());
  hud->OnClickMagentRewardButton();
  EXPECT_FALSE(GM()->coinMagnetCheck);  // never inside the request
  for (int i = 0; i < 6 * 60; ++i) {
    // Plays the viewer who watches to the reward and then closes the video. Without a reward the
    // video is left open here, and the close after the loop must then grant nothing.
    if (engine::AdService::IsShowing() && engine::AdService::rewardsEarned() > 0) engine::AdService::Close();
    Step();
  }
  if (engine::AdService::IsShowing()) engine::AdService::Close();  // a viewer who gave up
  StepSeconds(0.5);
  EXPECT_EQ(GM()->coinMagnetCheck, GetParam().granted);
  EXPECT_EQ(H().log().Count("Magnet reward completed and given"), GetParam().granted ? 1u : 0u);
  // The press is counted under every policy, whether or not a video could be shown or was watched.
  EXPECT_EQ(H().store().GetInt("firebase_Magnet_Reward_Clicked"), 1);
}

// Of the five policies just "fill" ends in a reward. The policy also serves as the test's name, so
// it may hold no characters other than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hud, MagnetVideo,
                         ::testing::Values(VideoCase{"fill", true}, VideoCase{"nofill", false}, VideoCase{"fail", false},
                                           VideoCase{"early", false}, VideoCase{"offline", false}),
                         [](const auto& i) { return std::string(i.param.policy); });
