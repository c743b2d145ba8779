// The daily reward calendar on the running game: claims by pointer, the 24-hour rule on the
// wall clock, the video claim, the cycle and what a bad stored time does.
#include <cstdlib>
#include <ctime>

#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/customization/CustomizationManager.h"
#include "game/player/GenericVariables.h"
#include "game/rewards/DailyRewardPopUpHandler.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::DailyRewardPopUpHandler;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {
constexpr double kNow = 1.8e9;  // seconds since 1970
constexpr double kHour = 3600;
constexpr double kCoinFlightSeconds = 4;

bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

// A finger press on the middle of a control, as a player would.
void Press(engine::GameObject* control) {
  ASSERT_TRUE(control && control->activeInHierarchy());
  auto* rt = control->GetComponent<engine::RectTransform>();
  engine::Vec2 c = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
  engine::Input::Inject({0, engine::PointerAction::Down, c});
  engine::Input::Inject({0, engine::PointerAction::Up, c});
}

struct Stored {
  bool everClaimed = false;
  int day = 1;
  int claimedFlag = 0;
  std::string lastClaim;  // empty: none
};

std::string HoursAgo(double hours) { return engine::DateTime::FromUnixSeconds(kNow - hours * kHour).ToRoundTrip(); }
}  // namespace

class DailyReward : public Flow {
 protected:
  void SetUp() override { engine::DateTime::SetNowForTesting(engine::DateTime::FromUnixSeconds(kNow)); }
  void TearDown() override { engine::DateTime::SetNowForTesting(std::nullopt); }

  // A running level with the stored calendar state, then the calendar opened over it.
  DailyRewardPopUpHandler* Open(const Stored& s) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    if (s.everClaimed) GenericVariables::SetDailyRewardTime(1);
    H().store().SetInt("CurrentDay", s.day);
    H().store().SetInt("HasClaimedReward", s.claimedFlag);
    if (!s.lastClaim.empty()) H().store().SetString("LastClaimTime", s.lastClaim);
    H().app().Start();
    if (!UntilGameplay()) return nullptr;
    StepSeconds(1);
    PopUpsHandler::Instance->DailyRewardPopUpEnableDisable(true);
    Step();
    return DailyRewardPopUpHandler::Instance.get();
  }
  void Claim(DailyRewardPopUpHandler* h) {
    Press(h->claimButton.get());
    StepSeconds(kCoinFlightSeconds);
  }
  int StoredDay() { return H().store().GetInt("CurrentDay", 1); }
};

struct ClockCase {
  const char* name;
  Stored stored;
  bool claimOffered;      // the free claim button, else the video button
  int paysCoins;          // a press on the free claim pays this (0: no free claim)
  int dayAfter;           // stored day after that press
  bool payFootball = false;
};

class DailyRewardClock : public DailyReward, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DailyRewardClock, OffersAndPaysByTheWallClock) {
  const ClockCase& c = GetParam();
  DailyRewardPopUpHandler* h = Open(c.stored);
  ASSERT_TRUE(h);
  EXPECT_EQ(Shown(h->claimButton), c.claimOffered);
  EXPECT_EQ(Shown(h->claimByRewardAd), !c.claimOffered);
  int coins = GenericVariables::getCoins();
  if (c.claimOffered) Claim(h);
  EXPECT_EQ(GenericVariables::getCoins() - coins, c.paysCoins);
  EXPECT_EQ(StoredDay(), c.dayAfter);
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(GenericVariables::SpecialFootballs[0]) == 2, c.payFootball);
  // Whatever was stored, the claim time left behind can be read again.
  EXPECT_TRUE(engine::DateTime::Parse(H().store().GetString("LastClaimTime", "")));
}

INSTANTIATE_TEST_SUITE_P(
    Flow, DailyRewardClock,
    ::testing::Values(ClockCase{"never_claimed", {}, true, 100, 2},
                      ClockCase{"claimed_23h59_ago", {true, 3, 1, HoursAgo(23 + 59.0 / 60)}, false, 0, 3},
                      ClockCase{"claimed_24h01_ago", {true, 3, 1, HoursAgo(24 + 1.0 / 60)}, true, 300, 4},
                      // Stored as local time with its offset: 23 h 59 min ago, so not yet due.
                      ClockCase{"claimed_23h59_ago_with_offset", {true, 3, 1, "2027-01-14T13:31:00.0000000+05:30"}, false, 0, 3},
                      ClockCase{"day_7_back_to_day_1", {true, 7, 1, HoursAgo(25)}, true, 0, 1, true},
                      ClockCase{"clock_moved_backwards", {true, 4, 1, HoursAgo(-5)}, false, 0, 4},
                      ClockCase{"garbage_stored_time", {true, 5, 1, "half past never"}, false, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyReward, FirstClaimSavesTheDayTheFlagAndTheTimeAndCountsDown) {
  DailyRewardPopUpHandler* h = Open({});
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->timeLeftText->gameObject().activeInHierarchy());  // nothing to count down to yet
  Press(h->claimButton.get());
  StepSeconds(0.1);
  EXPECT_EQ(GenericVariables::GetDailyRewardTime(), 1);
  EXPECT_EQ(H().store().GetInt("HasClaimedReward", 0), 1);
  EXPECT_EQ(H().store().GetString("LastClaimTime", ""), engine::DateTime::FromUnixSeconds(kNow).ToRoundTripLocal());
  EXPECT_TRUE(h->timeLeftText->gameObject().activeInHierarchy());
  // The wall clock stands still in this test: a whole day is left.
  EXPECT_EQ(h->timeLeftText->text(), "00:00:00");
  engine::DateTime::SetNowForTesting(engine::DateTime::FromUnixSeconds(kNow + 1));
  Step();
  EXPECT_EQ(h->timeLeftText->text(), "23:59:59");
  StepSeconds(kCoinFlightSeconds);
  EXPECT_EQ(GenericVariables::getCoins(), 100);
  // The guard holds now that the claim is saved: a second free claim pays nothing.
  int coins = GenericVariables::getCoins();
  h->GiveReward();
  StepSeconds(kCoinFlightSeconds);
  EXPECT_EQ(GenericVariables::getCoins(), coins);
  EXPECT_EQ(StoredDay(), 2);
}

TEST_F(DailyReward, VideoClaimCollectsTheNextDayEarlyAndHidesBothButtons) {
  DailyRewardPopUpHandler* h = Open({true, 2, 0, HoursAgo(30)});
  ASSERT_TRUE(h);
  Claim(h);  // day 2: 200
  EXPECT_EQ(StoredDay(), 3);
  ASSERT_TRUE(Shown(h->claimByRewardAd));
  int coins = GenericVariables::getCoins();
  engine::DateTime::SetNowForTesting(engine::DateTime::FromUnixSeconds(kNow + 60));
  Press(h->claimByRewardAd.get());
  StepSeconds(12);  // the video plays to its end and the bot-less run closes it itself
  EXPECT_EQ(GenericVariables::getCoins() - coins, 300);
  EXPECT_EQ(StoredDay(), 4);
  EXPECT_FALSE(Shown(h->claimButton));
  EXPECT_FALSE(Shown(h->claimByRewardAd));
  EXPECT_EQ(H().store().GetString("LastClaimTime", ""), engine::DateTime::FromUnixSeconds(kNow + 60).ToRoundTripLocal());
}

TEST_F(DailyReward, CountdownReadsTheHoursWithinTheDay) {
  struct Case {
    double secondsLeft;
    const char* text;
  };
  for (const Case& c : {Case{24 * kHour, "00:00:00"}, Case{24 * kHour - 1, "23:59:59"},
                        Case{24 * kHour - (18 * kHour + 56 * 60 + 51), "05:03:09"}, Case{-30, "00:00:00"}})
    EXPECT_EQ(DailyRewardPopUpHandler::FormatTimeLeft(c.secondsLeft), c.text) << c.secondsLeft;
}

TEST_F(DailyReward, CloseButtonAndEscapeLeaveTheCalendar) {
  for (bool escape : {false, true}) {
    DailyRewardPopUpHandler* h = Open({});
    ASSERT_TRUE(h);
    if (escape) {
      engine::Input::InjectKey(engine::Key::Escape, true);
      Step();
      engine::Input::InjectKey(engine::Key::Escape, false);
    } else {
      engine::Transform* close = h->transform().Find("CloseButton");
      ASSERT_TRUE(close);
      Press(&close->gameObject());
    }
    StepSeconds(0.2);
    EXPECT_FALSE(Shown(PopUpsHandler::Instance->_dailyRewardPopUp)) << (escape ? "escape" : "close");
    EXPECT_FALSE(GenericVariables::UICheck);
    Flow::h.reset();
  }
}

// The calendar opens by itself half a second into the second start; a panel the player opened
// before that must not hide it, whichever panel it is.
TEST_F(DailyReward, OpensInFrontOfAPanelOpenedBeforeIt) {
  for (auto first : {&PopUpsHandler::_countrySelectionPopUp, &PopUpsHandler::_achivementsPopUp,
                     &PopUpsHandler::_fortuneWheelPopUp}) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    GenericVariables::setCharacterReturn(1);  // one start before this one
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    PopUpsHandler* reg = PopUpsHandler::Instance.get();
    ASSERT_FALSE(Shown(reg->_dailyRewardPopUp));
    (reg->*first)->SetActive(true);
    StepSeconds(1);
    ASSERT_TRUE(Shown(reg->_dailyRewardPopUp));
    engine::Transform* close = reg->_dailyRewardPopUp->transform().Find("CloseButton");
    ASSERT_TRUE(close);
    Press(&close->gameObject());
    StepSeconds(0.2);
    EXPECT_FALSE(Shown(reg->_dailyRewardPopUp)) << "the calendar opened behind " << (reg->*first)->name();
    EXPECT_TRUE(Shown(reg->*first));
    Flow::h.reset();
  }
}

// Day 7 shows the special football it pays: the first one not yet owned, or the last of them
// once every one is owned.
TEST_F(DailyReward, DaySevenShowsTheSpecialFootballOnOffer) {
  struct Case {
    int ownedBefore;  // how many special footballs are owned, from the first
    int shown;
  };
  for (const Case& c : {Case{0, 33}, Case{1, 34}, Case{15, 47}}) {
    SCOPED_TRACE(c.ownedBefore);
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    for (int i = 0; i < c.ownedBefore; ++i) GenericVariables::saveUnlockedFootballWithStatus(GenericVariables::SpecialFootballs[i], 2);
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    PopUpsHandler::Instance->DailyRewardPopUpEnableDisable(true);
    Step();
    DailyRewardPopUpHandler* h = DailyRewardPopUpHandler::Instance.get();
    EXPECT_EQ(h->ballIndex, c.shown);
    std::string picture = game::CustomizationManager::Instance->getFootballImage(c.shown);
    EXPECT_EQ(h->dailyRewards[6].Image->sprite, picture);
    EXPECT_NE(picture, game::CustomizationManager::Instance->getFootballImage(0));
    Flow::h.reset();
  }
}

// The claim time is written as the device's local time with its offset, and read back to the
// same instant.
TEST_F(DailyReward, ClaimTimeIsStoredAsLocalTimeWithItsOffset) {
  const char* before = std::getenv("TZ");
  std::string saved = before ? before : "";
  setenv("TZ", "KAT-2", 1);  // two hours east of UTC, no daylight saving
  tzset();
  DailyRewardPopUpHandler* h = Open({});
  ASSERT_TRUE(h);
  Press(h->claimButton.get());
  StepSeconds(0.1);
  std::string stored = H().store().GetString("LastClaimTime", "");
  if (before) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_EQ(stored, "2027-01-15T10:00:00.0000000+02:00");
  auto back = engine::DateTime::Parse(stored);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->unixSeconds(), kNow);
}

// All seven days are in the list: a drag up the window brings the last ones into view, and the
// drag presses nothing on the way.
TEST_F(DailyReward, ADragScrollsTheCalendarToItsLastDay) {
  DailyRewardPopUpHandler* h = Open({});
  ASSERT_TRUE(h);
  ASSERT_EQ(h->dailyRewards.size(), 7u);
  auto* window = h->viewport->GetComponent<engine::RectTransform>();
  const int w = engine::Camera::pixelWidth(), ht = engine::Camera::pixelHeight();
  engine::Rect view = window->ScreenRect(w, ht);
  auto inView = [&](int day) {
    engine::Rect r = h->dailyRewards[static_cast<std::size_t>(day)].containerImage->GetComponent<engine::RectTransform>()->ScreenRect(w, ht);
    return h->dailyRewards[static_cast<std::size_t>(day)].containerImage->activeInHierarchy() && r.y >= view.y - 1 &&
           r.y + r.height <= view.y + view.height + 1;
  };
  EXPECT_TRUE(inView(0));
  EXPECT_FALSE(inView(6));
  int coins = GenericVariables::getCoins();
  for (int pass = 0; pass < 4 && !inView(6); ++pass) {
    engine::Vec2 at = view.center();
    engine::Vec2 from{at.x, view.y + view.height * 0.2f};
    engine::Input::Inject({0, engine::PointerAction::Down, from});
    Step();
    for (int i = 1; i <= 10; ++i) {
      engine::Input::Inject({0, engine::PointerAction::Move, {from.x, from.y + view.height * 0.06f * i}});
      Step();
    }
    engine::Input::Inject({0, engine::PointerAction::Up, {from.x, from.y + view.height * 0.6f}});
    Step();
  }
  EXPECT_TRUE(inView(6));
  EXPECT_FALSE(inView(0));
  StepSeconds(kCoinFlightSeconds);
  EXPECT_EQ(GenericVariables::getCoins(), coins);
  EXPECT_EQ(StoredDay(), 1);
}
