#include "game/analytics/AnalyticsManagerTormaly.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Store.h"

namespace game {

using T = AnalyticsManagerTormaly::Event_triggers;

const char* AnalyticsManagerTormaly::Name(Event_triggers t) {
  switch (t) {
#define KA_NAME(m) \
  case T::m:       \
    return #m;
    KA_NAME(Play_Classic_Clicked) KA_NAME(Play_Tournament_Clicked) KA_NAME(Trophy_Clicked) KA_NAME(Profile_Clicked)
    KA_NAME(Football_Panel_Clicked) KA_NAME(Achivements_Panel_Clicked) KA_NAME(Magnet_Free_Clicked)
    KA_NAME(Magnet_Reward_Clicked) KA_NAME(Magnet_Reward_Complete) KA_NAME(Strength_Reward_Clicked)
    KA_NAME(Strength_Reward_Complete) KA_NAME(Free_Strength_Reward_Complete) KA_NAME(Flying_Reward_Clicked)
    KA_NAME(Flying_Reward_Complete) KA_NAME(Not_Enough_Coins) KA_NAME(Skip_Level_Clicked) KA_NAME(Skip_Level_Complete)
    KA_NAME(Reward_Coins_Pack1_Clicked) KA_NAME(Reward_Coins_Pack1_Complete) KA_NAME(Reward_Coins_Pack2_Clicked)
    KA_NAME(Reward_Coins_Pack2_Complete) KA_NAME(Revive_Reward_Clicked) KA_NAME(Revive_Reward_Complete)
    KA_NAME(GetCoins_Reward_Clicked) KA_NAME(GetCoins_Reward_Complete) KA_NAME(Failed_Menu_Skip_Level_Clicked)
    KA_NAME(Failed_Menu_Skip_Level_Complete) KA_NAME(CoinsMultiplier_Reward_Clicked)
    KA_NAME(CoinsMultiplier_Reward_Complete) KA_NAME(Fortune_Wheel_Shown) KA_NAME(Fortune_Wheel_Spin)
    KA_NAME(Fortune_Wheel_Reward_Clicked) KA_NAME(Fortune_Wheel_Reward_Complete) KA_NAME(Fortune_Wheel_Reward_Close)
    KA_NAME(Get_More_Coins_Cutomization) KA_NAME(Combo_Reward_Clicked) KA_NAME(Combo_Reward_Completed)
#undef KA_NAME
  }
  return nullptr;
}

const char* AnalyticsManagerTormaly::Name(Event_State s) {
  switch (s) {
    case Event_State::Menu_Events:
      return "Menu_Events";
    case Event_State::Gameplay_Events:
      return "Gameplay_Events";
    case Event_State::Shop_Event:
      return "Shop_Event";
  }
  return nullptr;
}

const char* AnalyticsManagerTormaly::Name(LevelStates s) {
  switch (s) {
    case LevelStates::started:
      return "started";
    case LevelStates::ended:
      return "ended";
    case LevelStates::win:
      return "win";
    case LevelStates::lost:
      return "lost";
    case LevelStates::restarted:
      return "restarted";
  }
  return nullptr;
}

const char* AnalyticsManagerTormaly::Name(_rewardUnlockMenu_LevelEnd s) {
  switch (s) {
    case _rewardUnlockMenu_LevelEnd::Shown:
      return "Shown";
    case _rewardUnlockMenu_LevelEnd::No_Thanks:
      return "No_Thanks";
    case _rewardUnlockMenu_LevelEnd::Reward_Clicked:
      return "Reward_Clicked";
    case _rewardUnlockMenu_LevelEnd::Reward_Complete:
      return "Reward_Complete";
  }
  return nullptr;
}

void AnalyticsManagerTormaly::RewardUnlockMenu_LevelEnd(_rewardUnlockMenu_LevelEnd state) {
  const char* name = Name(state);
  if (!name) return;
  engine::Analytics::LogEvent("RewardUnlockMenu_LevelEnd", {{"RewardUnlock_Menu_Stats", name}});
  engine::Log::Info(std::string("Reward Unlock Menu ") + name);
}

void AnalyticsManagerTormaly::SendOnce(const std::string& flagKey, const std::string& event, const std::string& param,
                                       const std::string& value) {
  engine::Store& store = engine::Store::Active();
  if (store.GetInt(flagKey, 0) != 0) return;
  store.SetInt(flagKey, 1);
  engine::Analytics::LogEvent(event, {{param, value}});
}

void AnalyticsManagerTormaly::Event_Transitions(Event_triggers trigger, Event_State state) {
  const char* t = Name(trigger);
  const char* s = Name(state);
  if (!t || !s) return;
  SendOnce(std::string("firebase_") + t, "Event_transitions", s, t);
}

void AnalyticsManagerTormaly::LevelsAnalytics(int episodeno, int levelno, LevelStates lvlstate) {
  struct Column {
    const char* event;
    const char* prefixes[5];  // by LevelStates; null sends nothing
  };
  static const Column kColumns[] = {
      {"Levels", {"firebaselvlstart", "firebaselvlend", "firebaselvlwin", "firebaselvllost", "firebaselvlRestart"}},
      {"Missions",
       {"firebaseMissionstart", "firebaseMissionend", "firebaseMissionwin", "firebaseMissionlost",
        "firebaseMissionRestart"}},
      {"RewardKick",
       {"firebaseRewardKickstart", "firebaseRewardKickEnd", "firebaseRewardKickWin", "firebaseRewardKickLost", nullptr}},
  };
  const char* stateName = Name(lvlstate);
  int row = static_cast<int>(lvlstate);
  if (!stateName || episodeno < 1 || episodeno > 3) return;
  const Column& c = kColumns[episodeno - 1];
  if (!c.prefixes[row]) return;
  SendOnce(c.prefixes[row] + std::to_string(levelno), c.event, stateName, std::to_string(levelno));
}

}  // namespace game
