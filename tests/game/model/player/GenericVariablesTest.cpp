/*
 * Checks the player's saved state: getters and setters over named keys in the store, with the log
 * lines and header updates that go with them. The tests write through one side and read through
 * the other, so they fix the key spellings as well as the behaviour. Several setters add to the
 * stored value instead of replacing it, which the tests show by calling them twice.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/ui/UIBuilder.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/player/GenericVariables.h"
#include "tests/support/StoreFixture.h"

using game::GenericVariables;
using GV = game::GenericVariables;

namespace {
class PlayerState : public testing_support::StoreFixture {};
}  // namespace

TEST_F(PlayerState, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(GV::getMusicStatus(), 1);
  EXPECT_EQ(GV::getSoundStatus(), 1);
  EXPECT_EQ(GV::getVibrationStatus(), 1);
  EXPECT_EQ(GV::getPlayerName(), "guest_2313");
  EXPECT_EQ(GV::getLevelNumber(), 0);
  EXPECT_EQ(GV::getCoins(), 0);
  EXPECT_EQ(GV::getKeys(), 0);
  EXPECT_EQ(GV::getGameOverRewardNumber(), 1);
  EXPECT_EQ(GV::GetIsFirstChestRoomVisit(), "Yes");
  EXPECT_EQ(GV::GetFreeMagnet(), "NO");
  EXPECT_EQ(GV::GetFreeStrength(), "NO");
  EXPECT_EQ(GV::getGameOverRewardClaim(3), "UnClaimed");
  EXPECT_FLOAT_EQ(GV::getRewardProgress(), 0.0f);
  // Covers the football indexes 0 to 62, the last of which is the end of the chest range checked
  // in the next test.
  for (int i = 0; i < 63; ++i) EXPECT_EQ(GV::checkUnlockedFootballWithStatus(i), 0) << i;
  EXPECT_EQ(store->Entries().size(), 0u);  // reading writes nothing
}

TEST_F(PlayerState, RunWideValuesStartAsAuthored) {
  EXPECT_FALSE(GV::UICheck);
  EXPECT_FLOAT_EQ(GV::inactivityAdsTimer, 10.0f);
  EXPECT_EQ(GV::TotalGameOverRewards, 15);
  EXPECT_EQ(GV::CoinsEarned, -1);
  // The three reward lists are runs of 15 that follow on without a gap: 18 to 32, 33 to 47 and 48
  // to 62. Changing the length of one means moving the next, or footballs would appear in two
  // lists.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(GV::LevelEndRewardFootballs[i], 18 + i);
    EXPECT_EQ(GV::SpecialFootballs[i], 33 + i);
    EXPECT_EQ(GV::ChestBoxFootballs[i], 48 + i);
  }
}

// A balance, a price, whether the purchase goes through, and the balance left. The same rows serve
// coins and keys.
struct BalanceCase {
  const char* name;
  int balance;
  int price;
  bool ok;
  int after;
};

class Refusals : public PlayerState, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Refusals, RemoveCoinsRefusesWhenShort) {
  const auto& c = GetParam();
  store->SetInt("_coins", c.balance);
  EXPECT_EQ(GV::removeCoins(c.price), c.ok);
  // A refusal leaves the balance as it was: 49 coins against a price of 50 stay 49. Nothing is
  // taken in part.
  EXPECT_EQ(GV::getCoins(), c.after);
  EXPECT_EQ(log.Contains("Don't have enough coins"), !c.ok);
}

TEST_P(Refusals, RemoveKeysRefusesWhenShort) {
  const auto& c = GetParam();
  store->SetInt("_keys", c.balance);
  EXPECT_EQ(GV::removeKeys(c.price), c.ok);
  EXPECT_EQ(GV::getKeys(), c.after);
  EXPECT_EQ(log.Contains("Don't have enough Keys"), !c.ok);
}

// The first two rows stand on either side of the limit: 49 is refused for 50, while exactly 50 is
// accepted and leaves 0.
INSTANTIATE_TEST_SUITE_P(PlayerState, Refusals,
                         ::testing::Values(BalanceCase{"one_short", 49, 50, false, 49},
                                           BalanceCase{"exact", 50, 50, true, 0},
                                           BalanceCase{"plenty", 300, 50, true, 250},
                                           BalanceCase{"empty", 0, 1, false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlayerState, AddCoinsLogsAndRefreshesTheHeader) {
  engine::GameObject* canvas = engine::MakeCanvas("c", 0);
  // The header is not passed to addCoins; having it in the scene is enough for it to be refreshed.
  auto* header = canvas->AddComponent<game::HeaderBarHandler>();
  header->coinsText = engine::MakeLabel(canvas, "coins", engine::UILayout::Fill(), "");
  store->SetInt("_coins", 10);
  GV::addCoins(25);
  EXPECT_EQ(GV::getCoins(), 35);
  // The label shows the new total, 10 + 25 = 35, and not the amount added.
  EXPECT_EQ(header->coinsText->text(), "35");
  auto lines = log.texts();
  auto at = std::find(lines.begin(), lines.end(), "Earned Coins: 25");
  ASSERT_NE(at, lines.end());
  // The amount and the total have to be logged as neighbouring lines, in this order.
  EXPECT_EQ(*(at + 1), "Total Earned Coins: 35");
  EXPECT_TRUE(GV::removeCoins(5));
  EXPECT_EQ(header->coinsText->text(), "30");
}

TEST_F(PlayerState, KeysRefreshTheHeaderOnAddOnly) {
  engine::GameObject* canvas = engine::MakeCanvas("c", 0);
  auto* header = canvas->AddComponent<game::HeaderBarHandler>();
  for (int i = 0; i < 3; ++i) header->keys[i] = engine::GameObject::Create("key", &canvas->transform());
  GV::addKeys(2);
  EXPECT_TRUE(log.Contains("Total Earned Keys: 2"));
  EXPECT_TRUE(header->keys[1]->activeSelf());
  EXPECT_FALSE(header->keys[2]->activeSelf());
  EXPECT_TRUE(GV::removeKeys(2));
  EXPECT_TRUE(header->keys[1]->activeSelf());  // shows the new count only when next shown
}

TEST_F(PlayerState, HeaderShowsOneIconPerKeyUpToThree) {
  engine::GameObject* canvas = engine::MakeCanvas("c", 0);
  auto* header = canvas->AddComponent<game::HeaderBarHandler>();
  for (int i = 0; i < 3; ++i) header->keys[i] = engine::GameObject::Create("key", &canvas->transform());
  // Indexed by the number of keys. Four or five keys show no icon at all, not three.
  const int expectedShown[] = {0, 1, 2, 3, 0, 0};
  for (int k = 0; k <= 5; ++k) {
    store->SetInt("_keys", k);
    header->SetUpperBarKeys();
    int shown = 0;
    for (auto& key : header->keys) shown += key->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, expectedShown[k]) << "keys " << k;
  }
}

TEST_F(PlayerState, LevelZoneAddsAndLogsEachTotal) {
  // Despite its name the setter adds its argument, so two calls with 1 give 2, and the log gives
  // the sum after each call.
  GV::setLevelZone(1);
  GV::setLevelZone(1);
  EXPECT_EQ(GV::getLevelZone(), 2);
  auto lines = log.texts();
  std::vector<std::string> zoneLines;
  for (auto& l : lines)
    if (l.rfind("Next Zone Number : ", 0) == 0) zoneLines.push_back(l);
  EXPECT_EQ(zoneLines, (std::vector<std::string>{"Next Zone Number : 1", "Next Zone Number : 2"}));
  GV::resetLevelZone();
  EXPECT_EQ(GV::getLevelZone(), 0);
}

TEST_F(PlayerState, SubLevelReplacesWhileZoneCounterAdds) {
  // Two calls with 3 leave 3 here, as the value is replaced, but give 6 in the zone counter below.
  // The similar names do not show the difference.
  GV::setSubLevelZone(3);
  GV::setSubLevelZone(3);
  EXPECT_EQ(GV::getSubLevelZone(), 3);
  EXPECT_TRUE(log.Contains("Update Sub Level Zone Index : 3"));
  GV::setLevelZoneCounter(3);
  GV::setLevelZoneCounter(3);
  EXPECT_EQ(GV::getLevelZoneCounter(), 6);
  EXPECT_TRUE(log.Contains("Next Zone Number Counter: 6"));
}

TEST_F(PlayerState, IncrementLevelWritesBothCountersSetLevelOnlyOne) {
  GV::setLevelNumber(5);
  GV::incrementLevelNumber();
  EXPECT_EQ(store->GetInt("_levelNumber"), 6);
  // The total was not stored before, yet one increment makes it 6: it takes the new level number
  // and is not raised by one.
  EXPECT_EQ(store->GetInt("_getTotalLevelPassed"), 6);
  GV::setLevelNumber(2);
  EXPECT_EQ(GV::getLevelNumber(), 2);
  // Going back to level 2 leaves the total at 6, so the two values may differ.
  EXPECT_EQ(GV::getTotalLevelPassed(), 6);
}

TEST_F(PlayerState, GameOverClaimReadsUnclaimedUnlessClaimed) {
  // True means that the reward is still unclaimed, the reverse of what the name suggests. An index
  // without an entry counts as unclaimed.
  EXPECT_TRUE(GV::GetGameOverRewardClaim2(4));  // absent
  GV::setGameOverRewardUnClaim(4);
  EXPECT_TRUE(GV::GetGameOverRewardClaim2(4));
  GV::setGameOverRewardClaim(4);
  EXPECT_FALSE(GV::GetGameOverRewardClaim2(4));
  EXPECT_EQ(store->GetString("_gameOverRewardClaim4"), "Claimed");
}

TEST_F(PlayerState, ProgressCountersAddAndReset) {
  // The four counters follow one pattern, so each is described by its three functions and its key
  // and run through the same steps.
  struct Counter {
    std::function<void(int)> add;
    std::function<int()> get;
    std::function<void()> reset;
    const char* key;
  };
  const Counter counters[] = {
      {GV::setGoalDetailsProgress, GV::getGoalDetailsProgress, GV::resetGoalDetailsProgress, "_goalDetailsProgress"},
      {GV::setPerfectGoalDetailsProgress, GV::getPerfectGoalDetailsProgress, GV::resetPerfectGoalDetailsProgress,
       "_perfectGoalDetailsProgress"},
      {GV::setPlayerTackelDetailsProgress, GV::getPlayerTackelDetailsProgress, GV::resetPlayerTackelDetailsProgress,
       "_playerTackelDetailsProgress"},
      {GV::setZoneCompleteDetailsProgress, GV::getZoneCompleteDetailsProgress, GV::resetZoneCompleteDetailsProgress,
       "_zoneCompleteDetailsProgress"},
  };
  for (const Counter& c : counters) {
    c.add(1);
    c.add(1);
    EXPECT_EQ(c.get(), 2) << c.key;
    // Reads the store directly to fix the key's spelling; under another key, progress already
    // saved would no longer be found.
    EXPECT_EQ(store->GetInt(c.key), 2) << c.key;
    c.reset();
    EXPECT_EQ(c.get(), 0) << c.key;
  }
  GV::addTrophyIndex(1);
  GV::addTrophyIndex(2);
  EXPECT_EQ(GV::getTrophyIndex(), 3);
}

TEST_F(PlayerState, IndexedKeysAppendTheDecimalIndex) {
  // A write through the public setter and the exact key it has to create. Most keys end in the
  // index, but the character return key ends in a fixed word.
  struct Spelling {
    std::function<void()> write;
    const char* key;
  };
  const Spelling cases[] = {
      {[] { GV::saveUnlockedFootballWithStatus(12, 2); }, "_saveFootball12"},
      {[] { GV::setCollectedRewardKeys(7, 1); }, "_collectedRewardKeys7"},
      {[] { GV::setCollectedRewardGift(10, 1); }, "_collectedRewardGift10"},
      {[] { GV::saveGoalDetailsClaimWithStatus(3, 1); }, "_goalDetailsClaim3"},
      {[] { GV::savePerfectGoalDetailsClaimWithStatus(0, 2); }, "_perfectGoalDetailsClaim0"},
      {[] { GV::savePlayerTackelDetailsClaimWithStatus(4, 1); }, "_playerTackelDetailsClaim4"},
      {[] { GV::saveZoneCompleteDetailsClaimWithStatus(2, 1); }, "_zoneCompleteDetailsClaim2"},
      {[] { GV::saveCharacterReturnClaimWithStatus(1); }, "_characterReturnClaimCharacterReturn"},
      {[] { GV::setGameOverRewardClaim(15); }, "_gameOverRewardClaim15"},
  };
  for (const Spelling& s : cases) {
    s.write();
    EXPECT_TRUE(store->HasKey(s.key)) << s.key;
  }
  EXPECT_EQ(GV::checkUnlockedFootballWithStatus(12), 2);
  EXPECT_EQ(GV::getCollectedRewardKeys(7), 1);
  // Index 70 has its own key, so the value saved for 7 does not show through.
  EXPECT_EQ(GV::getCollectedRewardKeys(70), 0);
  EXPECT_EQ(GV::checkCharacterReturnClaimWithStatus(), 1);
  // Nine writes leave nine entries, so no setter creates a second key on the side.
  EXPECT_EQ(store->Entries().size(), std::size(cases));
}

TEST_F(PlayerState, TamperedValuesReadAsDefaultsAndNeverWrapBalances) {
  // A value of the wrong type is read as if absent: text under a number, a float under a whole
  // number, a number under the name.
  store->SetString("_coins", "lots");
  store->SetFloat("_levelNumber", 3.5f);
  store->SetInt("_playerName", 7);
  EXPECT_EQ(GV::getCoins(), 0);
  EXPECT_EQ(GV::getLevelNumber(), 0);
  EXPECT_EQ(GV::getPlayerName(), "guest_2313");
  store->SetInt("_coins", INT_MAX - 5);
  // INT_MAX - 5 + 100 does not fit an int, so the balance stops at INT_MAX and does not turn
  // negative.
  GV::addCoins(100);
  EXPECT_EQ(GV::getCoins(), INT_MAX);
  store->SetInt("_coins", -20);  // negative stored balance: a purchase is refused, not wrapped
  // Subtracting first would give -20 - INT_MAX, which is 19 below the smallest int and could wrap
  // to a large positive balance. The purchase is refused and the stored -20 stays.
  EXPECT_FALSE(GV::removeCoins(INT_MAX));
  EXPECT_EQ(GV::getCoins(), -20);
}
