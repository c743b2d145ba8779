// The analytics facade: what each operation sends, which once-flag it keys on, and what it
// refuses to send.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "tests/support/StoreFixture.h"

using game::AnalyticsManagerTormaly;
using A = AnalyticsManagerTormaly;
using T = A::Event_triggers;
using S = A::Event_State;
using LS = A::LevelStates;

namespace {

// An event flattened to its name and its single parameter. The defaulted comparison covers all
// three strings, which lets whole vectors be compared in order.
struct Sent {
  std::string name, param, value;
  bool operator==(const Sent&) const = default;
};

// Used by the test framework when a comparison fails, so a mismatch reads like Levels{win=12} and
// not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << s.name << "{" << s.param << "=" << s.value << "}";
}

class Facade : public testing_support::StoreFixture {
 protected:
  // Looks the instance up on every call and dereferences it, so the facade must already exist when
  // a test body begins.
  A& F() { return *A::Instance(); }
  static std::vector<Sent> SentEvents() {
    std::vector<Sent> out;
    for (const auto& e : engine::Analytics::Recent()) {
      // An event with no parameter or several is reported as a failure, but the loop goes on.
      // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
      EXPECT_EQ(e.parameters.size(), 1u) << e.name;
      out.push_back({e.name, e.parameters.empty() ? "" : e.parameters[0].first,
                     e.parameters.empty() ? "" : e.parameters[0].second});
    }
    return out;
  }
  // The order is the one Entries() gives, and the expected lists are written in sorted order to
  // match it, not in the order the flags were set.
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (const auto& e : store->Entries()) out.push_back(e.key);
    return out;
  }
};

// --- once per install ---

struct OnceCase {
  const char* name;
  // Takes the facade as an argument because the table is built during static initialisation,
  // before a fixture has set anything up.
  std::function<void(A&)> calls;
  std::vector<Sent> sent;
  std::vector<std::string> keys;  // sorted; each holds 1
};

class OnceOnly : public Facade, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OnceOnly, SendsTheFirstAndKeysTheFlag) {
  const OnceCase& c = GetParam();
  c.calls(F());
  EXPECT_EQ(SentEvents(), c.sent);
  // The complete key list is compared, so a flag written under an additional or misspelt key fails
  // as well as a missing one.
  EXPECT_EQ(Keys(), c.keys);
  for (const std::string& k : c.keys) EXPECT_EQ(store->GetInt(k), 1) << k;
}

const OnceCase kOnce[] = {
    {"TriggerKeepsTheFirstCallersState",
     [](A& f) {
       // The flag is keyed on the trigger alone, so the second call is silent although its state
       // differs, and the first caller's state is what gets reported.
       f.Event_Transitions(T::Magnet_Reward_Clicked, S::Menu_Events);
       f.Event_Transitions(T::Magnet_Reward_Clicked, S::Gameplay_Events);
     },
     {{"Event_transitions", "Menu_Events", "Magnet_Reward_Clicked"}},
     {"firebase_Magnet_Reward_Clicked"}},
    {"EachTriggerHasItsOwnFlag",
     [](A& f) {
       // The third call repeats the first and is dropped, leaving two events. The keys are listed
       // alphabetically, so the Combo key comes first though its event was sent second.
       f.Event_Transitions(T::Reward_Coins_Pack1_Clicked, S::Shop_Event);
       f.Event_Transitions(T::Combo_Reward_Completed, S::Menu_Events);
       f.Event_Transitions(T::Reward_Coins_Pack1_Clicked, S::Shop_Event);
     },
     {{"Event_transitions", "Shop_Event", "Reward_Coins_Pack1_Clicked"},
      {"Event_transitions", "Menu_Events", "Combo_Reward_Completed"}},
     {"firebase_Combo_Reward_Completed", "firebase_Reward_Coins_Pack1_Clicked"}},
    {"ValuesOutsideTheListsSendNothing",
     [](A& f) {
       // Each call has one value with no name. The refusal must come before the flag is written:
       // if Trophy_Clicked were marked here, a later valid call would never be sent.
       f.Event_Transitions(static_cast<T>(6), S::Menu_Events);  // a gap in the trigger list
       f.Event_Transitions(T::Trophy_Clicked, static_cast<S>(2));
       f.AchivementMenu(static_cast<A::AchivementType>(5), A::AchivementState::claim, 1);
       f.Customization_Analytics(A::Customization_Type::football, 3, static_cast<A::Unlock_Type>(2));
       f.LevelsAnalytics(1, 3, static_cast<LS>(5));
     },
     {},
     {}},
    {"AchievementClaimIsSentAfterItsReadyState",
     [](A& f) {
       // The key for claim contains the word and the one for readyToClaim does not: Goals at 3
       // gives "Goals3" and then "Goalsclaim3". The two states therefore do not block each other,
       // and neither does another number.
       f.AchivementMenu(A::AchivementType::Goals, A::AchivementState::readyToClaim, 3);
       f.AchivementMenu(A::AchivementType::Goals, A::AchivementState::readyToClaim, 3);
       f.AchivementMenu(A::AchivementType::Goals, A::AchivementState::claim, 3);
       f.AchivementMenu(A::AchivementType::Goals, A::AchivementState::claim, 3);
       f.AchivementMenu(A::AchivementType::Goals, A::AchivementState::readyToClaim, 4);
       // A claim is sent even with no ready state before it, so the order of the two is not
       // enforced.
       f.AchivementMenu(A::AchivementType::Start_Return, A::AchivementState::claim, 1);
     },
     {{"Achivement_Unlock", "GoalsreadyToClaim", "3"},
      {"Achivement_Unlock", "Goalsclaim", "3"},
      {"Achivement_Unlock", "GoalsreadyToClaim", "4"},
      {"Achivement_Unlock", "Start_Returnclaim", "1"}},
     {"achivement_Unlock_Goals3", "achivement_Unlock_Goals4", "achivement_Unlock_Goalsclaim3",
      "achivement_Unlock_Start_Returnclaim1"}},
    {"FirstUnlockRouteOfAnItemWins",
     [](A& f) {
       // The key is made of item type and number without the route, so football 7 bought with
       // coins stays silent when unlocked by ads. Item 17 has its own key, which sorts before 7
       // because keys compare as text.
       f.Customization_Analytics(A::Customization_Type::football, 7, A::Unlock_Type::By_Coins);
       f.Customization_Analytics(A::Customization_Type::football, 7, A::Unlock_Type::By_Ads);
       f.Customization_Analytics(A::Customization_Type::football, 17, A::Unlock_Type::By_Ads);
     },
     {{"Customization_Unlocking", "footballBy_Coins", "7"}, {"Customization_Unlocking", "footballBy_Ads", "17"}},
     {"firebase_Unlock_football17", "firebase_Unlock_football7"}},
    {"WinningALevelTwiceSendsOnce",
     [](A& f) {
       // The flag joins state and level into "firebaselvlwin12", so another level, or another
       // result on this level, would still be sent.
       f.LevelsAnalytics(1, 12, LS::win);
       f.LevelsAnalytics(1, 12, LS::win);
     },
     {{"Levels", "win", "12"}},
     {"firebaselvlwin12"}},
    {"RewardKickRestartAndUnknownEpisodesSendNothing",
     [](A& f) {
       // Episode 3 exists but has no restart event, while 4 and 0 are not episodes at all. In each
       // case no flag may be written either.
       f.LevelsAnalytics(3, 7, LS::restarted);
       f.LevelsAnalytics(4, 7, LS::win);
       f.LevelsAnalytics(0, 7, LS::started);
     },
     {},
     {}},
    {"MultiplayerRestartAndUnknownModesSendNothing",
     [](A& f) {
       // Both modes exist but lack a restart event; 3 and 0 are not modes.
       f.MultiplayerAnalytics(1, 5, LS::restarted);
       f.MultiplayerAnalytics(2, 5, LS::restarted);
       f.MultiplayerAnalytics(3, 5, LS::win);
       f.MultiplayerAnalytics(0, 5, LS::win);
     },
     {},
     {}},
};

// The case name becomes the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Analytics, OnceOnly, ::testing::ValuesIn(kOnce),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cell of the level and multiplayer tables.
struct TableCase {
  bool multiplayer;
  int column;  // episode or mode
  LS state;
  const char* event;   // null: nothing is sent
  const char* prefix;  // of the once-flag key
};

class LevelTables : public Facade, public ::testing::WithParamInterface<TableCase> {};

// Makes the same call twice with a fixed number, 21, so one test covers both that the event is
// sent and that its repeat is dropped.
TEST_P(LevelTables, CellSendsItsEventUnderItsKey) {
  const TableCase& c = GetParam();
  auto call = [&] {
    if (c.multiplayer) {
      F().MultiplayerAnalytics(c.column, 21, c.state);
    } else {
      F().LevelsAnalytics(c.column, 21, c.state);
    }
  };
  call();
  call();
  // Cells with no event are finished here. Going on would build a std::string from a null prefix,
  // which is not allowed.
  if (!c.event) {
    EXPECT_TRUE(SentEvents().empty());
    EXPECT_TRUE(Keys().empty());
    return;
  }
  // The expected state text comes from A::Name itself, so its spelling is not checked here;
  // MemberNamesByValue does that.
  EXPECT_EQ(SentEvents(), (std::vector<Sent>{{c.event, A::Name(c.state), "21"}}));
  EXPECT_EQ(Keys(), std::vector<std::string>{std::string(c.prefix) + "21"});
}

// Three episodes and two modes by five states make 25 rows, three of them sending nothing. The
// prefixes are written out because their capitals follow no single rule: "lvlstart" but
// "lvlRestart", "Missionend" but "RewardKickEnd". Changing one would make existing installs send
// that event again.
const TableCase kTables[] = {
    {false, 1, LS::started, "Levels", "firebaselvlstart"},
    {false, 1, LS::ended, "Levels", "firebaselvlend"},
    {false, 1, LS::win, "Levels", "firebaselvlwin"},
    {false, 1, LS::lost, "Levels", "firebaselvllost"},
    {false, 1, LS::restarted, "Levels", "firebaselvlRestart"},
    {false, 2, LS::started, "Missions", "firebaseMissionstart"},
    {false, 2, LS::ended, "Missions", "firebaseMissionend"},
    {false, 2, LS::win, "Missions", "firebaseMissionwin"},
    {false, 2, LS::lost, "Missions", "firebaseMissionlost"},
    {false, 2, LS::restarted, "Missions", "firebaseMissionRestart"},
    {false, 3, LS::started, "RewardKick", "firebaseRewardKickstart"},
    {false, 3, LS::ended, "RewardKick", "firebaseRewardKickEnd"},
    {false, 3, LS::win, "RewardKick", "firebaseRewardKickWin"},
    {false, 3, LS::lost, "RewardKick", "firebaseRewardKickLost"},
    {false, 3, LS::restarted, nullptr, nullptr},
    {true, 1, LS::started, "Multiplayer", "firebaseMultiplayerStart"},
    {true, 1, LS::ended, "Multiplayer", "firebaseMultiplayerEnd"},
    {true, 1, LS::win, "Multiplayer", "firebaseMultiplayerWin"},
    {true, 1, LS::lost, "Multiplayer", "firebaseMultiplayerLost"},
    {true, 1, LS::restarted, nullptr, nullptr},
    {true, 2, LS::started, "Multiplayer_Penalty", "firebaseMultiplayer2Start"},
    {true, 2, LS::ended, "Multiplayer_Penalty", "firebaseMultiplayer2End"},
    {true, 2, LS::win, "Multiplayer_Penalty", "firebaseMultiplayer2Win"},
    {true, 2, LS::lost, "Multiplayer_Penalty", "firebaseMultiplayer2Lost"},
    {true, 2, LS::restarted, nullptr, nullptr},
};

// Builds names such as Episode3_restarted or Mode1_win, which stay unique because the kind, the
// column and the state together identify a row.
INSTANTIATE_TEST_SUITE_P(Analytics, LevelTables, ::testing::ValuesIn(kTables), [](const auto& info) {
  const TableCase& c = info.param;
  return std::string(c.multiplayer ? "Mode" : "Episode") + std::to_string(c.column) + "_" + A::Name(c.state);
});

TEST_F(Facade, ALevelKeyAlreadySetAtStartSendsNothing) {
  // A flag left by an earlier run of the same install.
  store->SetInt("firebaselvlwin12", 1);
  F().LevelsAnalytics(1, 12, LS::win);
  EXPECT_TRUE(SentEvents().empty());
}

TEST_F(Facade, AFreshInstallReportsOnceOnlyEventsAgain) {
  F().Event_Transitions(T::Play_Classic_Clicked, S::Menu_Events);
  F().LevelsAnalytics(1, 1, LS::started);
  // Stops the test here, while the fixture's store is still the current one, if the first two
  // events were not sent.
  ASSERT_EQ(SentEvents().size(), 2u);
  // Declared before the store that lives in it, so at the end of the test the store is destroyed
  // first and the directory after it.
  testing_support::TempDir other;
  auto fresh = engine::Store::Open(other / "data");
  engine::Store::SetCurrent(fresh.get());
  // The same facade object is used with another store underneath. The call is sent again only
  // because the flag is looked up in the current store; a copy kept in the facade would silence
  // it.
  F().Event_Transitions(T::Play_Classic_Clicked, S::Menu_Events);
  F().LevelsAnalytics(1, 1, LS::started);
  // Changing the store does not clear the recorded events, so the two new ones add to the earlier
  // two.
  EXPECT_EQ(SentEvents().size(), 4u);
  EXPECT_EQ(fresh->GetInt("firebase_Play_Classic_Clicked"), 1);
  // fresh is destroyed when the test ends, so the current store must be pointed back at the
  // fixture's own before that or it would dangle.
  engine::Store::SetCurrent(store.get());
}

// --- every time ---

struct EveryCase {
  const char* name;
  std::function<void(A&)> call;
  Sent sent;
  const char* logLine;
};

class EveryTime : public Facade, public ::testing::WithParamInterface<EveryCase> {};

// The opposite of the once-only cases: two identical calls must give two events and two log lines,
// and leave no key behind.
TEST_P(EveryTime, SendsEachCallThenLogs) {
  const EveryCase& c = GetParam();
  c.call(F());
  c.call(F());
  EXPECT_EQ(SentEvents(), (std::vector<Sent>{c.sent, c.sent}));
  EXPECT_EQ(log.Count(c.logLine), 2u);
  EXPECT_TRUE(Keys().empty());
  // The line comes last, after the event.
  ASSERT_FALSE(log.lines().empty());
  // back() on an empty list is undefined, so the emptiness check has to come first and has to stop
  // the test.
  EXPECT_EQ(log.lines().back().text, c.logLine);
}

// The value sent is normally the member name alone. PlayerSkill is the exception: Power with 300
// is sent as "Power At XP_limit of 300", while its log line leaves the number out. GiftBox shares
// the event name Event_transitions with the once-only triggers but still sets no flag.
const EveryCase kEvery[] = {
    {"GiftBox", [](A& f) { f.GiftBoxReward(A::GiftBox::UnlockGiftBox_InGameplay_RW_Show); },
     {"Event_transitions", "UnlockGiftBox_InGameplay", "UnlockGiftBox_InGameplay_RW_Show"},
     "UnlockGiftBox_InGameplay UnlockGiftBox_InGameplay_RW_Show"},
    {"DailyReward", [](A& f) { f.DailyRewarMenu(A::DailyReward::rewardClaimNow_Complete); },
     {"Daily_Reward", "Daily_Reward_Stats", "rewardClaimNow_Complete"}, "Daily Reward menu rewardClaimNow_Complete"},
    {"ChestBox", [](A& f) { f.ChestBoxReward(A::ChestBoxState::No_Thanks); },
     {"Chest_Box_Reward", "Chest_Box_Reward_State", "No_Thanks"}, "Chest Box Reward : No_Thanks"},
    {"LevelEndReward", [](A& f) { f.RewardUnlockMenu_LevelEnd(A::_rewardUnlockMenu_LevelEnd::Reward_Clicked); },
     {"RewardUnlockMenu_LevelEnd", "RewardUnlock_Menu_Stats", "Reward_Clicked"}, "Reward Unlock Menu Reward_Clicked"},
    {"NewUser", [](A& f) { f.NewUserBonus(A::NewUserBonusState::adrewardgiven); },
     {"New_User_Reward", "New_User_Reward_Stats", "adrewardgiven"}, "New user menu adrewardgiven"},
    {"OfflineEarnings", [](A& f) { f.OfflineEarningsMenu(A::OfflineEarnings::clicked); },
     {"Offline_Earning_Reward", "Offline_Earning_Reward_Stats", "clicked"}, "Offline_Earning menu clicked"},
    {"PointerValue", [](A& f) { f.PointerValueRewardMenu(A::PointerValue::freerewardgiven); },
     {"Multiplier_Reward", "Multiplier_Stats", "freerewardgiven"}, "Multiplier menu freerewardgiven"},
    {"DoubleUpCoins", [](A& f) { f.DoubleUpCoinsMenu(A::DoubleUpCoins::closed); },
     {"Double_Up_Coins_Reward", "Double_Up_Coins_Reward_Stats", "closed"}, "Double_Up_Coins menu closed"},
    {"PlayerSkill", [](A& f) { f.Player_Skills_Analytics(A::Skill_State::Power, 300); },
     {"Player SKill", "Player_SKill_Stats", "Power At XP_limit of 300"}, "Player SKill menu Power"},
};

INSTANTIATE_TEST_SUITE_P(Analytics, EveryTime, ::testing::ValuesIn(kEvery),
                         [](const auto& info) { return std::string(info.param.name); });

// Each number is the first one past the end of its list, such as 5 for a GiftBox whose members run
// from 0 to 4.
TEST_F(Facade, EveryTimeOperationsSendNothingForValuesOutsideTheirLists) {
  F().GiftBoxReward(static_cast<A::GiftBox>(5));
  F().DailyRewarMenu(static_cast<A::DailyReward>(7));
  F().ChestBoxReward(static_cast<A::ChestBoxState>(4));
  F().Player_Skills_Analytics(static_cast<A::Skill_State>(3), 10);
  EXPECT_TRUE(SentEvents().empty());
  // The refusal skips the log line too; otherwise the log would claim an event that was never
  // sent.
  EXPECT_TRUE(log.lines().empty());
}

// These operations can be called but have no effect. Events, stored keys and log lines are all
// checked, so giving one of them a behaviour fails this test.
TEST_F(Facade, NoOpOperationsSendAndChangeNothing) {
  A& f = F();
  f.MoreGamesQuit();
  f.MoreGamesCancel();
  f.MoreGamesMore();
  f.PrivacyPolicyConsentYes();
  f.PrivacyPolicyConsentNo();
  f.PrivacyPolicyDocumentReading();
  f.HouseAdsNameEvent("house");
  f.HouseAds_SpecificGameEvent_Click("house", "click");
  f.currentVersion();
  f.InternetConnection(false);
  // Takes levelState, a different enum from the LevelStates that LevelsAnalytics uses, so the two
  // are easy to mix up.
  f.LevelStatus(A::levelState::LEVEL_STARTED, 4);
  f.rateus();
  f.moregames();
  f.languageSelect("en");
  EXPECT_TRUE(engine::Analytics::Recent().empty());
  EXPECT_TRUE(Keys().empty());
  EXPECT_TRUE(log.lines().empty());
}

// Member names are the wire vocabulary: a typo would send a different event forever.
template <class E>
std::vector<std::string> NamesUpTo(int last) {
  // Covers 0 to last inclusive, so the result has last + 1 entries and an entry's position is its
  // numeric value.
  std::vector<std::string> out;
  for (int v = 0; v <= last; ++v) {
    const char* n = A::Name(static_cast<E>(v));
    // A value without a name yields null, which must not reach std::string, so it is turned into
    // "-". NamesUpTo<S>(4) therefore has "-" at 2, a gap, and at 4, just past the end.
    out.push_back(n ? n : "-");
  }
  return out;
}

TEST_F(Facade, MemberNamesByValue) {
  using V = std::vector<std::string>;
  // Position is value here, so inserting or moving a trigger shifts the list and fails. The gaps
  // are 6 and 7, 19 to 22, and 27 and 28. Asking up to 45, one past the last member, also catches
  // a trigger added at the end. Spellings are compared exactly as they stand because they are what
  // gets sent.
  EXPECT_EQ(NamesUpTo<T>(45),
            (V{"Play_Classic_Clicked", "Play_Tournament_Clicked", "Trophy_Clicked", "Profile_Clicked",
               "Football_Panel_Clicked", "Achivements_Panel_Clicked", "-", "-", "Magnet_Free_Clicked",
               "Magnet_Reward_Clicked", "Magnet_Reward_Complete", "Strength_Reward_Clicked",
               "Strength_Reward_Complete", "Free_Strength_Reward_Complete", "Flying_Reward_Clicked",
               "Flying_Reward_Complete", "Not_Enough_Coins", "Skip_Level_Clicked", "Skip_Level_Complete", "-", "-",
               "-", "-", "Reward_Coins_Pack1_Clicked", "Reward_Coins_Pack1_Complete", "Reward_Coins_Pack2_Clicked",
               "Reward_Coins_Pack2_Complete", "-", "-", "Revive_Reward_Clicked", "Revive_Reward_Complete",
               "GetCoins_Reward_Clicked", "GetCoins_Reward_Complete", "Failed_Menu_Skip_Level_Clicked",
               "Failed_Menu_Skip_Level_Complete", "CoinsMultiplier_Reward_Clicked",
               "CoinsMultiplier_Reward_Complete", "Fortune_Wheel_Shown", "Fortune_Wheel_Spin",
               "Fortune_Wheel_Reward_Clicked", "Fortune_Wheel_Reward_Complete", "Fortune_Wheel_Reward_Close",
               "Get_More_Coins_Cutomization", "Combo_Reward_Clicked", "Combo_Reward_Completed", "-"}));
  EXPECT_EQ(NamesUpTo<S>(4), (V{"Menu_Events", "Gameplay_Events", "-", "Shop_Event", "-"}));
  EXPECT_EQ(NamesUpTo<A::GiftBox>(5),
            (V{"UnlockGiftBox_InGameplay_Free_Hit", "UnlockGiftBox_InGameplay_RW_Hit",
               "UnlockGiftBox_InGameplay_RW_Show", "UnlockGiftBox_InGameplay_RW_Claim",
               "UnlockGiftBox_InGameplay_No_Thanks", "-"}));
  EXPECT_EQ(NamesUpTo<A::NewUserBonusState>(4), (V{"shown", "adrewardgiven", "freerewardgiven", "closed", "-"}));
  EXPECT_EQ(NamesUpTo<A::DailyReward>(7), (V{"shown", "claimed", "freerewardgiven", "closed",
                                             "rewardClaimNow_Clicked", "rewardClaimNow_Complete", "reset", "-"}));
  EXPECT_EQ(NamesUpTo<A::AchivementState>(2), (V{"readyToClaim", "claim", "-"}));
  EXPECT_EQ(NamesUpTo<A::AchivementType>(5),
            (V{"Start_Return", "Goals", "GoalsPerfact", "PlayerTackle", "ZoneComplete", "-"}));
  // These lists look alike but are not interchangeable: "closed" is 3 here and in PointerValue,
  // but 2 in DoubleUpCoins.
  EXPECT_EQ(NamesUpTo<A::OfflineEarnings>(5), (V{"shown", "claimed", "freerewardgiven", "closed", "clicked", "-"}));
  EXPECT_EQ(NamesUpTo<A::PointerValue>(5), (V{"shown", "claimed", "freerewardgiven", "closed", "clicked", "-"}));
  EXPECT_EQ(NamesUpTo<A::DoubleUpCoins>(4), (V{"shown", "claimed", "closed", "clicked", "-"}));
  EXPECT_EQ(NamesUpTo<A::Skill_State>(3), (V{"Accuracy", "Power", "Curve", "-"}));
  // Capitals are part of the value sent: "Shown" here, "shown" in the enums above. No_Thanks is 3
  // in this list but 1 in the level-end one.
  EXPECT_EQ(NamesUpTo<A::ChestBoxState>(4), (V{"Shown", "Reward_Clicked", "Reward_Complete", "No_Thanks", "-"}));
  EXPECT_EQ(NamesUpTo<A::_rewardUnlockMenu_LevelEnd>(4),
            (V{"Shown", "No_Thanks", "Reward_Clicked", "Reward_Complete", "-"}));
  EXPECT_EQ(NamesUpTo<LS>(5), (V{"started", "ended", "win", "lost", "restarted", "-"}));
  EXPECT_EQ(NamesUpTo<A::Customization_Type>(1), (V{"football", "-"}));
  EXPECT_EQ(NamesUpTo<A::Unlock_Type>(2), (V{"By_Coins", "By_Ads", "-"}));
  // Pinned like the others although LevelStatus, which takes this enum, sends nothing.
  EXPECT_EQ(NamesUpTo<A::levelState>(5),
            (V{"LEVEL_STARTED", "LEVEL_ENDED", "HIGH_LEVEL_STARTED", "HIGH_LEVEL_ENDED", "OTHER_MODES", "-"}));
}

}  // namespace
