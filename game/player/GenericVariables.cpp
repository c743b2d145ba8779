/*
 * Maps typed getters and setters onto string keys of the active store, with a default where a key
 * has no value. Running totals go through saturating helpers, so they stop at the int limits
 * instead of wrapping. Coin changes are written first and then announced through Wallet, which
 * lets listeners read the new balance. Coins still flying to the header are kept under a key of
 * their own until the flight lands or SettleCoinsInFlight pays them.
 */
#include "game/player/GenericVariables.h"

#include <algorithm>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/player/Wallet.h"

namespace game {

namespace {
using engine::Log;
using engine::Store;

// The active store is asked for on each call and not cached, so these helpers follow a change of
// store.
int GetI(std::string_view key, int def) { return Store::Active().GetInt(key, def); }
void SetI(std::string_view key, int v) { Store::Active().SetInt(key, v); }
std::string GetS(const std::string& key, const std::string& def) { return Store::Active().GetString(key, def); }
void SetS(const std::string& key, const std::string& v) { Store::Active().SetString(key, v); }
// The number is appended without a separator, so a base must not end in a digit: "_a1" with 2 and
// "_a" with 12 would both give "_a12".
std::string Indexed(const char* base, int n) { return std::string(base) + std::to_string(n); }

// Counters are 32-bit; a tampered or huge stored value must not wrap a balance negative.
int SaturatingAdd(int a, int b) {
  // The sum of two ints always fits in 64 bits, so the limits can be tested after adding:
  // 2147483647 + 1 comes back as 2147483647.
  std::int64_t s = static_cast<std::int64_t>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}
// Kept apart from SaturatingAdd because passing -b there would itself overflow when b is the
// lowest int.
int SaturatingSub(int a, int b) {
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}
// A missing key counts as 0, and a negative val lowers the total. The new total is returned so
// that callers can log it without a second read.
int AddTo(std::string_view key, int val) {
  int total = SaturatingAdd(GetI(key, 0), val);
  SetI(key, total);
  return total;
}

std::array<int, 15> Run(int first) {
  std::array<int, 15> a{};
  for (int i = 0; i < 15; ++i) a[i] = first + i;
  return a;
}

// Emit carries no amount, so the new balance must be in the store before this is called; a
// listener reading it earlier would show the old one.
void RefreshHeaderCoins() {
  Wallet::coinsChanged.Emit();
}
void RefreshHeaderKeys() {
  Wallet::keysChanged.Emit();
}
}  // namespace

// The three runs follow on without gap or overlap: 18 to 32, 33 to 47 and 48 to 62. A change to
// the run length or to one start must keep them apart.
const std::array<int, 15> GenericVariables::LevelEndRewardFootballs = Run(18);
const std::array<int, 15> GenericVariables::SpecialFootballs = Run(33);
const std::array<int, 15> GenericVariables::ChestBoxFootballs = Run(48);

// Assigning a fresh RunWide restores the initialisers in the struct, for example
// inactivityAdsTimer to 10 and CoinsEarned to -1. A field added there with an initialiser is reset
// too, with no change here.
void GenericVariables::ResetRunWideValues() { engine::CurrentSystem<RunWide>() = RunWide{}; }

int GenericVariables::getMusicStatus() { return GetI("_music", 1); }
void GenericVariables::setMusicStatus(int v) { SetI("_music", v); }
int GenericVariables::getSoundStatus() { return GetI("_sound", 1); }
void GenericVariables::setSoundStatus(int v) { SetI("_sound", v); }
int GenericVariables::getVibrationStatus() { return GetI("_vibration", 1); }
void GenericVariables::setVibrationStatus(int v) { SetI("_vibration", v); }
namespace {
float Clamped01(float v) { return v >= 0 && v <= 1 ? v : (v > 1 ? 1.0f : 0.0f); }  // NaN reads 0
}  // namespace
// Clamped on reading as well as on writing, because the stored number need not have come through
// the setter.
float GenericVariables::getMusicVolume() { return Clamped01(Store::Active().GetFloat("_musicVolume", 1.0f)); }
void GenericVariables::setMusicVolume(float v) { Store::Active().SetFloat("_musicVolume", Clamped01(v)); }
float GenericVariables::getSoundVolume() { return Clamped01(Store::Active().GetFloat("_soundVolume", 1.0f)); }
void GenericVariables::setSoundVolume(float v) { Store::Active().SetFloat("_soundVolume", Clamped01(v)); }
// Reading and writing treat a bad size differently: a stored 7 reads as 1, the normal size, while
// setTextSize(7) saves 2, the nearest allowed one.
int GenericVariables::getTextSize() {
  int v = GetI("_textSize", 1);
  return v >= 0 && v <= 2 ? v : 1;
}
void GenericVariables::setTextSize(int v) { SetI("_textSize", std::clamp(v, 0, 2)); }
std::string GenericVariables::getLanguage() { return GetS("_language", ""); }
void GenericVariables::setLanguage(const std::string& v) { SetS("_language", v); }

bool GenericVariables::IsSettingKey(std::string_view key) {
  // A new setting has to be listed here, or ResetProgress deletes it along with the progress. The
  // comparison is on the whole key, so the spelling must match the getter's exactly.
  static constexpr std::string_view kSettings[] = {"_music",       "_sound",       "_vibration", "_musicVolume",
                                                   "_soundVolume", "_textSize", "_language"};
  for (std::string_view s : kSettings)
    if (key == s) return true;
  return false;
}

int GenericVariables::ResetProgress() {
  Store& store = Store::Active();
  int removed = 0;
  for (const engine::StoreEntry& e : store.Entries())
    if (!IsSettingKey(e.key)) {
      store.DeleteKey(e.key);
      ++removed;
    }
  // The store is saved before the run-wide values are put back, so the reset covers both the
  // profile and the counters of the running session.
  store.Save();
  ResetRunWideValues();
  engine::Log::Info("Progress reset: " + std::to_string(removed) + " saved values removed, settings kept");
  return removed;
}

// The default name is returned but not written, so the key stays absent until setPlayerName is
// called.
std::string GenericVariables::getPlayerName() { return GetS("_playerName", "guest_2313"); }
void GenericVariables::setPlayerName(const std::string& v) { SetS("_playerName", v); }
int GenericVariables::getSelectedCountryFlag() { return GetI("_selectedCountryIndex", 0); }
void GenericVariables::setSelectedCountryFlag(int v) { SetI("_selectedCountryIndex", v); }
int GenericVariables::getRewardAdWatched_1() { return GetI("_rewardAdWatched_1", 0); }
void GenericVariables::setRewardAdWatched_1(int v) { SetI("_rewardAdWatched_1", v); }
std::string GenericVariables::GetIsFirstChestRoomVisit() { return GetS("_chestRoomFirstVisit", "Yes"); }
void GenericVariables::SetIsFirstChestRoomVisit(const std::string& v) { SetS("_chestRoomFirstVisit", v); }
int GenericVariables::getLevelEndRewardedFootballIndex() { return GetI("_levelEndRewardedFootballIndex", 0); }
void GenericVariables::setLevelEndRewardedFootballIndex(int v) { SetI("_levelEndRewardedFootballIndex", v); }
// Passed through as stored, without the clamping the volumes get; a caller that needs a range has
// to apply it.
float GenericVariables::getRewardProgress() { return Store::Active().GetFloat("_rewardProgressBar", 0.0f); }
void GenericVariables::setRewardProgress(float v) { Store::Active().SetFloat("_rewardProgressBar", v); }
int GenericVariables::getGameOverRewardNumber() { return GetI("_gameOverRewardNumber", 1); }
void GenericVariables::setGameOverRewardNumber(int v) { SetI("_gameOverRewardNumber", v); }
int GenericVariables::GetDailyRewardTime() { return GetI("_firstTimeDailyReward", 0); }
void GenericVariables::SetDailyRewardTime(int v) { SetI("_firstTimeDailyReward", v); }
// This flag defaults to "NO" in capitals while the chest room flag defaults to "Yes", so a
// comparison has to use the exact case of the flag it reads.
std::string GenericVariables::GetFreeMagnet() { return GetS("_firstTimeFreeMagnetButton", "NO"); }
void GenericVariables::SetFreeMagnet(const std::string& v) { SetS("_firstTimeFreeMagnetButton", v); }
// The key's spelling is part of the saved data. Changing it would make existing saves read as "NO"
// again.
std::string GenericVariables::GetFreeStrength() { return GetS("_firstTimeFreeStrenghtButton", "NO"); }
void GenericVariables::SetFreeStrength(const std::string& v) { SetS("_firstTimeFreeStrenghtButton", v); }

int GenericVariables::getLevelNumber() { return GetI("_levelNumber", 0); }
void GenericVariables::setLevelNumber(int v) { SetI("_levelNumber", v); }
// Both keys receive the same number, so the total passed follows the level and is not counted
// separately. After setLevelNumber(10), which leaves the total alone, one increment makes both 11.
void GenericVariables::incrementLevelNumber() {
  int next = SaturatingAdd(getLevelNumber(), 1);
  SetI("_levelNumber", next);
  SetI("_getTotalLevelPassed", next);
}
int GenericVariables::getTotalLevelPassed() { return GetI("_getTotalLevelPassed", 0); }

int GenericVariables::getLevelZone() { return GetI("_levelZone", 0); }
// With zone 2 stored, setLevelZone(1) gives 3. To reach a fixed zone, call resetLevelZone first
// and then add.
void GenericVariables::setLevelZone(int val) {
  int total = AddTo("_levelZone", val);
  Log::Info("Next Zone Number : " + std::to_string(total));
}
void GenericVariables::resetLevelZone() { SetI("_levelZone", 0); }
int GenericVariables::getLevelZoneCounter() { return GetI("_levelZoneCounter", 0); }
void GenericVariables::setLevelZoneCounter(int val) {
  int total = AddTo("_levelZoneCounter", val);
  Log::Info("Next Zone Number Counter: " + std::to_string(total));
}
int GenericVariables::getSubLevelZone() { return GetI("_subLevelZone", 0); }
void GenericVariables::setSubLevelZone(int val) {
  SetI("_subLevelZone", val);
  Log::Info("Update Sub Level Zone Index : " + std::to_string(getSubLevelZone()));
}
int GenericVariables::getTrophyIndex() { return GetI("_trophyCollect", 0); }
void GenericVariables::addTrophyIndex(int val) { AddTo("_trophyCollect", val); }

int GenericVariables::getCoins() { return GetI("_coins", 0); }
// Saturates at the int limit, and the event goes out after SetI. PerksObjectHandler::Pay relies on
// that order as well: it reads getCoins straight afterwards to fill its label.
void GenericVariables::addCoins(int val) {
  int total = SaturatingAdd(getCoins(), val);
  Log::Info("Earned Coins: " + std::to_string(val));
  Log::Info("Total Earned Coins: " + std::to_string(total));
  SetI("_coins", total);
  RefreshHeaderCoins();
}
// All or nothing: with 30 coins, a price of 50 changes nothing and returns false, while a price of
// 30 leaves 0 and returns true. Callers need the result to know whether the price was taken.
bool GenericVariables::removeCoins(int val) {
  int coins = getCoins();
  if (coins < val) {
    Log::Info("Don't have enough coins");
    return false;
  }
  SetI("_coins", SaturatingSub(coins, val));
  RefreshHeaderCoins();
  return true;
}
int GenericVariables::getCoinsInFlight() { return GetI("_coinsInFlight", 0); }
// A negative stored total is raised to 0 before adding, so it cannot swallow part of the new hold:
// -40 stored and 25 held gives 25. A val of 0 or less writes nothing.
void GenericVariables::holdCoinsInFlight(int val) {
  if (val > 0) SetI("_coinsInFlight", SaturatingAdd(std::max(0, getCoinsInFlight()), val));
}
// Only lowers the held total; the credit itself is the caller's addCoins. The floor of 0 means
// that landing 50 against 30 held leaves 0 and not a debt of 20.
void GenericVariables::landCoinsInFlight(int val) {
  SetI("_coinsInFlight", std::max(0, SaturatingSub(getCoinsInFlight(), val)));
}
// Belongs at the start of a run, before a new flight begins. It pays the whole held total, so a
// burst still flying would be paid here and once more when it lands.
int GenericVariables::SettleCoinsInFlight() {
  int owed = getCoinsInFlight();
  if (owed == 0) return 0;
  // Cleared before the credit, so a second call finds 0 and pays nothing. A negative total is
  // wiped here too and then pays nothing.
  SetI("_coinsInFlight", 0);
  if (owed < 0) return 0;  // a tampered value owes nothing
  Log::Info("Coins still in flight when the last run ended are paid now: " + std::to_string(owed));
  addCoins(owed);
  return owed;
}
int GenericVariables::getKeys() { return GetI("_keys", 0); }
void GenericVariables::addKeys(int val) {
  int total = SaturatingAdd(getKeys(), val);
  Log::Info("Total Earned Keys: " + std::to_string(total));
  SetI("_keys", total);
  RefreshHeaderKeys();
}
// The same all-or-nothing rule as for coins: with 2 keys, asking for 3 returns false and leaves
// the 2 in place.
bool GenericVariables::removeKeys(int val) {
  int keys = getKeys();
  if (keys < val) {
    Log::Info("Don't have enough Keys");
    return false;
  }
  SetI("_keys", SaturatingSub(keys, val));
  return true;
}

int GenericVariables::getSelectedFootball() { return GetI("_selectedFootball", 0); }
void GenericVariables::setSelectedFootball(int v) { SetI("_selectedFootball", v); }
int GenericVariables::getCurSelectedBall() { return GetI("_curBallSelect", 0); }
void GenericVariables::setCurSelectedBall(int v) { SetI("_curBallSelect", v); }
int GenericVariables::getPreviousSelectedBall() { return GetI("_previousBallSelect", 0); }
void GenericVariables::setPreviousSelectedBall(int v) { SetI("_previousBallSelect", v); }
// Each football has an entry of its own, such as "_saveFootball20" for number 20, and one without
// a saved status reads 0.
int GenericVariables::checkUnlockedFootballWithStatus(int i) { return GetI(Indexed("_saveFootball", i), 0); }
void GenericVariables::saveUnlockedFootballWithStatus(int footballNumber, int Status) {
  SetI(Indexed("_saveFootball", footballNumber), Status);
}

// Stored per level, so level 7 uses "_collectedRewardKeys7" and replaying it overwrites that entry
// without touching other levels.
int GenericVariables::getCollectedRewardKeys(int levelNum) { return GetI(Indexed("_collectedRewardKeys", levelNum), 0); }
void GenericVariables::setCollectedRewardKeys(int levelNum, int num) {
  SetI(Indexed("_collectedRewardKeys", levelNum), num);
}
int GenericVariables::getCollectedRewardGift(int levelNum) { return GetI(Indexed("_collectedRewardGift", levelNum), 0); }
void GenericVariables::setCollectedRewardGift(int levelNum, int num) {
  SetI(Indexed("_collectedRewardGift", levelNum), num);
}

void GenericVariables::setGameOverRewardClaim(int rewardNumber) {
  SetS(Indexed("_gameOverRewardClaim", rewardNumber), "Claimed");
}
void GenericVariables::setGameOverRewardUnClaim(int rewardNumber) {
  SetS(Indexed("_gameOverRewardClaim", rewardNumber), "UnClaimed");
}
std::string GenericVariables::getGameOverRewardClaim(int rewardNumber) {
  return GetS(Indexed("_gameOverRewardClaim", rewardNumber), "UnClaimed");
}
// True means the reward is still unclaimed, whatever the name suggests. A reward number with no
// saved state also gives true through the default, and setGameOverRewardClaim(3) turns it false
// for 3.
bool GenericVariables::GetGameOverRewardClaim2(int rewardNumber) {
  return getGameOverRewardClaim(rewardNumber) == "UnClaimed";
}

int GenericVariables::getCharacterReturn() { return GetI("_characterReturn", 0); }
void GenericVariables::setCharacterReturn(int v) { SetI("_characterReturn", v); }
int GenericVariables::checkCharacterReturnClaimWithStatus() { return GetI("_characterReturnClaimCharacterReturn", 0); }
void GenericVariables::saveCharacterReturnClaimWithStatus(int Status) {
  SetI("_characterReturnClaimCharacterReturn", Status);
}

// Writes the seven accessors of one achievement. The key must be a string literal, because key
// "Progress" is joined by the compiler: "_goalDetails" gives "_goalDetailsProgress", and claim 3
// is stored under "_goalDetailsClaim3". The Progress setter adds to the total, while the plain
// setter replaces its value.
#define KA_ACHIEVEMENT(Name, key)                                                                    \
  int GenericVariables::get##Name() { return GetI(key, 0); }                                         \
  void GenericVariables::set##Name(int v) { SetI(key, v); }                                          \
  int GenericVariables::get##Name##Progress() { return GetI(key "Progress", 0); }                    \
  void GenericVariables::set##Name##Progress(int val) { AddTo(key "Progress", val); }                \
  void GenericVariables::reset##Name##Progress() { SetI(key "Progress", 0); }                        \
  int GenericVariables::check##Name##ClaimWithStatus(int i) { return GetI(Indexed(key "Claim", i), 0); } \
  void GenericVariables::save##Name##ClaimWithStatus(int achivement, int Status) {                   \
    SetI(Indexed(key "Claim", achivement), Status);                                                  \
  }

// The first argument forms the method names, which must also be declared by hand in the header.
// The second forms the saved keys, so changing it cuts the achievement off from progress already
// stored.
KA_ACHIEVEMENT(GoalDetails, "_goalDetails")
KA_ACHIEVEMENT(PerfectGoalDetails, "_perfectGoalDetails")
KA_ACHIEVEMENT(PlayerTackelDetails, "_playerTackelDetails")
KA_ACHIEVEMENT(ZoneCompleteDetails, "_zoneCompleteDetails")
#undef KA_ACHIEVEMENT

void GenericVariables::SetUICheck(bool check) {
  // UICheck is a field of the running engine's RunWide, so this assignment is not saved and
  // ResetRunWideValues puts it back to false. Assigning UICheck directly sets the same value
  // without the log line.
  engine::Log::Info(std::string("UI Check is-------------- :") + (check ? "True" : "False"));
  UICheck = check;
}

}  // namespace game
