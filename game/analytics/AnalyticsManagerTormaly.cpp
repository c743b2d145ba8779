/*
 * Looks up the text of an enumerator and hands it to the analytics service along one of two paths.
 * Each reporting method asks the Name overload for its enum type and stops when that returns null.
 * SendOnce serves the once-per-install methods through flags in the store: while a flag is set
 * there, its event stays silent. SendAndLog serves the others, keeps no state and adds a log line.
 * Enumerator spellings end up in events and in some store keys, so renaming one changes the
 * reported data and can make a once-only event go out again.
 */
#include "game/analytics/AnalyticsManagerTormaly.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Store.h"

namespace game {

using A = AnalyticsManagerTormaly;

// Expands to a case that returns the enumerator's own spelling: KA_NAME(E, Goals) becomes case
// E::Goals with return "Goals". The function around it must define the alias E for its enum.
#define KA_NAME(E, m) \
  case E::m:          \
    return #m;

// The result points at a string literal, which lives for the whole run, so a caller can hold the
// pointer without copying the text. The numbering of this enum has gaps: 6 or 7 cast to it matches
// no case and ends at the null return.
const char* A::Name(Event_triggers v) {
  using E = Event_triggers;
  // Without a default label, a compiler that checks switches over enums can point out an
  // enumerator that was added to the header but not here.
  switch (v) {
    KA_NAME(E, Play_Classic_Clicked) KA_NAME(E, Play_Tournament_Clicked) KA_NAME(E, Trophy_Clicked)
    KA_NAME(E, Profile_Clicked) KA_NAME(E, Football_Panel_Clicked) KA_NAME(E, Achivements_Panel_Clicked)
    KA_NAME(E, Magnet_Free_Clicked) KA_NAME(E, Magnet_Reward_Clicked) KA_NAME(E, Magnet_Reward_Complete)
    KA_NAME(E, Strength_Reward_Clicked) KA_NAME(E, Strength_Reward_Complete) KA_NAME(E, Free_Strength_Reward_Complete)
    KA_NAME(E, Flying_Reward_Clicked) KA_NAME(E, Flying_Reward_Complete) KA_NAME(E, Not_Enough_Coins)
    KA_NAME(E, Skip_Level_Clicked) KA_NAME(E, Skip_Level_Complete) KA_NAME(E, Reward_Coins_Pack1_Clicked)
    KA_NAME(E, Reward_Coins_Pack1_Complete) KA_NAME(E, Reward_Coins_Pack2_Clicked)
    KA_NAME(E, Reward_Coins_Pack2_Complete) KA_NAME(E, Revive_Reward_Clicked) KA_NAME(E, Revive_Reward_Complete)
    KA_NAME(E, GetCoins_Reward_Clicked) KA_NAME(E, GetCoins_Reward_Complete)
    KA_NAME(E, Failed_Menu_Skip_Level_Clicked) KA_NAME(E, Failed_Menu_Skip_Level_Complete)
    KA_NAME(E, CoinsMultiplier_Reward_Clicked) KA_NAME(E, CoinsMultiplier_Reward_Complete)
    KA_NAME(E, Fortune_Wheel_Shown) KA_NAME(E, Fortune_Wheel_Spin) KA_NAME(E, Fortune_Wheel_Reward_Clicked)
    KA_NAME(E, Fortune_Wheel_Reward_Complete) KA_NAME(E, Fortune_Wheel_Reward_Close)
    KA_NAME(E, Get_More_Coins_Cutomization) KA_NAME(E, Combo_Reward_Clicked) KA_NAME(E, Combo_Reward_Completed)
  }
  return nullptr;
}

// The number 2 is not assigned in this enum; cast to it, it gives null, and Event_Transitions then
// neither sends nor sets a flag.
const char* A::Name(Event_State v) {
  using E = Event_State;
  switch (v) { KA_NAME(E, Menu_Events) KA_NAME(E, Gameplay_Events) KA_NAME(E, Shop_Event) }
  return nullptr;
}

const char* A::Name(GiftBox v) {
  using E = GiftBox;
  switch (v) {
    KA_NAME(E, UnlockGiftBox_InGameplay_Free_Hit) KA_NAME(E, UnlockGiftBox_InGameplay_RW_Hit)
    KA_NAME(E, UnlockGiftBox_InGameplay_RW_Show) KA_NAME(E, UnlockGiftBox_InGameplay_RW_Claim)
    KA_NAME(E, UnlockGiftBox_InGameplay_No_Thanks)
  }
  return nullptr;
}

const char* A::Name(NewUserBonusState v) {
  using E = NewUserBonusState;
  switch (v) { KA_NAME(E, shown) KA_NAME(E, adrewardgiven) KA_NAME(E, freerewardgiven) KA_NAME(E, closed) }
  return nullptr;
}

const char* A::Name(DailyReward v) {
  using E = DailyReward;
  switch (v) {
    KA_NAME(E, shown) KA_NAME(E, claimed) KA_NAME(E, freerewardgiven) KA_NAME(E, closed)
    KA_NAME(E, rewardClaimNow_Clicked) KA_NAME(E, rewardClaimNow_Complete) KA_NAME(E, reset)
  }
  return nullptr;
}

const char* A::Name(AchivementState v) {
  using E = AchivementState;
  switch (v) { KA_NAME(E, readyToClaim) KA_NAME(E, claim) }
  return nullptr;
}

// The spelling, GoalsPerfact included, becomes part of the store key and of the parameter name in
// AchivementMenu. Changing it would make steps that were already reported go out a second time
// under the new name.
const char* A::Name(AchivementType v) {
  using E = AchivementType;
  switch (v) {
    KA_NAME(E, Start_Return) KA_NAME(E, Goals) KA_NAME(E, GoalsPerfact) KA_NAME(E, PlayerTackle)
    KA_NAME(E, ZoneComplete)
  }
  return nullptr;
}

const char* A::Name(OfflineEarnings v) {
  using E = OfflineEarnings;
  switch (v) {
    KA_NAME(E, shown) KA_NAME(E, claimed) KA_NAME(E, freerewardgiven) KA_NAME(E, closed) KA_NAME(E, clicked)
  }
  return nullptr;
}

const char* A::Name(PointerValue v) {
  using E = PointerValue;
  switch (v) {
    KA_NAME(E, shown) KA_NAME(E, claimed) KA_NAME(E, freerewardgiven) KA_NAME(E, closed) KA_NAME(E, clicked)
  }
  return nullptr;
}

const char* A::Name(DoubleUpCoins v) {
  using E = DoubleUpCoins;
  switch (v) { KA_NAME(E, shown) KA_NAME(E, claimed) KA_NAME(E, closed) KA_NAME(E, clicked) }
  return nullptr;
}

const char* A::Name(Skill_State v) {
  using E = Skill_State;
  switch (v) { KA_NAME(E, Accuracy) KA_NAME(E, Power) KA_NAME(E, Curve) }
  return nullptr;
}

const char* A::Name(ChestBoxState v) {
  using E = ChestBoxState;
  switch (v) { KA_NAME(E, Shown) KA_NAME(E, Reward_Clicked) KA_NAME(E, Reward_Complete) KA_NAME(E, No_Thanks) }
  return nullptr;
}

// Has the same member names as ChestBoxState but other numbers: No_Thanks is 1 here and 3 there. A
// cast from one enum to the other would therefore report the wrong name.
const char* A::Name(_rewardUnlockMenu_LevelEnd v) {
  using E = _rewardUnlockMenu_LevelEnd;
  switch (v) { KA_NAME(E, Shown) KA_NAME(E, No_Thanks) KA_NAME(E, Reward_Clicked) KA_NAME(E, Reward_Complete) }
  return nullptr;
}

// A non-null result also proves that the value lies in 0 to 4. LevelsAnalytics and
// MultiplayerAnalytics rely on that before they use the value as an array index.
const char* A::Name(LevelStates v) {
  using E = LevelStates;
  switch (v) { KA_NAME(E, started) KA_NAME(E, ended) KA_NAME(E, win) KA_NAME(E, lost) KA_NAME(E, restarted) }
  return nullptr;
}

const char* A::Name(Customization_Type v) {
  using E = Customization_Type;
  switch (v) { KA_NAME(E, football) }
  return nullptr;
}

const char* A::Name(Unlock_Type v) {
  using E = Unlock_Type;
  switch (v) { KA_NAME(E, By_Coins) KA_NAME(E, By_Ads) }
  return nullptr;
}

// Not the enum that LevelsAnalytics and MultiplayerAnalytics take; those use LevelStates, which
// differs in its capital and its final s.
const char* A::Name(levelState v) {
  using E = levelState;
  switch (v) {
    KA_NAME(E, LEVEL_STARTED) KA_NAME(E, LEVEL_ENDED) KA_NAME(E, HIGH_LEVEL_STARTED) KA_NAME(E, HIGH_LEVEL_ENDED)
    KA_NAME(E, OTHER_MODES)
  }
  return nullptr;
}

#undef KA_NAME

// A missing flag reads as 0, so the first call writes 1 and sends, and later calls with the same
// key return early. The key alone decides: event, parameter and value are not compared, so two
// events with a common key would silence each other. That is why callers build keys with a pattern
// of their own.
void A::SendOnce(const std::string& flagKey, const std::string& event, const std::string& param,
                 const std::string& value) {
  engine::Store& store = engine::Store::Active();
  if (store.GetInt(flagKey, 0) != 0) return;
  store.SetInt(flagKey, 1);
  engine::Analytics::LogEvent(event, {{param, value}});
}

// value goes to the service while member goes to the log; they are separate because
// Player_Skills_Analytics sends a longer text than it logs.
void A::SendAndLog(const char* event, const char* param, const std::string& value, const char* logPrefix,
                   const char* member) {
  engine::Analytics::LogEvent(event, {{param, value}});
  engine::Log::Info(std::string(logPrefix) + member);
}

// --- once per install ---

void A::Event_Transitions(Event_triggers trigger, Event_State state) {
  const char* t = Name(trigger);
  const char* s = Name(state);
  if (!t || !s) return;
  // The trigger serves as the parameter name and the state as its value. Trophy_Clicked from
  // Menu_Events sets firebase_Trophy_Clicked and sends Event_transitions with Trophy_Clicked =
  // Menu_Events; the same trigger from Shop_Event later finds the flag set and sends nothing.
  SendOnce(std::string("firebase_") + t, "Event_transitions", s, t);
}

void A::AchivementMenu(AchivementType _type, AchivementState _state, int num) {
  const char* type = Name(_type);
  const char* state = Name(_state);
  if (!type || !state) return;
  const std::string n = std::to_string(num);
  // The ready marker keeps its stored name; a claim has a marker of its own, or it would never be
  // sent once the step had been reported ready.
  const std::string flag = _state == AchivementState::claim ? std::string(type) + state + n : std::string(type) + n;
  // For Goals and number 3, the ready state uses the key achivement_Unlock_Goals3 and sends
  // GoalsreadyToClaim = 3, while the claim uses achivement_Unlock_Goalsclaim3 and sends Goalsclaim
  // = 3.
  SendOnce("achivement_Unlock_" + flag, "Achivement_Unlock", std::string(type) + state, n);
}

void A::Customization_Analytics(Customization_Type type, int Item_Number, Unlock_Type unlockType) {
  const char* t = Name(type);
  const char* u = Name(unlockType);
  if (!t || !u) return;
  const std::string n = std::to_string(Item_Number);
  // The unlock route is in the parameter name but not in the key. Football 4 bought with coins
  // sets firebase_Unlock_football4 and sends footballBy_Coins = 4; a later By_Ads call for item 4
  // stops at that flag.
  SendOnce(std::string("firebase_Unlock_") + t + n, "Customization_Unlocking", std::string(t) + u, n);
}

// Picks a table row by episode and a key prefix by state, then appends the level number. Episode
// 1, level 12, win gives the key firebaselvlwin12 and the event Levels with win = 12. The prefixes
// are stored keys, so editing one makes its events go out again on installs that already sent
// them.
void A::LevelsAnalytics(int episodeno, int levelno, LevelStates lvlstate) {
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
       {"firebaseRewardKickstart", "firebaseRewardKickEnd", "firebaseRewardKickWin", "firebaseRewardKickLost",
        nullptr}},
  };
  const char* stateName = Name(lvlstate);
  // Both indexes are checked before the table is read: the name check bounds the state, the range
  // check bounds the episode. A new row in kColumns also needs the upper limit raised here.
  if (!stateName || episodeno < 1 || episodeno > 3) return;
  const Column& c = kColumns[episodeno - 1];
  const char* prefix = c.prefixes[static_cast<int>(lvlstate)];
  if (!prefix) return;
  SendOnce(prefix + std::to_string(levelno), c.event, stateName, std::to_string(levelno));
}

// Works like LevelsAnalytics with a table of its own. Mode 2, count 3, lost gives the key
// firebaseMultiplayer2Lost3; the 2 stands before the state word, so it cannot run together with
// the count at the end.
void A::MultiplayerAnalytics(int multiplayerModeNo, int Countno, LevelStates lvlstate) {
  struct Column {
    const char* event;
    const char* prefixes[5];  // by LevelStates; restarts are never reported
  };
  static const Column kColumns[] = {
      {"Multiplayer",
       {"firebaseMultiplayerStart", "firebaseMultiplayerEnd", "firebaseMultiplayerWin", "firebaseMultiplayerLost",
        nullptr}},
      {"Multiplayer_Penalty",
       {"firebaseMultiplayer2Start", "firebaseMultiplayer2End", "firebaseMultiplayer2Win", "firebaseMultiplayer2Lost",
        nullptr}},
  };
  const char* stateName = Name(lvlstate);
  if (!stateName || multiplayerModeNo < 1 || multiplayerModeNo > 2) return;
  const Column& c = kColumns[multiplayerModeNo - 1];
  // The order of the prefixes must follow the numbers of LevelStates, since the enum value itself
  // is the index: lost is 3 and so reads the fourth entry.
  const char* prefix = c.prefixes[static_cast<int>(lvlstate)];
  if (!prefix) return;
  SendOnce(prefix + std::to_string(Countno), c.event, stateName, std::to_string(Countno));
}

// --- every time ---

void A::GiftBoxReward(GiftBox state) {
  // Shares the event name Event_transitions with the method of that name, but uses a fixed
  // parameter name and sets no flag, so repeated hits are all sent.
  if (const char* n = Name(state))
    SendAndLog("Event_transitions", "UnlockGiftBox_InGameplay", n, "UnlockGiftBox_InGameplay ", n);
}

void A::DailyRewarMenu(DailyReward state) {
  if (const char* n = Name(state)) SendAndLog("Daily_Reward", "Daily_Reward_Stats", n, "Daily Reward menu ", n);
}

void A::ChestBoxReward(ChestBoxState state) {
  if (const char* n = Name(state))
    SendAndLog("Chest_Box_Reward", "Chest_Box_Reward_State", n, "Chest Box Reward : ", n);
}

// The enum type and this method differ only in the leading underscore and the case of one letter.
void A::RewardUnlockMenu_LevelEnd(_rewardUnlockMenu_LevelEnd state) {
  if (const char* n = Name(state))
    SendAndLog("RewardUnlockMenu_LevelEnd", "RewardUnlock_Menu_Stats", n, "Reward Unlock Menu ", n);
}

void A::NewUserBonus(NewUserBonusState state) {
  if (const char* n = Name(state)) SendAndLog("New_User_Reward", "New_User_Reward_Stats", n, "New user menu ", n);
}

void A::OfflineEarningsMenu(OfflineEarnings state) {
  if (const char* n = Name(state))
    SendAndLog("Offline_Earning_Reward", "Offline_Earning_Reward_Stats", n, "Offline_Earning menu ", n);
}

void A::PointerValueRewardMenu(PointerValue state) {
  if (const char* n = Name(state)) SendAndLog("Multiplier_Reward", "Multiplier_Stats", n, "Multiplier menu ", n);
}

// closed is 2 here and 3 in OfflineEarnings and PointerValue. The reports agree all the same,
// because the name is sent and not the number.
void A::DoubleUpCoinsMenu(DoubleUpCoins state) {
  if (const char* n = Name(state))
    SendAndLog("Double_Up_Coins_Reward", "Double_Up_Coins_Reward_Stats", n, "Double_Up_Coins menu ", n);
}

// The limit is joined to the skill name in the single parameter: Power with 40 sends "Power At
// XP_limit of 40", while the log line ends with Power alone.
void A::Player_Skills_Analytics(Skill_State state, int xp_limt) {
  if (const char* n = Name(state))
    SendAndLog("Player SKill", "Player_SKill_Stats", std::string(n) + " At XP_limit of " + std::to_string(xp_limt),
               "Player SKill menu ", n);
}

}  // namespace game
