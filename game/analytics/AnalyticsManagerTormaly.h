#pragma once
// The game's analytics facade: turns what happened into one named event with one parameter.
// Many events go out once per install; the store remembers which. Enumeration values are
// internal: only member names are ever sent or stored.
#include <string>

#include "game/player/GenericSingletonClass.h"

namespace game {

class AnalyticsManagerTormaly : public GenericSingletonClass<AnalyticsManagerTormaly> {
 public:
  enum class Event_triggers {
    Play_Classic_Clicked = 0,
    Play_Tournament_Clicked = 1,
    Trophy_Clicked = 2,
    Profile_Clicked = 3,
    Football_Panel_Clicked = 4,
    Achivements_Panel_Clicked = 5,
    Magnet_Free_Clicked = 8,
    Magnet_Reward_Clicked = 9,
    Magnet_Reward_Complete = 10,
    Strength_Reward_Clicked = 11,
    Strength_Reward_Complete = 12,
    Free_Strength_Reward_Complete = 13,
    Flying_Reward_Clicked = 14,
    Flying_Reward_Complete = 15,
    Not_Enough_Coins = 16,
    Skip_Level_Clicked = 17,
    Skip_Level_Complete = 18,
    Reward_Coins_Pack1_Clicked = 23,
    Reward_Coins_Pack1_Complete = 24,
    Reward_Coins_Pack2_Clicked = 25,
    Reward_Coins_Pack2_Complete = 26,
    Revive_Reward_Clicked = 29,
    Revive_Reward_Complete = 30,
    GetCoins_Reward_Clicked = 31,
    GetCoins_Reward_Complete = 32,
    Failed_Menu_Skip_Level_Clicked = 33,
    Failed_Menu_Skip_Level_Complete = 34,
    CoinsMultiplier_Reward_Clicked = 35,
    CoinsMultiplier_Reward_Complete = 36,
    Fortune_Wheel_Shown = 37,
    Fortune_Wheel_Spin = 38,
    Fortune_Wheel_Reward_Clicked = 39,
    Fortune_Wheel_Reward_Complete = 40,
    Fortune_Wheel_Reward_Close = 41,
    Get_More_Coins_Cutomization = 42,
    Combo_Reward_Clicked = 43,
    Combo_Reward_Completed = 44,
  };
  // The screen a trigger came from: the HUD's boost buttons pass Gameplay_Events, the shop
  // Shop_Event, everyone else Menu_Events.
  enum class Event_State { Menu_Events = 0, Gameplay_Events = 1, Shop_Event = 3 };
  enum class GiftBox {
    UnlockGiftBox_InGameplay_Free_Hit = 0,
    UnlockGiftBox_InGameplay_RW_Hit = 1,
    UnlockGiftBox_InGameplay_RW_Show = 2,
    UnlockGiftBox_InGameplay_RW_Claim = 3,
    UnlockGiftBox_InGameplay_No_Thanks = 4,
  };
  enum class NewUserBonusState { shown = 0, adrewardgiven = 1, freerewardgiven = 2, closed = 3 };
  enum class DailyReward {
    shown = 0,
    claimed = 1,
    freerewardgiven = 2,
    closed = 3,
    rewardClaimNow_Clicked = 4,
    rewardClaimNow_Complete = 5,
    reset = 6,
  };
  enum class AchivementState { readyToClaim = 0, claim = 1 };
  enum class AchivementType { Start_Return = 0, Goals = 1, GoalsPerfact = 2, PlayerTackle = 3, ZoneComplete = 4 };
  enum class OfflineEarnings { shown = 0, claimed = 1, freerewardgiven = 2, closed = 3, clicked = 4 };
  enum class PointerValue { shown = 0, claimed = 1, freerewardgiven = 2, closed = 3, clicked = 4 };
  enum class DoubleUpCoins { shown = 0, claimed = 1, closed = 2, clicked = 3 };
  enum class Skill_State { Accuracy = 0, Power = 1, Curve = 2 };
  enum class ChestBoxState { Shown = 0, Reward_Clicked = 1, Reward_Complete = 2, No_Thanks = 3 };
  enum class _rewardUnlockMenu_LevelEnd { Shown = 0, No_Thanks = 1, Reward_Clicked = 2, Reward_Complete = 3 };
  enum class LevelStates { started = 0, ended = 1, win = 2, lost = 3, restarted = 4 };
  enum class Customization_Type { football = 0 };
  enum class Unlock_Type { By_Coins = 0, By_Ads = 1 };
  enum class levelState {
    LEVEL_STARTED = 0,
    LEVEL_ENDED = 1,
    HIGH_LEVEL_STARTED = 2,
    HIGH_LEVEL_ENDED = 3,
    OTHER_MODES = 4,
  };

  // Member names as sent; null for a value outside the list (such a value sends nothing).
  static const char* Name(Event_triggers v);
  static const char* Name(Event_State v);
  static const char* Name(GiftBox v);
  static const char* Name(NewUserBonusState v);
  static const char* Name(DailyReward v);
  static const char* Name(AchivementState v);
  static const char* Name(AchivementType v);
  static const char* Name(OfflineEarnings v);
  static const char* Name(PointerValue v);
  static const char* Name(DoubleUpCoins v);
  static const char* Name(Skill_State v);
  static const char* Name(ChestBoxState v);
  static const char* Name(_rewardUnlockMenu_LevelEnd v);
  static const char* Name(LevelStates v);
  static const char* Name(Customization_Type v);
  static const char* Name(Unlock_Type v);
  static const char* Name(levelState v);

  // --- once per install ---
  // The flag holds the trigger alone: the first caller's state is the only one ever reported.
  void Event_Transitions(Event_triggers trigger, Event_State state);
  // The flag holds type and number, and a claim has its own: each state of a milestone goes out once.
  void AchivementMenu(AchivementType _type, AchivementState _state, int num);
  // The flag holds type and item: the first unlock route of an item wins.
  void Customization_Analytics(Customization_Type type, int Item_Number, Unlock_Type unlockType);
  // Episodes 1 "Levels", 2 "Missions", 3 "RewardKick" (which has no restart); others send nothing.
  void LevelsAnalytics(int episodeno, int levelno, LevelStates lvlstate);
  // Modes 1 "Multiplayer", 2 "Multiplayer_Penalty"; restarts and other modes send nothing.
  void MultiplayerAnalytics(int multiplayerModeNo, int Countno, LevelStates lvlstate);

  // --- every time, each followed by a log line ---
  void GiftBoxReward(GiftBox state);
  void DailyRewarMenu(DailyReward state);
  void ChestBoxReward(ChestBoxState state);
  void RewardUnlockMenu_LevelEnd(_rewardUnlockMenu_LevelEnd state);
  void NewUserBonus(NewUserBonusState state);
  void OfflineEarningsMenu(OfflineEarnings state);
  void PointerValueRewardMenu(PointerValue state);
  void DoubleUpCoinsMenu(DoubleUpCoins state);
  void Player_Skills_Analytics(Skill_State state, int xp_limt);

  // --- kept for callers that expect them; they send nothing and change nothing ---
  void MoreGamesQuit() {}
  void MoreGamesCancel() {}
  void MoreGamesMore() {}
  void PrivacyPolicyConsentYes() {}
  void PrivacyPolicyConsentNo() {}
  void PrivacyPolicyDocumentReading() {}
  void HouseAdsNameEvent(const std::string& /*name*/) {}
  void HouseAds_SpecificGameEvent_Click(const std::string& /*name*/, const std::string& /*input*/) {}
  void currentVersion() {}
  void InternetConnection(bool /*check*/) {}
  void LevelStatus(levelState /*levelstate*/, int /*levelNumber*/) {}
  void rateus() {}
  void moregames() {}
  void languageSelect(const std::string& /*lang*/) {}

 private:
  // Sends once per install: the flag is written before the event is handed to the service,
  // so an event the service loses is not sent again.
  static void SendOnce(const std::string& flagKey, const std::string& event, const std::string& param,
                       const std::string& value);
  // Sends every time, then logs logPrefix + the member name.
  static void SendAndLog(const char* event, const char* param, const std::string& value, const char* logPrefix,
                         const char* member);
};

}  // namespace game
