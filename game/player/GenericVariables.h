#pragma once
// The one gateway to the player's saved profile and to the few values that live for one run.
// No other code spells a profile key.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/SystemField.h"

namespace game {

class GenericVariables {
 public:
  // Everything is static, so creating an object is ruled out at compile time.
  GenericVariables() = delete;

  // --- run-wide values (not saved): each engine has its own, starting at these ---
  struct RunWide {
    bool UICheck = false;
    float inactivityAdsTimer = 10.0f;
    bool isLowEndDevice = false;
    // Equal to the length of the football lists below but not tied to them; changing one does not
    // change the other.
    int TotalGameOverRewards = 15;
    int showAdOnLevelFailCounter = 0;
    int showAdOnLevelPassedCounter = 0;
    // Starts at -1, so a stored result of 0 can be told from no result yet.
    int CoinsEarned = -1;
  };
  template <auto Member>
  using RunWideValue = engine::SystemField<RunWide, Member>;
  static inline RunWideValue<&RunWide::UICheck> UICheck;
  // Set while a blocking panel or hint is shown (the menu manager's UICheck), with its log line.
  static void SetUICheck(bool check);
  static inline RunWideValue<&RunWide::inactivityAdsTimer> inactivityAdsTimer;
  static inline RunWideValue<&RunWide::isLowEndDevice> isLowEndDevice;
  static inline RunWideValue<&RunWide::TotalGameOverRewards> TotalGameOverRewards;
  static inline RunWideValue<&RunWide::showAdOnLevelFailCounter> showAdOnLevelFailCounter;
  static inline RunWideValue<&RunWide::showAdOnLevelPassedCounter> showAdOnLevelPassedCounter;
  static const std::array<int, 15> LevelEndRewardFootballs;  // 18..32
  static const std::array<int, 15> SpecialFootballs;         // 33..47
  static const std::array<int, 15> ChestBoxFootballs;        // 48..62
  static inline RunWideValue<&RunWide::CoinsEarned> CoinsEarned;
  // Puts the running engine's run-wide values back to their start values.
  static void ResetRunWideValues();

  // --- settings and profile ---
  static int getMusicStatus();
  static void setMusicStatus(int v);
  static int getSoundStatus();
  static void setSoundStatus(int v);
  static int getVibrationStatus();
  static void setVibrationStatus(int v);
  // The player's volumes, 0..1 (a stored value outside reads clamped; default 1), applied on top
  // of the music and sound switches.
  static float getMusicVolume();
  static void setMusicVolume(float v);
  static float getSoundVolume();
  static void setSoundVolume(float v);
  // Text size: 0 small, 1 normal (default), 2 large; another stored value reads as normal.
  static int getTextSize();
  static void setTextSize(int v);
  // The language code of the player's choice ("en", "es", "de"); empty: not chosen yet.
  static std::string getLanguage();
  static void setLanguage(const std::string& v);
  // The settings that survive a progress reset: the switches, volumes, text size and language
  // (the window's place is not in the store at all).
  static bool IsSettingKey(std::string_view key);
  // Forgets every saved value but the settings; returns how many were removed.
  static int ResetProgress();
  static std::string getPlayerName();
  static void setPlayerName(const std::string& v);
  static int getSelectedCountryFlag();
  static void setSelectedCountryFlag(int v);
  static int getRewardAdWatched_1();
  static void setRewardAdWatched_1(int v);
  static std::string GetIsFirstChestRoomVisit();
  static void SetIsFirstChestRoomVisit(const std::string& v);
  static int getLevelEndRewardedFootballIndex();
  static void setLevelEndRewardedFootballIndex(int v);
  static float getRewardProgress();
  static void setRewardProgress(float v);
  static int getGameOverRewardNumber();
  static void setGameOverRewardNumber(int v);
  static int GetDailyRewardTime();
  static void SetDailyRewardTime(int v);
  static std::string GetFreeMagnet();
  static void SetFreeMagnet(const std::string& v);
  static std::string GetFreeStrength();
  static void SetFreeStrength(const std::string& v);

  // --- levels and zones ---
  static int getLevelNumber();
  // Leaves the levels-passed total as it is; incrementLevelNumber moves both.
  static void setLevelNumber(int v);
  static void incrementLevelNumber();
  static int getTotalLevelPassed();
  static int getLevelZone();
  static void setLevelZone(int val);  // adds
  // Clears the zone only; the zone counter has its own key and keeps its value.
  static void resetLevelZone();
  static int getLevelZoneCounter();
  static void setLevelZoneCounter(int val);  // adds
  static int getSubLevelZone();
  static void setSubLevelZone(int val);  // replaces
  static int getTrophyIndex();
  // Adds to the stored index, and a negative val lowers it.
  static void addTrophyIndex(int val);

  // --- balance ---
  static int getCoins();
  static void addCoins(int val);
  static bool removeCoins(int val);
  // Coins on their way to the header ("_coinsInFlight"): held in the same frame as what pays for
  // them (a level advance, a spent key), so the two are committed together; taken off when the
  // flight lands and credits them. A run that ended with coins in flight pays them at the next
  // start (SettleCoinsInFlight), so a kill never loses a reward already paid for.
  static int getCoinsInFlight();
  static void holdCoinsInFlight(int val);
  static void landCoinsInFlight(int val);
  // Returns the coins paid.
  static int SettleCoinsInFlight();
  static int getKeys();
  static void addKeys(int val);
  static bool removeKeys(int val);

  // --- footballs ---
  static int getSelectedFootball();
  static void setSelectedFootball(int v);
  static int getCurSelectedBall();
  static void setCurSelectedBall(int v);
  static int getPreviousSelectedBall();
  static void setPreviousSelectedBall(int v);
  // The number becomes part of the key and is not checked against a range.
  static int checkUnlockedFootballWithStatus(int i);
  static void saveUnlockedFootballWithStatus(int footballNumber, int Status);

  // --- pickups per level ---
  static int getCollectedRewardKeys(int levelNum);
  static void setCollectedRewardKeys(int levelNum, int num);
  static int getCollectedRewardGift(int levelNum);
  static void setCollectedRewardGift(int levelNum, int num);

  // --- level-end reward sequence ---
  static void setGameOverRewardClaim(int rewardNumber);
  static void setGameOverRewardUnClaim(int rewardNumber);
  static std::string getGameOverRewardClaim(int rewardNumber);
  // A yes/no form of getGameOverRewardClaim, for callers that need not compare the text.
  static bool GetGameOverRewardClaim2(int rewardNumber);

  // --- achievements ---
  static int getCharacterReturn();
  static void setCharacterReturn(int v);
  // Stored apart from getCharacterReturn; setting one does not change the other.
  static int checkCharacterReturnClaimWithStatus();
  static void saveCharacterReturnClaimWithStatus(int Status);

  // This group and the three after it share one pattern: a value, a progress figure that grows
  // until it is reset, and a claim status for each achievement number.
  static int getGoalDetails();
  static void setGoalDetails(int v);
  static int getGoalDetailsProgress();
  static void setGoalDetailsProgress(int val);  // adds
  // Only the progress goes back to 0; the value and the claim statuses stay.
  static void resetGoalDetailsProgress();
  static int checkGoalDetailsClaimWithStatus(int i);
  // Status is stored as passed, and a number never saved reads as 0.
  static void saveGoalDetailsClaimWithStatus(int achivement, int Status);

  static int getPerfectGoalDetails();
  static void setPerfectGoalDetails(int v);
  static int getPerfectGoalDetailsProgress();
  static void setPerfectGoalDetailsProgress(int val);  // adds
  static void resetPerfectGoalDetailsProgress();
  static int checkPerfectGoalDetailsClaimWithStatus(int i);
  static void savePerfectGoalDetailsClaimWithStatus(int achivement, int Status);

  static int getPlayerTackelDetails();
  static void setPlayerTackelDetails(int v);
  static int getPlayerTackelDetailsProgress();
  static void setPlayerTackelDetailsProgress(int val);  // adds
  static void resetPlayerTackelDetailsProgress();
  static int checkPlayerTackelDetailsClaimWithStatus(int i);
  static void savePlayerTackelDetailsClaimWithStatus(int achivement, int Status);

  static int getZoneCompleteDetails();
  static void setZoneCompleteDetails(int v);
  static int getZoneCompleteDetailsProgress();
  // Independent of the level zone counter; adding to one does not move the other.
  static void setZoneCompleteDetailsProgress(int val);  // adds
  static void resetZoneCompleteDetailsProgress();
  static int checkZoneCompleteDetailsClaimWithStatus(int i);
  static void saveZoneCompleteDetailsClaimWithStatus(int achivement, int Status);
};

}  // namespace game
