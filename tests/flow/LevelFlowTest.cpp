/*
 * Runs the whole game through the harness, from start through the loading scene to gameplay, and
 * judges it by its log lines, stored values, open panels and ad counters. A typical test starts
 * the game, waits with UntilGameplay, triggers one sequence on the gameplay manager and then steps
 * time to either side of the moment a change is due. Tests that need stored progress build the
 * harness with start switched off, write the store and only then start the app, so the start
 * sequence reads their values. Managers are reached through GM() and the Instance pointers, which
 * have to be read again after a scene reload.
 */
#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/device/Device.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "game/ball/RollTheBallController.h"
#include "game/menus/LoadingHandler.h"
#include "game/menus/MenuManager.h"
#include "game/opponents/EmojiBadge.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {
// An empty reference gives false, and so does an object that is inactive itself or sits under an
// inactive parent. A false result therefore does not prove that the object exists.
bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
}  // namespace

// Compares the log time of each start step with a table. The one second stepped after gameplay
// begins leaves room for the last entry, due at 0.5 s.
TEST_F(Flow, StartSequenceRunsInOrderOnItsTimes) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  // The log time of this line is the zero from which the table's times are measured, so time spent
  // in the loading scene does not count.
  double t0 = *TimeOf("Level number --------0");
  StepSeconds(1.0);
  struct Expect {
    const char* line;
    double at;  // seconds after the gameplay scene was built
  };
  // Rows are listed in log order. Several share 0.2 s, and since equal times are accepted below,
  // the order among those rows is not checked.
  const Expect order[] = {
      {"Stop Ball", 0.0},
      {"There is no Gift in this level", 0.2},
      {"This Level Don't have Big Enemies", 0.2},
      {"This Level Don't have Special Enemies", 0.2},
      {"This Level Don't have small Enemies", 0.2},
      {"This Level Don't have Coins", 0.2},
      {"GamePlay start from here ----------------", 0.2},
      {"Play Classic Levels", 0.2},
      {"Play Ball", 0.2},
      {"Scriptable Lighting Object is : Day", 0.3},
      {"SetBallPostionAccToLevel() Update Ball Position-------", 0.5},
  };
  double previous = -1;
  for (const Expect& e : order) {
    auto at = TimeOf(e.line);
    // A missing line ends the test here, before the empty optional would be dereferenced.
    ASSERT_TRUE(at.has_value()) << e.line;
    // The tolerance is one and a half frames at 60 frames a second, 0.025 s: a step due at 0.2
    // passes from 0.175 to 0.225.
    EXPECT_NEAR(*at - t0, e.at, 1.5 / 60) << e.line;
    EXPECT_GE(*at, previous) << e.line;
    previous = *at;
  }
  // The ball sits on its marker, and play began without a tap.
  auto* ball = game::RollTheBallController::Instance.get();
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->stopBall);
  EXPECT_NEAR(ball->transform().position().z, GM()->getBallPosition().z, 0.05);
  EXPECT_EQ(engine::Analytics::CountOf("Levels"), 1u);  // started
  EXPECT_EQ(H().store().GetInt("firebase_Play_Classic_Clicked"), 1);
}

// Two frames are few enough to catch the game still in the loading scene, where the start count
// and the frame rate must already be set. The final wait shows that the scene does hand over to
// gameplay.
TEST_F(Flow, LoadingSceneCountsTheStartAndAsksForSixtyFrames) {
  Start();
  H().StepFrames(2);
  EXPECT_EQ(H().engine().activeScene().name(), "Loading");
  EXPECT_EQ(GenericVariables::getCharacterReturn(), 1);
  EXPECT_EQ(H().engine().targetFrameRate(), 60);
  ASSERT_TRUE(UntilGameplay());
}

// Stored progress before one AdvanceLevel call and what must be stored after it. The expected
// values are absolute, except expAds, which is the number of interstitial requests the call adds.
struct AdvanceCase {
  const char* name;
  int level, levelZone, subLevel, zoneCounter, trophies;
  // Passed straight to AdvanceLevel. The cases first_zone_done and zone_done_by_popup differ in
  // nothing else: both store the same progress, but true asks for one advertisement and false for
  // none.
  bool fromNextLevelStep;
  int expLevel, expLevelZone, expSubLevel, expZoneCounter, expTrophies, expZoneProgress, expAds;
};

class LevelAdvance : public Flow, public ::testing::WithParamInterface<AdvanceCase> {};

// The shipped list: six templates, zones of three; templates 2 and 5 end a zone.
TEST_P(LevelAdvance, MovesTheStoredProgress) {
  const AdvanceCase& c = GetParam();
  testing_support::HarnessOptions o;
  o.start = false;
  // With start off this sets up the store without running the game. The values below must be
  // written before the app starts, because the gameplay scene is built from them.
  Start(o);
  GenericVariables::setLevelNumber(c.level);
  H().store().SetInt("_levelZone", c.levelZone);
  H().store().SetInt("_subLevelZone", c.subLevel);
  H().store().SetInt("_levelZoneCounter", c.zoneCounter);
  H().store().SetInt("_trophyCollect", c.trophies);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  // Read just before the call, so requests made during the start do not count towards the case.
  int adsBefore = engine::AdService::interstitialRequests();
  GM()->AdvanceLevel(c.fromNextLevelStep);
  EXPECT_EQ(GenericVariables::getLevelNumber(), c.expLevel);
  EXPECT_EQ(GenericVariables::getLevelZone(), c.expLevelZone);
  EXPECT_EQ(GenericVariables::getSubLevelZone(), c.expSubLevel);
  EXPECT_EQ(GenericVariables::getLevelZoneCounter(), c.expZoneCounter);
  EXPECT_EQ(GenericVariables::getTrophyIndex(), c.expTrophies);
  EXPECT_EQ(GenericVariables::getZoneCompleteDetailsProgress(), c.expZoneProgress);
  EXPECT_EQ(engine::AdService::interstitialRequests() - adsBefore, c.expAds);
}

// Each finished zone adds one to the zone counter, and each except the wrap also adds a trophy and
// sets zone progress to 1. In last_template_wraps, level 5 goes back to 2, zone 1 to 0 and the
// sub-level stays at 2; the counter goes from 3 to 4 while the trophies stay at 3. The case
// second_zone_no_ad passes true and still expects no advertisement.
INSTANTIATE_TEST_SUITE_P(
    Flow, LevelAdvance,
    ::testing::Values(
        //           name           lvl zone sub cnt tro  next  -> lvl zone sub cnt tro prog ads
        AdvanceCase{"mid_zone", 0, 0, 0, 0, 0, true, 1, 0, 1, 0, 0, 0, 0},
        AdvanceCase{"first_zone_done", 2, 0, 2, 0, 0, true, 3, 1, 0, 1, 1, 1, 1},
        AdvanceCase{"zone_done_by_popup", 2, 0, 2, 0, 0, false, 3, 1, 0, 1, 1, 1, 0},
        AdvanceCase{"second_zone_no_ad", 2, 1, 2, 4, 4, true, 3, 2, 0, 5, 5, 1, 0},
        AdvanceCase{"last_template_wraps", 5, 1, 2, 3, 3, true, 2, 0, 2, 4, 3, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Checks the panel at 3.9 and 4.1 s under two time scales. At scale 0.5 a wait on game time would
// last eight real seconds, so the second round fails if the sequence stops using real time.
TEST_F(Flow, PassedSequenceReachesRewardProgressAfterFourRealSeconds) {
  for (float scale : {1.0f, 0.5f}) {
    // Each scale gets a new harness and an empty time record, so nothing from the first round can
    // satisfy the checks of the second.
    h.reset();
    timed.clear();
    Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.6);
    H().engine().SetTimeScale(scale);
    int goalsBefore = GenericVariables::getGoalDetailsProgress();
    // The coroutine runs to its first wait inside this call. The checks that follow therefore need
    // no frame step: the flag, the stopped ball, the hidden canvas and the goal count must change
    // at once.
    GM()->StartCoroutine(GM()->delayLevelPassedEnable());
    EXPECT_TRUE(GM()->_levelPassedCheck);
    EXPECT_TRUE(game::RollTheBallController::Instance->stopBall);
    EXPECT_FALSE(Active(GM()->Gameplay_UI_Canvas));
    EXPECT_EQ(GenericVariables::getGoalDetailsProgress(), goalsBefore + 1);
    StepSeconds(3.9);
    EXPECT_FALSE(Active(PopUpsHandler::Instance->_rewardProgressPopUp)) << "time scale " << scale;
    EXPECT_TRUE(TimeOf("Level Passed Enable--------------").has_value());
    StepSeconds(0.2);
    EXPECT_TRUE(Active(PopUpsHandler::Instance->_rewardProgressPopUp)) << "time scale " << scale;
    EXPECT_EQ(H().store().GetInt("firebaselvlwin0"), 1);
    EXPECT_EQ(engine::AdService::interstitialRequests(), 0);  // first zone: no advertisement
  }
}

// The counterpart of the first-zone check above: with zone 1 stored, the same sequence must make
// exactly one request within 2.1 s, well before the reward panel is due at four seconds.
TEST_F(Flow, PassedSequenceAsksForAnAdvertisementAfterTheFirstZone) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  H().store().SetInt("_levelZone", 1);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  GM()->StartCoroutine(GM()->delayLevelPassedEnable());
  StepSeconds(2.1);
  EXPECT_TRUE(H().log().Contains("AdShowController() On Level Passed Ad Showing"));
  EXPECT_EQ(engine::AdService::interstitialRequests(), 1);
}

// The flag and the lost-level count must change inside the call, while the panel waits. It is
// looked for at 1.95 and 2.05 s, so moving the delay by more than 0.05 s breaks the test.
TEST_F(Flow, FailedSequenceOpensTheLevelFailedPanelTwoSecondsLater) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.6);
  GM()->LevelFailed();
  EXPECT_TRUE(GM()->_levelFailCheck);
  EXPECT_EQ(H().store().GetInt("firebaselvllost0"), 1);
  StepSeconds(1.95);
  EXPECT_FALSE(Active(PopUpsHandler::Instance->_levelFailedPopUp));
  StepSeconds(0.1);
  EXPECT_TRUE(Active(PopUpsHandler::Instance->_levelFailedPopUp));
}

TEST_F(Flow, NextLevelReloadsBehindTheCurtainAndKeepsTheMenuManager) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.6);
  // These references do not keep their objects alive: they turn false once the object is
  // destroyed. That is how the test tells a real reload from a scene that was merely reset.
  engine::Ref<game::MenuManager> menu = game::MenuManager::Instance.get();
  engine::Ref<game::GameplayManager> firstManager = GM();
  engine::Ref<engine::GameObject> firstLevel = GM()->selectedLevelObject;
  ASSERT_TRUE(menu && firstLevel);
  GM()->LoadNextLevel();
  // The new level is stored inside the call, before the curtain appears and the scene is rebuilt.
  EXPECT_EQ(GenericVariables::getLevelNumber(), 1);
  StepSeconds(0.15);
  EXPECT_TRUE(Active(PopUpsHandler::Instance->_loadingPopUp));
  StepSeconds(0.5);
  EXPECT_FALSE(firstLevel);
  EXPECT_FALSE(firstManager);
  // GM() now returns the manager of the new scene; the one held in firstManager is gone.
  ASSERT_TRUE(GM());
  EXPECT_EQ(GM()->getLevelName(), "Coin Trail");
  // The menu manager has to be the same object as before, and the count of one shows that the
  // reloaded scene did not leave a second copy beside it.
  EXPECT_EQ(game::MenuManager::Instance.get(), menu.get());
  EXPECT_EQ(engine::FindObjectsOfType<game::MenuManager>().size(), 1u);
  EXPECT_EQ(game::GameplayManager::levelsStarted, 2);
  EXPECT_FALSE(Active(PopUpsHandler::Instance->_loadingPopUp));  // the fresh scene starts without it
}

// All three defender flags are on with five markers. One big and one special defender leave three
// small ones, at positions 0 to 2, which is why the log must mention position 2 but not position
// 3.
TEST_F(Flow, DefendersTakeBigSpecialAndSmallPositionsWithDistinctNames) {
  testing_support::TempDir dir;
  std::string level = R"({"levelName": "Crowd", "lighting": "Day", "ambience": "crowd",
    "flags": {"bigEnemy": true, "specialEnemy": true, "smallEnemies": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
    "goal": {"position": [0, 0, 4]},
    "markers": {"ball": [0, 0.3, -30], "enemies": [[-6,0,-20],[-3,0,-15],[0,0,-10],[3,0,-15],[6,0,-20]]}})";
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.4);
  ASSERT_EQ(GM()->_enemiesSpawn.size(), 5u);
  int big = 0;
  std::vector<std::string> names;
  for (auto& e : GM()->_enemiesSpawn) {
    auto* ec = e->GetComponent<game::EnemyController>();
    ASSERT_NE(ec, nullptr);
    // The big defender is recognised by the doubled scale of its child object, not by its name or
    // its place in the list.
    if (ec->_enemyChildObject->transform().localScale().x == 2.0f) ++big;
    names.push_back(ec->name());
  }
  EXPECT_EQ(big, 1);
  // Sorting comes first because std::unique finds only neighbouring duplicates. It also puts an
  // empty name at the front, so the single check of front() covers the whole list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_FALSE(names.front().empty());
  EXPECT_EQ(H().log().Count("This Level Has Small Enemies"), 1u);
  EXPECT_TRUE(H().log().ContainsPart("Players Poisition 2 "));
  EXPECT_FALSE(H().log().ContainsPart("Players Poisition 3 "));
  // Losing puts a win face over every defender's name.
  GM()->LevelFailed();
  H().StepFrames(1);
  auto badges = engine::FindObjectsOfType<game::EmojiBadge>();
  EXPECT_EQ(badges.size(), 5u);
  for (auto* b : badges) {
    ASSERT_NE(b->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent()->gameObject().name(), "TextBody");
    EXPECT_NEAR(b->transform().localPosition().y, 0.85f, 1e-5);
  }
}

// Plays the same level twice, first untouched and then with the key and gift of level 0 marked as
// collected. The level's flags stay on in both rounds, so it is the stored marks that must keep
// the objects out.
TEST_F(Flow, CollectedKeyAndGiftAreNotPlacedAgain) {
  testing_support::TempDir dir;
  std::string level = R"({"levelName": "Treasure", "lighting": "Day", "flags": {"key": true, "gift": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
    "goal": {"position": [0, 0, 4]},
    "markers": {"ball": [0, 0.3, -30], "key": [2, 0.5, -20], "gift": [-2, 0.5, -20]}})";
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
  o.start = false;
  for (bool collected : {false, true}) {
    h.reset();
    Start(o);
    if (collected) {
      GenericVariables::setCollectedRewardKeys(0, 1);
      GenericVariables::setCollectedRewardGift(0, 1);
    }
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.4);
    EXPECT_EQ(engine::GameObject::FindWithTag("Key") != nullptr, !collected);
    EXPECT_EQ(engine::GameObject::FindWithTag("Gift") != nullptr, !collected);
    // The log line meant for levels without a gift must also appear when the gift was already
    // collected.
    EXPECT_EQ(H().log().Contains("There is no Gift in this level"), collected);
  }
}

// The memory override has to be in place before the start, when the device is classified. Both
// particle calls must then create no system at all, rather than one that stays idle.
TEST_F(Flow, LowEndDeviceSpawnsNoEffectsAndKeepsFogOff) {
  engine::DeviceOverrides low;
  low.memoryMB = 1024;
  engine::Device::SetOverrides(low);
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  EXPECT_TRUE(GenericVariables::isLowEndDevice);
  EXPECT_FALSE(engine::RenderSettings::fog());
  EXPECT_TRUE(H().log().Contains("Fog will not apply on Low End Device"));
  GM()->PlayParticle(game::ParticleType::levelPassed, engine::Vec3(0, 1, 0));
  GM()->PlayParticle(game::ParticleType::enemyHit, engine::Vec3(0, 1, 0));
  EXPECT_TRUE(engine::FindObjectsOfType<engine::ParticleSystem>().empty());
  // The override belongs to Device and not to the harness, so it is cleared here to keep later
  // tests from running as a low-end device.
  engine::Device::ResetOverrides();
}

TEST_F(Flow, EffectsPlayOnAnOrdinaryDevice) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  EXPECT_FALSE(GenericVariables::isLowEndDevice);
  // The z of 9 is deliberately not zero: the effect must end up at z 0, which shows that the third
  // coordinate is dropped.
  GM()->PlayParticle(game::ParticleType::levelPassed, engine::Vec3(3, 1, 9));
  auto systems = engine::FindObjectsOfType<engine::ParticleSystem>();
  ASSERT_EQ(systems.size(), 1u);
  EXPECT_TRUE(systems[0]->isPlaying());
  EXPECT_FLOAT_EQ(systems[0]->transform().position().z, 0.0f);  // placed at the given x and y
  StepSeconds(5);
  EXPECT_TRUE(engine::FindObjectsOfType<engine::ParticleSystem>().empty());  // it cleans itself up
}

// A stored claim state and whether the daily reward must open. The flag and the time are
// independent: never_claimed has a time only one hour old and still expects the pop-up.
struct StartCase {
  const char* name;
  bool everClaimed;
  double hoursSinceClaim;  // negative: the stored time is not a date
  bool expectPopUp;
};

class DailyRewardAtStart : public Flow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DailyRewardAtStart, SecondStartChecksTheLastClaim) {
  const StartCase& c = GetParam();
  engine::DateTime now = engine::DateTime::FromUnixSeconds(1.8e9);
  // The clock is frozen before the start, so the age of the claim does not grow while frames are
  // stepped and the 24-hour limit can be tested exactly.
  engine::DateTime::SetNowForTesting(now);
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  // The start below adds to this count and becomes the second one. On a first start the daily
  // reward stays closed, as FirstEverStartShowsNoDailyRewardAndLocksTheReturnAchievement checks.
  GenericVariables::setCharacterReturn(1);  // one start already
  if (c.everClaimed) GenericVariables::SetDailyRewardTime(1);
  // A negative age stores text that is not a date. Otherwise the age is taken from the frozen
  // time: 24 hours is 86400 s and must open the pop-up, while 23 h 59 min is 86340 s and must not.
  H().store().SetString("LastClaimTime", c.hoursSinceClaim < 0
                                             ? "yesterday"
                                             : engine::DateTime::FromUnixSeconds(now.unixSeconds() - c.hoursSinceClaim * 3600)
                                                   .ToRoundTrip());
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  // The pop-up is due half a second into gameplay: it must be closed at 0.45 s and is judged at
  // 0.55 s.
  StepSeconds(0.45);
  EXPECT_FALSE(Active(PopUpsHandler::Instance->_dailyRewardPopUp));
  StepSeconds(0.1);
  EXPECT_EQ(Active(PopUpsHandler::Instance->_dailyRewardPopUp), c.expectPopUp);
  EXPECT_EQ(GenericVariables::checkCharacterReturnClaimWithStatus(), 1);
  engine::DateTime::SetNowForTesting(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Flow, DailyRewardAtStart,
                         ::testing::Values(StartCase{"never_claimed", false, 1, true},
                                           StartCase{"claimed_23h59_ago", true, 23 + 59.0 / 60, false},
                                           StartCase{"claimed_24h_ago", true, 24, true},
                                           StartCase{"claim_time_unreadable", true, -1, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// One second is well past the half-second mark at which a later start would open the reward, so a
// pop-up that was merely late would still be caught.
TEST_F(Flow, FirstEverStartShowsNoDailyRewardAndLocksTheReturnAchievement) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.0);
  EXPECT_EQ(GenericVariables::getCharacterReturn(), 1);
  EXPECT_FALSE(Active(PopUpsHandler::Instance->_dailyRewardPopUp));
  EXPECT_EQ(GenericVariables::checkCharacterReturnClaimWithStatus(), 0);
}

TEST_F(Flow, UICheckLogsAndSetsTheRunWideFlag) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  game::MenuManager::Instance->UICheck(true);
  EXPECT_TRUE(GenericVariables::UICheck);
  EXPECT_TRUE(H().log().Contains("UI Check is-------------- :True"));
  // The flag is static and outlives the scene, so the second call both tests the way back and
  // leaves it off.
  game::MenuManager::Instance->UICheck(false);
  EXPECT_FALSE(GenericVariables::UICheck);
}

// The prompt count must still be 0 at 0.95 s and be 1 at 1.05 s.
TEST_F(Flow, RateUsPromptsOneSecondLater) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  game::MenuManager::Instance->ShowRateUs();
  StepSeconds(0.95);
  EXPECT_EQ(engine::AdService::ratingPrompts(), 0);
  StepSeconds(0.1);
  EXPECT_EQ(engine::AdService::ratingPrompts(), 1);
  EXPECT_TRUE(H().log().Contains("RateUs Multiple of 3 "));
}

struct BadLevelCase {
  const char* name;
  const char* level;
  const char* expectedError;
};

// Each case damages one thing in an otherwise playable level. The game must log the problem and
// still reach the normal handover to play.
class BadLevelsStillPlay : public Flow, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(BadLevelsStillPlay, LogTheProblemAndHandOverToPlay) {
  testing_support::TempDir dir;
  testing_support::HarnessOptions o;
  std::string good = R"({"levelName": "Good", "lighting": "Day", "flags": {},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
    "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]}})";
  // The damaged level goes into the first file because a fresh store starts on level 0; the other
  // two files hold a good level.
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", GetParam().level}, {"001.json", good}, {"002.json", good}}, "[3]");
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.6);
  EXPECT_TRUE(H().log().ContainsPart(GetParam().expectedError));
  EXPECT_TRUE(H().log().Contains("GamePlay start from here ----------------"));
  EXPECT_TRUE(H().log().Contains("Play Ball"));
}

INSTANTIATE_TEST_SUITE_P(
    Flow, BadLevelsStillPlay,
    ::testing::Values(
        BadLevelCase{"key_level_without_key_marker",
                     R"({"levelName": "NoKey", "lighting": "Day", "flags": {"key": true},
                        "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
                        "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]}})",
                     "The level has no key marker"},
        BadLevelCase{"unknown_lighting",
                     R"({"levelName": "Dark", "lighting": "Eclipse", "flags": {},
                        "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
                        "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]}})",
                     "names the unknown lighting preset 'Eclipse'"},
        BadLevelCase{"big_defender_without_positions",
                     R"({"levelName": "Empty", "lighting": "Day", "flags": {"bigEnemy": true},
                        "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
                        "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]}})",
                     "no enemy position left for its big defender"}),
    [](const auto& i) { return std::string(i.param.name); });

// Both the ground and the goal have to be shrunk, since either one could give the navigation mesh
// a walkable surface. The single defender must still be spawned.
TEST_F(Flow, GroundThatYieldsNoNavigationMeshStillPlays) {
  testing_support::TempDir dir;
  std::string tiny = R"({"levelName": "Tiny", "lighting": "Day", "flags": {"smallEnemies": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [0.3, 0, 0.3]}],
    "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -16], "enemies": [[0, 0, -16]]}})";
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", tiny}, {"001.json", tiny}, {"002.json", tiny}}, "[3]");
  // A goal too thin to stand on, so nothing in the level is walkable.
  std::string tuning = testing_support::ReadFile(o.contentDir + "/tuning.json");
  // This must match the text in tuning.json character for character, spaces included. The
  // assertion stops the test if the file has changed, because replace would throw on a position
  // that was not found.
  std::string goal = R"("goal": { "width_m": 6, "height_m": 2.4, "depth_m": 2, "postRadius_m": 0.1 })";
  ASSERT_NE(tuning.find(goal), std::string::npos);
  tuning.replace(tuning.find(goal), goal.size(), R"("goal": { "width_m": 1, "height_m": 0.5, "depth_m": 0.2, "postRadius_m": 0.01 })");
  // The changed tuning must be on disk before Start, which reads the content folder.
  testing_support::WriteFile(o.contentDir + "/tuning.json", tuning);
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.6);
  EXPECT_TRUE(H().log().Contains("Level 'Tiny' (" + o.contentDir + "/levels/000.json: $.ground) has no navigation mesh; defenders will stand still"));
  EXPECT_EQ(GM()->_enemiesSpawn.size(), 1u);
  EXPECT_TRUE(H().log().Contains("Play Ball"));
}

// There are six templates, so a stored 999 falls back to index 5, the last one. The name check
// shows that the template was really loaded and not just reported.
TEST_F(Flow, OutOfRangeStoredLevelPlaysTheLastTemplate) {
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  GenericVariables::setLevelNumber(999);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.4);
  EXPECT_TRUE(H().log().ContainsPart("Stored level index 999 has no template; playing template 5"));
  EXPECT_EQ(GM()->getLevelName(), "Special Guest");
  EXPECT_TRUE(H().log().Contains("GamePlay start from here ----------------"));
}

TEST_F(Flow, LoadingCurtainShowsATipFadesInAndHidesItself) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  engine::GameObject* curtain = PopUpsHandler::Instance->_loadingPopUp.get();
  ASSERT_NE(curtain, nullptr);
  // With game time stopped, a fade or hide timer that used scaled time would never advance and the
  // checks below would fail.
  H().engine().SetTimeScale(0.0f);  // the curtain runs on real time
  PopUpsHandler::Instance->LoadingPopUpEnableDisable(true);
  auto* loading = curtain->GetComponent<game::LoadingHandler>();
  ASSERT_NE(loading, nullptr);
  // Read before any frame is stepped: the curtain must start fully transparent and have its tip
  // already chosen.
  EXPECT_FLOAT_EQ(loading->opacity(), 0.0f);
  EXPECT_FALSE(loading->tipsText->text().empty());
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(loading->opacity(), 1.0f);
  // The steps add up from the moment of opening: fully opaque by 0.6 s, still active at 5.2 s and
  // hidden by 5.8 s.
  StepSeconds(4.6);
  EXPECT_TRUE(curtain->activeSelf());
  StepSeconds(0.6);
  EXPECT_FALSE(curtain->activeSelf());
}
