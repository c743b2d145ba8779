#pragma once
// The game's analytics facade: turns what happened into one named event with one parameter.
// Many events go out once per install; the store remembers which.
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
  enum class Event_State { Menu_Events = 0, Gameplay_Events = 1, Shop_Event = 3 };
  enum class LevelStates { started = 0, ended = 1, win = 2, lost = 3, restarted = 4 };
  enum class _rewardUnlockMenu_LevelEnd { Shown = 0, No_Thanks = 1, Reward_Clicked = 2, Reward_Complete = 3 };

  static const char* Name(Event_triggers t);  // null for a value outside the list
  static const char* Name(Event_State s);
  static const char* Name(LevelStates s);
  static const char* Name(_rewardUnlockMenu_LevelEnd s);

  void Event_Transitions(Event_triggers trigger, Event_State state);
  void LevelsAnalytics(int episodeno, int levelno, LevelStates lvlstate);
  void RewardUnlockMenu_LevelEnd(_rewardUnlockMenu_LevelEnd state);

 private:
  // Sends once per install: the flag is written before the event is handed to the service.
  static void SendOnce(const std::string& flagKey, const std::string& event, const std::string& param,
                       const std::string& value);
};

}  // namespace game
