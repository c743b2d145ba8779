// Tampered saved values are put back in range at start, one line per key, and the game's counter
// arithmetic on the extremes neither overflows nor runs a balance negative.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "game/player/GenericVariables.h"
#include "game/player/StoredStateCheck.h"
#include "tests/support/StoreFixture.h"

using game::GenericVariables;
using game::StoredStateCheck;
using game::StoredStateLimits;

namespace {

// The log and the store come from the base fixture. Repairs are observed in three ways: the count
// Repair returns, the value left in the store, and the lines it writes to the log.
class StoredStateCheckTest : public testing_support::StoreFixture {
 protected:
  // Counts the matching lines logged since the last log.Clear(). Each comparison gives a bool,
  // which adds 1 or 0 to the sum.
  std::size_t RepairLines() const {
    std::size_t n = 0;
    for (const auto& l : log.lines()) n += l.text.starts_with("Stored value repaired: ");
    return n;
  }
};

// Writes past the GenericVariables setters, so an extreme can be planted as it is. It is a free
// function because the lambdas in the table below capture nothing and so cannot reach the
// fixture's store member.
void StoreSet(const char* key, int v) { engine::Store::Active().SetInt(key, v); }

// Both limits are counts while the stored values are indexes, so the highest values left alone are
// 35 for the level and 5 for the sub-level.
constexpr StoredStateLimits kLimits{/*levelCount=*/36, /*maxZoneSize=*/6};

// The store is not emptied between cases. A return of exactly 1 therefore also shows that the
// values repaired in earlier cases now pass, since one that was still out of range would be
// counted again.
TEST_F(StoredStateCheckTest, EveryTamperedKeyIsRepairedWithOneLine) {
  struct IntCase {
    const char* key;
    int stored, repaired;
  } ints[] = {
      {"_levelNumber", INT_MIN, 0},
      {"_levelNumber", INT_MAX, 35},
      {"_levelNumber", 36, 35},
      {"_subLevelZone", INT_MAX, 5},
      {"_levelZoneCounter", INT_MAX, StoredStateCheck::kMaxCounter},
      {"_characterReturn", INT_MAX, StoredStateCheck::kMaxCounter},
      {"_coins", -5, 0},
      {"_keys", INT_MIN, 0},
      {"_curBallSelect", 63, 62},
      {"_selectedFootball", -1, 0},
      {"_previousBallSelect", INT_MAX, 62},
      {"_levelEndRewardedFootballIndex", -9, 0},
      {"_gameOverRewardNumber", 0, 1},
      {"_gameOverRewardNumber", 99, 16},
      {"_music", 7, 1},
      {"_saveFootball12", 3, 2},
      {"_saveFootball0", -1, 0},
      {"_goalDetailsClaim4", 9, 2},
      {"_collectedRewardKeys7", 5, 0},
      {"_characterReturnClaimCharacterReturn", -3, 0},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Without this the lines of earlier cases would add up and RepairLines() would no longer be 1.
    log.Clear();
    store->SetInt(c.key, c.stored);
    EXPECT_EQ(StoredStateCheck::Repair(kLimits), 1);
    EXPECT_EQ(store->GetInt(c.key), c.repaired);
    EXPECT_EQ(RepairLines(), 1u);
    EXPECT_TRUE(log.ContainsPart(c.key));
  }

  // NaN and infinity have no nearest valid value and go to 0, so infinity is not clamped to a full
  // bar. Finite values go to the nearer end of 0 to 1: -0.5 becomes 0 and 1.5 becomes 1.
  struct FloatCase {
    float stored, repaired;
  } floats[] = {{std::nanf(""), 0}, {INFINITY, 0}, {-0.5f, 0}, {1.5f, 1}};
  for (const FloatCase& c : floats) {
    SCOPED_TRACE(c.stored);
    store->SetFloat("_rewardProgressBar", c.stored);
    EXPECT_EQ(StoredStateCheck::Repair(kLimits), 1);
    EXPECT_EQ(store->GetFloat("_rewardProgressBar"), c.repaired);
  }

  // Text values fall back to a word that belongs to their key. Both keys are spoiled before a
  // single Repair, hence the return of 2.
  store->SetString("_gameOverRewardClaim3", "Maybe");
  store->SetString("_chestRoomFirstVisit", "");
  EXPECT_EQ(StoredStateCheck::Repair(kLimits), 2);
  EXPECT_EQ(store->GetString("_gameOverRewardClaim3"), "UnClaimed");
  EXPECT_EQ(store->GetString("_chestRoomFirstVisit"), "Yes");
}

// The values sit on the edges of their ranges, such as level 35 of 36 and a completely full bar,
// so a limit that is off by one would show up here as an unwanted repair.
TEST_F(StoredStateCheckTest, AGoodProfileIsLeftAsItIs) {
  store->SetInt("_levelNumber", 35);
  store->SetInt("_coins", 0);
  store->SetInt("_saveFootball62", 2);
  store->SetFloat("_rewardProgressBar", 1.0f);
  store->SetString("_firstTimeFreeMagnetButton", "YES");
  log.Clear();
  EXPECT_EQ(StoredStateCheck::Repair(kLimits), 0);
  EXPECT_EQ(RepairLines(), 0u);
  EXPECT_EQ(store->GetInt("_levelNumber"), 35);
}

// The counters at their extremes: every operation saturates instead of wrapping.
TEST_F(StoredStateCheckTest, CounterArithmeticSaturatesAtTheExtremes) {
  // Each run plants its own starting value before the operation, so the rows do not depend on one
  // another. INT_MAX - 1 plus 5 stops at INT_MAX. Removing INT_MIN coins is the awkward row,
  // because its negation does not fit in an int. The set... rows expect INT_MAX after passing 1 or
  // 3, so those setters add to the stored value and do not replace it.
  struct Op {
    const char* name;
    std::function<void()> run;
    std::function<int()> read;
    int expected;
  } ops[] = {
      {"addCoins past the top", [] { StoreSet("_coins", INT_MAX - 1); GenericVariables::addCoins(5); },
       [] { return GenericVariables::getCoins(); }, INT_MAX},
      {"addCoins below the bottom", [] { StoreSet("_coins", INT_MIN + 1); GenericVariables::addCoins(-5); },
       [] { return GenericVariables::getCoins(); }, INT_MIN},
      {"removeCoins of a negative price", [] { StoreSet("_coins", INT_MAX); GenericVariables::removeCoins(INT_MIN); },
       [] { return GenericVariables::getCoins(); }, INT_MAX},
      {"addKeys", [] { StoreSet("_keys", INT_MAX); GenericVariables::addKeys(1); },
       [] { return GenericVariables::getKeys(); }, INT_MAX},
      {"incrementLevelNumber", [] { StoreSet("_levelNumber", INT_MAX); GenericVariables::incrementLevelNumber(); },
       [] { return GenericVariables::getTotalLevelPassed(); }, INT_MAX},
      {"setLevelZone", [] { StoreSet("_levelZone", INT_MAX); GenericVariables::setLevelZone(1); },
       [] { return GenericVariables::getLevelZone(); }, INT_MAX},
      {"setLevelZoneCounter", [] { StoreSet("_levelZoneCounter", INT_MAX); GenericVariables::setLevelZoneCounter(3); },
       [] { return GenericVariables::getLevelZoneCounter(); }, INT_MAX},
      {"addTrophyIndex", [] { StoreSet("_trophyCollect", INT_MAX); GenericVariables::addTrophyIndex(1); },
       [] { return GenericVariables::getTrophyIndex(); }, INT_MAX},
      {"setGoalDetailsProgress", [] { StoreSet("_goalDetailsProgress", INT_MAX); GenericVariables::setGoalDetailsProgress(1); },
       [] { return GenericVariables::getGoalDetailsProgress(); }, INT_MAX},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    op.run();
    EXPECT_EQ(op.read(), op.expected);
  }
}

}  // namespace
