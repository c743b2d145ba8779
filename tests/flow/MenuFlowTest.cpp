// The panels of the long game in the real gameplay scene, pressed through the pointer path:
// main menu, football selection, country and name, shop, fortune wheel and achievements.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScrollSnap.h"
#include "engine/input/TextField.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/BallRendererHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/customization/CustomizationManager.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/menus/CountrySelectionPopUpHandler.h"
#include "game/menus/FlagView.h"
#include "game/menus/FootballSelectionPopUpHandler.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/ShopPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/rewards/AchievementsHandler.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::GameObject;
using engine::Input;
using engine::PointerAction;
using engine::Vec2;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {

// Panels are passed as pointers to members of PopUpsHandler, so one helper serves whichever panel
// a test names. The panel is read from the live instance at the moment of the call.
class Menus : public flow::Flow {
 protected:
  // The harness is created with start switched off, so the level number and whatever `before`
  // stores are in place when the app starts and reads them. Values stored after app().Start()
  // could come too late for the first level.
  void PlayAt(int level, bool mainMenu = false, std::function<void()> before = {}) {
    testing_support::HarnessOptions o;
    o.start = false;
    o.mainMenu = mainMenu;
    Start(o);
    GenericVariables::setLevelNumber(level);
    if (before) before();
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
  }
  PopUpsHandler& Reg() { return *PopUpsHandler::Instance; }
  // Looks for the path directly under the panel first, then under its "Body" child, so tests can
  // write "CloseButton" for either layout. The result is null when neither exists, which Tap turns
  // into a false return.
  GameObject* In(engine::Ref<GameObject> PopUpsHandler::*panel, const char* path) {
    engine::Transform* t = (Reg().*panel)->transform().Find(path);
    if (!t) t = (Reg().*panel)->transform().Find(std::string("Body/") + path);
    return t ? &t->gameObject() : nullptr;
  }
  // A tap through the pointer path, then a few frames for it to land.
  bool Tap(GameObject* g) {
    // A missing or hidden object is refused, so ASSERT_TRUE(Tap(...)) also proves that the button
    // was showing when it was pressed.
    if (!g || !g->activeInHierarchy()) return false;
    Vec2 c = g->GetComponent<engine::RectTransform>()->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
    // Down and Up are queued at the same point before a frame is stepped, so the press has no
    // movement that could be read as a drag.
    Input::Inject({0, PointerAction::Down, c});
    Input::Inject({0, PointerAction::Up, c});
    for (int i = 0; i < 3; ++i) Step();
    return true;
  }
  bool Open(engine::Ref<GameObject> PopUpsHandler::*panel) const { return (PopUpsHandler::Instance.get()->*panel)->activeInHierarchy(); }
  // Matches a parameter name and value in the recent events, whatever the event is called and
  // whenever it was sent. A check therefore proves something only if the pair could not have been
  // sent earlier in the same test.
  bool Sent(const std::string& param, const std::string& value) const {
    for (const auto& e : engine::Analytics::Recent())
      for (const auto& [k, v] : e.parameters)
        if (k == param && v == value) return true;
    return false;
  }
};

// --- main menu ---

struct VisibilityCase {
  const char* name;
  int level;
  // Zero leaves the stored zone alone, because the test writes it only when it is nonzero.
  int zones;
  bool football, country, achievements, trophy;
};

// Adding the parameter interface to Menus gives TEST_P the table rows while keeping the panel
// helpers.
class MenuVisibility : public Menus, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(MenuVisibility, FollowsProgress) {
  const VisibilityCase& c = GetParam();
  // The zone has to be stored through the callback, before the app starts. Capturing `c` by
  // reference is fine here because PlayAt runs the callback before it returns.
  PlayAt(c.level, false, [&] {
    if (c.zones) GenericVariables::setLevelZone(c.zones);
  });
  Reg().MainMenuPopUpEnableDisable(true);
  StepSeconds(0.2);  // the pass runs 0.1 s after showing
  auto* m = game::MainMenuHandler::Instance.get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->footballCustomizationButton->activeSelf(), c.football);
  EXPECT_EQ(m->countrySelectionButton->activeSelf(), c.country);
  EXPECT_EQ(m->achivementButton->activeSelf(), c.achievements);
  EXPECT_EQ(m->trophyButton->activeSelf(), c.trophy);
  // These two buttons are expected to stay hidden in every row, so they have no column in the
  // table.
  EXPECT_FALSE(m->strengthBtn->activeSelf());
  EXPECT_FALSE(m->flyingRewardButton->activeSelf());
}

// The rows follow rising progress: level 0 shows none of the four entries, level 1 adds football
// and country, level 2 adds achievements, and level 3 with a zone adds the trophy. The last
// argument names the runs after the row instead of its index; gtest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Flow, MenuVisibility,
                         ::testing::Values(VisibilityCase{"FreshInstall", 0, 0, false, false, false, false},
                                           VisibilityCase{"Level1", 1, 0, true, true, false, false},
                                           VisibilityCase{"Level2", 2, 0, true, true, true, false},
                                           VisibilityCase{"Level3WithAZone", 3, 1, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties a main menu button to the panel it should open and to the "Menu_Events" value it should
// send.
struct EntryCase {
  const char* button;
  engine::Ref<GameObject> PopUpsHandler::*panel;
  const char* trigger;  // null: none
};

TEST_F(Menus, EveryMenuEntryOpensItsPanelThroughThePointer) {
  // Level 3 with one zone is the row of the visibility table where the four progress entries are
  // showing. With less progress Tap would refuse a hidden button and the loop would stop there.
  PlayAt(3, false, [] { GenericVariables::setLevelZone(1); });
  const EntryCase cases[] = {
      {"CountryButton", &PopUpsHandler::_countrySelectionPopUp, "Profile_Clicked"},
      {"FootballButton", &PopUpsHandler::_footballSelectionPopUp, "Football_Panel_Clicked"},
      {"AchievementsButton", &PopUpsHandler::_achivementsPopUp, "Achivements_Panel_Clicked"},
      {"TrophyButton", &PopUpsHandler::_trophyPopUp, "Trophy_Clicked"},
      {"ShopButton", &PopUpsHandler::_shopPopUp, nullptr},
      {"WheelButton", &PopUpsHandler::_fortuneWheelPopUp, "Fortune_Wheel_Shown"},
  };
  for (const EntryCase& c : cases) {
    // The menu is shown anew in each round, since the previous round ends by hiding both the
    // opened panel and the menu. That way a panel left open by one entry cannot cover the button
    // of the next.
    Reg().MainMenuPopUpEnableDisable(true);
    StepSeconds(0.2);
    ASSERT_TRUE(Tap(In(&PopUpsHandler::_mainMenuPopUp, c.button))) << c.button;
    EXPECT_TRUE(Open(c.panel)) << c.button;
    // The shop row has no trigger, so for it only the opened panel is checked.
    if (c.trigger) {
      EXPECT_TRUE(Sent("Menu_Events", c.trigger)) << c.button;
    }
    (Reg().*c.panel)->SetActive(false);
    Reg().MainMenuPopUpEnableDisable(false);
  }
}

TEST_F(Menus, FirstLevelOfARunWaitsUnderTheMenuUntilPlayIsPressed) {
  PlayAt(1, /*mainMenu=*/true);
  // A full second passes with the menu up, so the checks below show that the level is being held
  // and not merely that it has yet to begin.
  StepSeconds(1);
  auto* ball = game::RollTheBallController::Instance.get();
  ASSERT_TRUE(ball);
  EXPECT_TRUE(Open(&PopUpsHandler::_mainMenuPopUp));
  EXPECT_TRUE(ball->stopBall) << "no hand-over while the menu is up";
  EXPECT_FALSE(Open(&PopUpsHandler::_tapToContinuePopUp)) << "the prompt would cover the menu";
  // The same tap has to do three things: close the menu, release the ball and report the press.
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_mainMenuPopUp, "PlayButton")));
  EXPECT_FALSE(Open(&PopUpsHandler::_mainMenuPopUp));
  EXPECT_FALSE(ball->stopBall);
  EXPECT_TRUE(Sent("Menu_Events", "Play_Classic_Clicked"));
}

TEST_F(Menus, AMenuClosedWithoutPlayStillStartsTheLevel) {
  PlayAt(1, /*mainMenu=*/true);
  StepSeconds(1);
  auto* ball = game::RollTheBallController::Instance.get();
  ASSERT_TRUE(ball->stopBall);
  Reg().MainMenuPopUpEnableDisable(false);  // a close or Escape instead of Play
  StepSeconds(0.1);
  EXPECT_FALSE(ball->stopBall);
}

TEST_F(Menus, FreeMagnetIsOfferedOnceOnTheFirstZoneLevel) {
  PlayAt(2);  // a zone level
  Reg().MainMenuPopUpEnableDisable(true);
  StepSeconds(0.2);
  auto* m = game::MainMenuHandler::Instance.get();
  // "YES" means the offer has been spent, not that the magnet was taken: it is already stored
  // here, before any tap on the button.
  EXPECT_EQ(GenericVariables::GetFreeMagnet(), "YES");
  // The HUD offers it too on this level; whichever comes first spends the marker, so only
  // check the menu when it got there first.
  if (m->freeMeganetBtn->activeSelf()) {
    // The offer stands in for Play: while the magnet button shows, Play is hidden, and taking the
    // magnet brings it back and switches the magnet on.
    EXPECT_FALSE(m->playButton->activeSelf());
    ASSERT_TRUE(Tap(m->freeMeganetBtn.get()));
    EXPECT_TRUE(m->playButton->activeSelf());
    EXPECT_TRUE(GM()->coinMagnetCheck);
  }
  // Closing and showing the menu again makes it decide its buttons afresh, this time with the
  // marker already spent.
  Reg().MainMenuPopUpEnableDisable(false);
  Reg().MainMenuPopUpEnableDisable(true);
  StepSeconds(0.2);
  EXPECT_FALSE(m->freeMeganetBtn->activeSelf()) << "once per install";
  EXPECT_TRUE(m->playButton->activeSelf());
}

// --- football selection ---

class Footballs : public Menus {
 protected:
  game::CustomizationManager& C() { return *game::CustomizationManager::Instance; }
  // Finds the football from the live details, so the tests need no fixed index. It returns -1 when
  // none is sold for coins; callers have to rule that out before using it as an index.
  int FirstCoinFootball() {
    for (int i = 0; i < C().getBallDetailsArrayLength(); ++i)
      if (C().getFootballCoinBased(i)) return i;
    return -1;
  }
  // The panel gets 0.4 s to come up before the list is moved. Scrolling without animation puts the
  // item in place by the next frame, so a tap at its centre can follow at once.
  void OpenAt(int index) {
    Reg().FootballSelectionPopUpEnableDisable(true);
    StepSeconds(0.4);
    auto* snap = In(&PopUpsHandler::_footballSelectionPopUp, "FootballList")->GetComponent<engine::ScrollSnap>();
    snap->ScrollTo(index, /*animate=*/false);
    Step();
  }
  GameObject* Item(int index) {
    return In(&PopUpsHandler::_footballSelectionPopUp, ("FootballList/Content/Football" + std::to_string(index)).c_str());
  }
};

TEST_F(Footballs, BuyingWithExactlyThePriceSelectsItAndTheBallChangesAtOnce) {
  PlayAt(1);
  const int f = FirstCoinFootball();
  ASSERT_GE(f, 0);
  // Adding the difference sets the balance whatever was stored: with a price of 500 and 120 coins
  // it adds 380, and with 800 coins it adds -300.
  GenericVariables::addCoins(C().getFootballPrice(f) - GenericVariables::getCoins());
  OpenAt(f);
  EXPECT_TRUE(C().getFootballLockedBase(f)->activeSelf());
  ASSERT_TRUE(Tap(Item(f)));
  EXPECT_EQ(GenericVariables::getCoins(), 0);
  // These tests meet three stored states: 0 is locked, 1 is waiting for a video and 2 is owned.
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(f), 2);
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), f);
  EXPECT_EQ(GenericVariables::getPreviousSelectedBall(), f);
  EXPECT_TRUE(C().getFootballSelectedBase(f)->activeSelf());
  EXPECT_FALSE(C().getFootballLockedBase(f)->activeSelf());
  EXPECT_TRUE(Sent("footballBy_Coins", std::to_string(f)));
  auto* looks = game::RollTheBallController::Instance->_ballRenderers.get();
  ASSERT_TRUE(looks);
  // The size is asserted before indexing, so a renderer list shorter than the football list fails
  // the test instead of reading past its end.
  ASSERT_GT(looks->foorball_Renderers.size(), static_cast<std::size_t>(f));
  EXPECT_TRUE(looks->foorball_Renderers[static_cast<std::size_t>(f)]->activeSelf()) << "the ball in play wears it before the panel closes";
  // The starting look must go off as the new one comes on, or the ball would wear both.
  EXPECT_FALSE(looks->foorball_Renderers[0]->activeSelf());
}

TEST_F(Footballs, OneCoinShortOpensTheShortagePopUpAndStoresNothing) {
  PlayAt(1);
  const int f = FirstCoinFootball();
  // Leaves the balance one below the price, for example 499 coins against 500, to pin the edge
  // between buying and being refused.
  GenericVariables::addCoins(C().getFootballPrice(f) - 1 - GenericVariables::getCoins());
  OpenAt(f);
  ASSERT_TRUE(Tap(Item(f)));
  EXPECT_TRUE(Open(&PopUpsHandler::_notEnoughCoinsPopUp));
  EXPECT_EQ(GenericVariables::getCoins(), C().getFootballPrice(f) - 1);
  // A refused purchase has to leave the balance, the lock state and the selection as they were.
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(f), 0);
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), 0);
}

TEST_F(Footballs, VideoUnlocksTheFootballAskedForEvenIfAnotherIsTappedMeanwhile) {
  PlayAt(1);
  // Both footballs are put in the waiting-for-video state, so either could be unlocked by the
  // reward. The outcome then depends on which index the handler uses when the video ends.
  GenericVariables::saveUnlockedFootballWithStatus(20, 1);
  GenericVariables::saveUnlockedFootballWithStatus(21, 1);
  OpenAt(20);
  EXPECT_TRUE(C().getFootballVideBase(20)->activeSelf());
  auto* handler = (Reg()._footballSelectionPopUp)->GetComponent<game::FootballSelectionPopUpHandler>();
  ASSERT_TRUE(handler);
  handler->OnClickSelectfootball(20);  // asks for the video
  handler->selectedItemIndex = 21;     // what a tap during the video would leave behind
  // Waits up to 2,400 frames, 40 s at 60 frames a second, and stops as soon as the unlock is
  // stored. If it never comes, the check below fails.
  for (int i = 0; i < 60 * 40 && GenericVariables::checkUnlockedFootballWithStatus(20) != 2; ++i) Step();
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(20), 2);
  // The unlock has to follow the index that was asked for, 20, and not selectedItemIndex, which
  // says 21 by the time the video ends.
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(21), 1) << "no free unlock for the other one";
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), 20);
}

// After a drag the football in the middle of the list is the one looked at: highlighted,
// shown in the preview and offered by the buy button at its price. A tap on a football beside it
// brings that one to the middle instead of trying to buy it.
TEST_F(Footballs, TheCentredFootballIsPreviewedHighlightedAndOffered) {
  PlayAt(1);
  Reg().FootballSelectionPopUpEnableDisable(true);
  StepSeconds(1);
  auto* h = Reg()._footballSelectionPopUp->GetComponent<game::FootballSelectionPopUpHandler>();
  auto* snap = In(&PopUpsHandler::_footballSelectionPopUp, "FootballList")->GetComponent<engine::ScrollSnap>();
  ASSERT_EQ(snap->page(), 0);
  auto centredShown = [&](int i) { return Item(i)->transform().Find("Centred")->gameObject().activeSelf(); };
  EXPECT_TRUE(centredShown(0));
  EXPECT_FALSE(h->buyWithCoinsBtn->activeInHierarchy());  // football 0 is owned and in play
  // A finger drags the list two footballs' width to the left.
  engine::Rect view = In(&PopUpsHandler::_footballSelectionPopUp, "FootballList")
                          ->GetComponent<engine::RectTransform>()
                          ->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  engine::Rect item = Item(0)->GetComponent<engine::RectTransform>()->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  Vec2 from{view.center().x + item.width * 0.5f, view.center().y};
  const float step = Item(1)->GetComponent<engine::RectTransform>()->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center().x -
                     item.center().x;
  Input::Inject({0, PointerAction::Down, from});
  Step();
  for (int i = 1; i <= 8; ++i) {
    Input::Inject({0, PointerAction::Move, {from.x - step * 2 * i / 8, from.y}});
    Step();
  }
  StepSeconds(0.3);  // the finger rests, then lets go
  Input::Inject({0, PointerAction::Up, {from.x - step * 2, from.y}});
  StepSeconds(1);
  const int centred = snap->page();
  ASSERT_EQ(centred, 2);
  EXPECT_EQ(h->UIFootball->sprite, C().getFootballImage(centred));
  EXPECT_TRUE(centredShown(centred));
  EXPECT_FALSE(centredShown(0));
  ASSERT_TRUE(C().getFootballCoinBased(centred));
  ASSERT_TRUE(h->buyWithCoinsBtn->activeInHierarchy());
  EXPECT_EQ(h->buyPriceText->text(), "Buy " + std::to_string(C().getFootballPrice(centred)));
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), 0);
  // A tap on the football beside it centres that one; nothing is bought or refused.
  ASSERT_TRUE(Tap(Item(centred + 1)));
  StepSeconds(1);
  EXPECT_EQ(snap->page(), centred + 1);
  EXPECT_TRUE(centredShown(centred + 1));
  EXPECT_EQ(h->UIFootball->sprite, C().getFootballImage(centred + 1));
  EXPECT_FALSE(Open(&PopUpsHandler::_notEnoughCoinsPopUp));
  // The buy button buys the centred football when the coins are there.
  GenericVariables::addCoins(C().getFootballPrice(centred + 1) - GenericVariables::getCoins());
  ASSERT_TRUE(Tap(h->buyWithCoinsBtn.get()));
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(centred + 1), 2);
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), centred + 1);
  EXPECT_FALSE(h->buyWithCoinsBtn->activeInHierarchy());
}

TEST_F(Footballs, FreshInstallShowsLevelEndFootballsAsSilhouettes) {
  PlayAt(1);
  OpenAt(0);
  // The picture's red tint tells the two looks apart: 0 for a blacked-out silhouette, 1 for full
  // colour. The lambda looks the item up again on each call.
  auto picture = [&](int i) { return Item(i)->transform().Find("Picture")->gameObject().GetComponent<engine::Image>(); };
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(0), 2);
  EXPECT_TRUE(C().getFootballSelectedBase(0)->activeSelf());
  EXPECT_EQ(picture(20)->color.r, 0.0f);
  EXPECT_EQ(picture(0)->color.r, 1.0f);
}

// --- country and name ---

TEST_F(Menus, FlagsAndANameTypedThroughTheField) {
  // UICheck has to be true while the panel is up and false after it closes. Two flags are tapped
  // in turn to show that the later choice replaces the earlier one in the store, the picture and
  // the country text.
  PlayAt(1);
  Reg().CountrySelectionPopUpEnableDisable(true);
  Step();
  EXPECT_TRUE(GenericVariables::UICheck);
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_countrySelectionPopUp, "Flags/Flag12")));
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_countrySelectionPopUp, "Flags/Flag3")));
  EXPECT_EQ(GenericVariables::getSelectedCountryFlag(), 3);
  auto* h = game::CountrySelectionPopUpHandler::Instance.get();
  EXPECT_EQ(h->selectedFlag->shownIndex(), 3);
  EXPECT_EQ(h->countryText->text(), (*h->_countryDetails)[3].flagName);
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_countrySelectionPopUp, "NameField")));
  // The default name "guest_2313" has ten characters, so twelve backspaces empty the field and the
  // last two find nothing to delete.
  Input::InjectText(std::string(12, '\b'));
  // The control byte and the tab are dropped while the two-byte letter stays whole. The length
  // limit then cuts the text after "of", and trimming removes the two leading spaces.
  Input::InjectText("  Zo\x01\xc3\xab\tStriker of the Year ");
  Step();
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_countrySelectionPopUp, "SelectButton")));
  EXPECT_FALSE(Open(&PopUpsHandler::_countrySelectionPopUp));
  EXPECT_FALSE(GenericVariables::UICheck);
  // The field takes 16 characters, leading spaces included; the stored name is trimmed.
  EXPECT_EQ(GenericVariables::getPlayerName(), "Zo\xc3\xabStriker of");
}

TEST_F(Menus, OpeningAndClosingTheProfileChangesNothingStored) {
  PlayAt(1);
  Reg().CountrySelectionPopUpEnableDisable(true);
  Step();
  // SelectButton is the confirming way out, so this shows that confirming an untouched panel
  // stores the same default name and flag again.
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_countrySelectionPopUp, "SelectButton")));
  EXPECT_EQ(GenericVariables::getPlayerName(), "guest_2313");
  EXPECT_EQ(GenericVariables::getSelectedCountryFlag(), 0);
}

TEST_F(Menus, AStoredCountryOutsideTheListShowsTheFirstFlag) {
  // Stored before the start, 999 stands for a value that no longer fits the list. The menu has to
  // fall back to index 0 instead of using it as an index.
  PlayAt(1, false, [] { GenericVariables::setSelectedCountryFlag(999); });
  Reg().MainMenuPopUpEnableDisable(true);
  Step();
  EXPECT_EQ(game::MainMenuHandler::Instance->flagImage->shownIndex(), 0);
}

// --- shop ---

TEST_F(Menus, ShopPackTwoPaysOnItsThirdVideoAndCountsAcrossVisits) {
  PlayAt(1);
  Reg().ShopPopUpEnableDisable(true);
  Step();
  auto* shop = game::ShopPopUpHandler::Instance.get();
  // The rest of the test counts to three by hand, so it stops here if the target has been changed.
  ASSERT_EQ(shop->totalAdsToWatched, 3);
  const int start = GenericVariables::getCoins();
  // Calling the reward directly counts one watched video without pressing the button. The count
  // goes 1, 2, then pays on the third call.
  shop->RewardPackTwo();
  EXPECT_EQ(shop->rewardPack_2Text->text(), "1/3");
  Reg().ShopPopUpEnableDisable(false);
  Reg().ShopPopUpEnableDisable(true);
  EXPECT_EQ(shop->rewardPack_2Text->text(), "1/3") << "the count survives the visit";
  shop->RewardPackTwo();
  EXPECT_EQ(GenericVariables::getRewardAdWatched_1(), 2);
  shop->RewardPackTwo();
  EXPECT_EQ(shop->rewardPack_2Text->text(), "3/3");
  // The stored count goes back to 0 at the payout while the label still reads 3/3. The label
  // catches up when the panel is next opened and then shows 0/3.
  EXPECT_EQ(GenericVariables::getRewardAdWatched_1(), 0);
  StepSeconds(4);  // the coins land
  EXPECT_EQ(GenericVariables::getCoins(), start + shop->rewardcoinsPack_2PriceValue);
  Reg().ShopPopUpEnableDisable(false);
  Reg().ShopPopUpEnableDisable(true);
  EXPECT_EQ(shop->rewardPack_2Text->text(), "0/3");
}

TEST_F(Menus, ShopPackTwoStillPaysWhenItsCountIsPastTheTarget) {
  // A stored 7 is already beyond the target of 3. A payout that waited for the count to equal 3
  // would never come, so the reward has to accept any count at or above it, then start again from
  // 0.
  PlayAt(1, false, [] { GenericVariables::setRewardAdWatched_1(7); });
  Reg().ShopPopUpEnableDisable(true);
  Step();
  const int start = GenericVariables::getCoins();
  game::ShopPopUpHandler::Instance->RewardPackTwo();
  EXPECT_EQ(GenericVariables::getRewardAdWatched_1(), 0);
  StepSeconds(4);
  EXPECT_EQ(GenericVariables::getCoins(), start + game::ShopPopUpHandler::Instance->rewardcoinsPack_2PriceValue);
}

TEST_F(Menus, ShopPackOnePaysEveryVideoThroughThePointer) {
  PlayAt(1);
  Reg().ShopPopUpEnableDisable(true);
  Step();
  const int start = GenericVariables::getCoins();
  // Two rounds show that this pack pays for each video, with no count to fill and no block after
  // the first payout.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Tap(In(&PopUpsHandler::_shopPopUp, "Pack1Button")));
    StepSeconds(40);  // the video plays to its end and the coins fly
  }
  EXPECT_EQ(GenericVariables::getCoins(), start + 2 * game::ShopPopUpHandler::Instance->rewardcoinsPack_1PriceValue);
  EXPECT_TRUE(Sent("Shop_Event", "Reward_Coins_Pack1_Complete"));
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_shopPopUp, "CloseButton")));
  EXPECT_FALSE(Open(&PopUpsHandler::_shopPopUp));
}

// --- fortune wheel ---

class Wheel : public Menus {
 protected:
  game::FortuneWheelManager& W() { return *game::FortuneWheelManager::Instance; }
  // Spins by the turn button, landing on `sector`.
  void SpinTo(int sector) {
    ASSERT_TRUE(Tap(In(&PopUpsHandler::_fortuneWheelPopUp, "TurnButton")));
    ASSERT_TRUE(W()._isStarted);
    // Replaces the target angle once the spin is under way, so the prize is known. The wheel makes
    // five turns (1800) plus 36 degrees per sector: sector 9 gives -(360 + 1800) = -2160, sector 0
    // gives -1836.
    W()._finalAngle = -(36.0f * static_cast<float>(sector + 1) + 1800.0f);
  }
};

TEST_F(Wheel, LandsOnItsSectorPaysThreeSecondsLaterAndBackCloses) {
  PlayAt(1);
  Reg().FortuneWheelPopUpEnableDisable(true);
  Step();
  const int coins = GenericVariables::getCoins();
  SpinTo(9);  // 10 coins
  EXPECT_FALSE(W().TurnButton->IsInteractable());
  // The spin takes about 4 s, so the wheel should be near -1080 now. The tolerance of 40 allows
  // for easing and frame steps.
  StepSeconds(2);
  EXPECT_NEAR(W().rotation(), -2160.0f * 0.5f, 40.0f) << "about half the angle at half the time";
  StepSeconds(2.1);
  EXPECT_FALSE(W()._isStarted);
  EXPECT_FLOAT_EQ(W().rotation(), -2160.0f);
  // The resting angle is kept without its full turns: -2160 is exactly six turns, which leaves 0.
  EXPECT_FLOAT_EQ(W()._startAngle, 0.0f);
  // This brings the clock to 6.6 s, about 2.6 s after the wheel stopped and still short of the
  // payout.
  StepSeconds(2.5);
  EXPECT_EQ(GenericVariables::getCoins(), coins) << "nothing before the 3 s";
  StepSeconds(3.5);
  EXPECT_EQ(GenericVariables::getCoins(), coins + 10);
  EXPECT_FALSE(In(&PopUpsHandler::_fortuneWheelPopUp, "WatchAdButton")->activeSelf()) << "no video offer in the gameplay scene";
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_fortuneWheelPopUp, "BackButton")));
  EXPECT_FALSE(Open(&PopUpsHandler::_fortuneWheelPopUp)) << "the back button closes the wheel in play";
  EXPECT_TRUE(Sent("Menu_Events", "Fortune_Wheel_Reward_Close"));
}

TEST_F(Wheel, AKeyPrizeAddsAKeyButNeverPastTheChestRoomsThree) {
  PlayAt(1);
  Reg().FortuneWheelPopUpEnableDisable(true);
  Step();
  SpinTo(0);  // one key
  // Covers the 4 s spin and the 3 s wait before the prize, with half a second to spare.
  StepSeconds(7.5);
  EXPECT_EQ(GenericVariables::getKeys(), 1);
  // -1836 less its five full turns leaves -36, where the next spin has to begin.
  EXPECT_FLOAT_EQ(W()._startAngle, -36.0f);
  // One key won plus two added makes three, the limit, so the next key prize has to turn into
  // coins.
  GenericVariables::addKeys(2);
  const int coins = GenericVariables::getCoins();
  Reg().FortuneWheelPopUpEnableDisable(false);
  Reg().FortuneWheelPopUpEnableDisable(true);
  Step();
  SpinTo(6);  // the other key
  StepSeconds(2);
  EXPECT_LT(W().rotation(), -36.0f) << "a second spin starts from where the first rested";
  StepSeconds(9);
  // The key count stays at three and keyFullCoins is paid instead. `coins` was read after the
  // first spin, so the difference belongs to the second alone.
  EXPECT_EQ(GenericVariables::getKeys(), 3);
  EXPECT_EQ(GenericVariables::getCoins(), coins + W().keyFullCoins);
}

TEST_F(Wheel, ARefusedSpinLeavesTheButtonPressableAndAWayOut) {
  PlayAt(1);
  Reg().FortuneWheelPopUpEnableDisable(true);
  Step();
  // With nothing to pay with, the spin must be refused before it changes any state: a button
  // switched off or a started flag left behind here would lock the player in the panel.
  W().CurrentCoinsAmount = 0;
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_fortuneWheelPopUp, "TurnButton")));
  StepSeconds(0.5);
  EXPECT_FALSE(W()._isStarted);
  EXPECT_TRUE(W().TurnButton->IsInteractable());
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_fortuneWheelPopUp, "BackButton")));
  EXPECT_FALSE(Open(&PopUpsHandler::_fortuneWheelPopUp));
}

// --- achievements ---

TEST_F(Menus, AReadyGoalStepIsClaimedThroughItsButtonAndReportedBothWays) {
  PlayAt(3, false, [] { GenericVariables::setGoalDetailsProgress(7); });
  Reg().AchivementsPopUpEnableDisable(true);
  Step();
  auto* a = game::AchievementsHandler::Instance.get();
  // Both are references into the live handler, so the checks after the claim read the updated row
  // and not a copy from before it.
  const auto& row = a->rows[0];
  const auto& steps = a->_goalsDetails;
  // The test needs more progress than the step asks for; with a higher target the checks on the
  // surplus would mean nothing.
  ASSERT_LT(steps[0].target, 7);
  EXPECT_EQ(row.progressText->text(), "7/" + std::to_string(steps[0].target)) << "the surplus shows";
  EXPECT_FLOAT_EQ(row.progressBar->fillAmount(), 1.0f);
  // The claim status moves from 1, ready, to 2, claimed, and the current step moves on from 0 to
  // 1. With a target of 5, say, the two goals beyond it are not carried into the next step.
  EXPECT_EQ(GenericVariables::checkGoalDetailsClaimWithStatus(0), 1);
  const int coins = GenericVariables::getCoins();
  ASSERT_TRUE(Tap(row.claimButton.get()));
  EXPECT_EQ(GenericVariables::checkGoalDetailsClaimWithStatus(0), 2);
  EXPECT_EQ(GenericVariables::getGoalDetails(), 1);
  EXPECT_EQ(GenericVariables::getGoalDetailsProgress(), 0) << "the surplus is lost at the claim";
  StepSeconds(4);
  EXPECT_EQ(GenericVariables::getCoins(), coins + steps[0].rewardAmountGiving);
  EXPECT_EQ(row.progressText->text(), "0/" + std::to_string(steps[1].target)) << "the row shows the next step";
  EXPECT_TRUE(Sent("GoalsreadyToClaim", "0"));
  EXPECT_TRUE(Sent("Goalsclaim", "0")) << "the claim goes out after the ready state";
  ASSERT_TRUE(Tap(In(&PopUpsHandler::_achivementsPopUp, "CloseButton")));
  EXPECT_FALSE(GenericVariables::UICheck);
}

TEST_F(Menus, ATrackWithEveryStepClaimedShowsOnlyItsTick) {
  // 99 lies past the last step of the track, so there is no step left for the row to show.
  PlayAt(3, false, [] { GenericVariables::setZoneCompleteDetails(99); });
  Reg().AchivementsPopUpEnableDisable(true);
  Step();
  const auto& row = game::AchievementsHandler::Instance->rows[3];
  EXPECT_TRUE(row.claimTick->activeSelf());
  EXPECT_FALSE(row.claimButton->activeSelf());
  EXPECT_FALSE(row.progressBase->activeSelf());
  const int coins = GenericVariables::getCoins();
  // Called directly because the button is hidden; a claim that arrives anyway must pay nothing.
  game::AchievementsHandler::Instance->OnClickZonesCompleteClaim();
  StepSeconds(3);
  EXPECT_EQ(GenericVariables::getCoins(), coins);
}

TEST_F(Menus, TheReturnRewardIsClaimedOnce) {
  PlayAt(3, false, [] {
    GenericVariables::setCharacterReturn(2);
    GenericVariables::saveCharacterReturnClaimWithStatus(1);
  });
  Reg().DailyRewardPopUpEnableDisable(false);  // a later start opens the calendar first
  Reg().AchivementsPopUpEnableDisable(true);
  Step();
  auto* a = game::AchievementsHandler::Instance.get();
  const int coins = GenericVariables::getCoins();
  // Claiming moves the status from 1 to 2, which swaps the button for the tick, so there is
  // nothing left to press a second time.
  ASSERT_TRUE(Tap(a->starReturn.claimButton.get()));
  StepSeconds(4);
  EXPECT_EQ(GenericVariables::getCoins(), coins + a->rewardAmountGivingStarReturn);
  EXPECT_EQ(GenericVariables::checkCharacterReturnClaimWithStatus(), 2);
  EXPECT_TRUE(a->starReturn.claimTick->activeSelf());
  EXPECT_FALSE(a->starReturn.claimButton->activeSelf());
}

}  // namespace

// --- the bot ---

namespace {

class Bot : public Menus {
 protected:
  // Plays from the main menu with the bot in control until one level has ended. `explore` is the
  // only setting that differs between the two tests, so differences in what they find stored come
  // from it.
  void Run(bool explore) {
    testing_support::HarnessOptions o;
    o.start = false;
    o.mainMenu = true;
    o.autoplay = true;
    o.explore = explore;
    Start(o);
    GenericVariables::setLevelNumber(1);
    H().app().Start();
    // Allows up to 14,400 frames, 240 s at 60 a second, because exploring the panels takes time
    // before the level begins.
    for (int i = 0; i < 60 * 240 && H().app().levelsEnded() < 1; ++i) H().StepFrames(1);
    ASSERT_GE(H().app().levelsEnded(), 1) << "the level ends after the menus";
  }
};

TEST_F(Bot, ExploringUsesThePanelsByPointerBeforeItPlays) {
  Run(/*explore=*/true);
  // The flag, the name and the events are traces that only the visited panels leave behind, and
  // the last event shows that the bot then went on to play.
  EXPECT_EQ(GenericVariables::getSelectedCountryFlag(), 7);
  EXPECT_EQ(GenericVariables::getPlayerName(), "Bot Striker");
  EXPECT_TRUE(Sent("Menu_Events", "Fortune_Wheel_Spin"));
  EXPECT_TRUE(Sent("Menu_Events", "Fortune_Wheel_Reward_Close"));
  EXPECT_TRUE(Sent("Shop_Event", "Reward_Coins_Pack1_Complete"));
  EXPECT_TRUE(Sent("Menu_Events", "Play_Classic_Clicked"));
}

TEST_F(Bot, PlainAutoplayOnlyPressesPlay) {
  Run(/*explore=*/false);
  // The counterpart of the exploring run: flag and name keep their defaults and the wheel is never
  // reported as shown, yet Play is still pressed.
  EXPECT_EQ(GenericVariables::getSelectedCountryFlag(), 0);
  EXPECT_EQ(GenericVariables::getPlayerName(), "guest_2313");
  EXPECT_FALSE(Sent("Menu_Events", "Fortune_Wheel_Shown"));
  EXPECT_TRUE(Sent("Menu_Events", "Play_Classic_Clicked"));
}

}  // namespace

// A press that closes a panel never reaches the pitch: closing the first menu by its close
// button (or taking the free kick-power offer) hands over to play without waking the defenders
// or sending the HUD's buttons away, whenever in the frame and physics step the press lands.
TEST_F(Menus, APressThatClosesAPanelIsNotATouchOfThePitch) {
  struct Case {
    const char* name;
    int level;
    bool mainMenu;
    engine::Ref<GameObject> PopUpsHandler::*panel;  // null: the HUD's free kick-power offer
    const char* button;
  };
  const Case cases[] = {{"menu close, level 1", 1, true, &PopUpsHandler::_mainMenuPopUp, "CloseButton"},
                        {"menu close, zone level", 4, true, &PopUpsHandler::_mainMenuPopUp, "CloseButton"},
                        {"free kick power", 2, false, nullptr, "freestrengthBtn"}};
  for (const Case& c : cases)
    for (int lateBy = 0; lateBy < 7; ++lateBy) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lateBy) + " frames late");
      h.reset();
      timed.clear();
      PlayAt(c.level, c.mainMenu, [] { GenericVariables::SetFreeMagnet("YES"); });
      StepSeconds(1.6);  // the HUD's buttons have slid in
      for (int i = 0; i < lateBy; ++i) Step();
      auto* hud = game::GameplayHudHandler::Instance.get();
      GameObject* button = c.panel ? In(c.panel, c.button) : hud->freestrengthBtn.get();
      ASSERT_TRUE(Tap(button));
      StepSeconds(2);
      if (c.panel) EXPECT_FALSE(Open(c.panel));
      auto* ball = game::RollTheBallController::Instance.get();
      EXPECT_FALSE(ball->stopBall);
      EXPECT_FALSE(ball->firstTouch);
      EXPECT_FALSE(H().log().Contains("Ball first touch happened"));
      EXPECT_TRUE(hud->countryBtn->activeSelf());
    }
}

// Each menu button opens its panel by a press, and a button named after its panel reads as the
// panel's heading does; the tournament press is reported as the menu's tournament play.
TEST_F(Menus, MenuButtonsOpenThePanelsTheyName) {
  struct Case {
    const char* button;
    engine::Ref<GameObject> PopUpsHandler::*panel;
    bool sameName;
  };
  const Case cases[] = {{"WheelButton", &PopUpsHandler::_fortuneWheelPopUp, true},
                        {"ShopButton", &PopUpsHandler::_shopPopUp, true},
                        {"TournamentButton", &PopUpsHandler::_tournamentPopUp, true},
                        {"TutorialButton", &PopUpsHandler::_tutorialPopUp, false},
                        {"FootballButton", &PopUpsHandler::_footballSelectionPopUp, true},
                        {"TrophyButton", &PopUpsHandler::_trophyPopUp, true}};
  PlayAt(5, /*mainMenu=*/true, [] { GenericVariables::setLevelZone(1); });
  StepSeconds(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GameObject* button = In(&PopUpsHandler::_mainMenuPopUp, c.button);
    ASSERT_TRUE(button && button->activeInHierarchy());
    ASSERT_TRUE(Tap(button));
    StepSeconds(0.3);
    ASSERT_TRUE(Open(c.panel));
    if (c.sameName) {
      std::string label = button->transform().Find("Label")->gameObject().GetComponent<engine::Label>()->text();
      std::string title = (Reg().*c.panel)->transform().Find("Title")->gameObject().GetComponent<engine::Label>()->text();
      EXPECT_EQ(label, title);
    }
    (Reg().*c.panel)->SetActive(false);
    Step();
  }
  EXPECT_TRUE(Sent("Menu_Events", "Play_Tournament_Clicked"));
  // The how-to-play panel says how to play.
  Reg().TutorialPopUpEnableDisable(true);
  Step();
  auto* text = Reg()._tutorialPopUp->transform().Find("Text")->gameObject().GetComponent<engine::Label>();
  EXPECT_NE(text->text().find("Flick up to shoot"), std::string::npos);
}
