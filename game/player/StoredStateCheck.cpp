/*
 * Walks the saved profile and overwrites values that fall outside their valid range. Repair builds
 * one Checker on the active store, runs the fixed keys through it first, then lists the store to
 * find the indexed keys. Each check skips an absent key, leaves a valid value alone, and otherwise
 * writes a replacement and calls Said, which logs the change and adds to the count that Repair
 * returns.
 */
#include "game/player/StoredStateCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/player/GenericVariables.h"

namespace game {

namespace {
using engine::Log;
using engine::Store;
using engine::StoreEntry;

struct Checker {
  Store& store;
  int repaired = 0;

  void Said(const std::string& key, const std::string& was, const std::string& now) {
    ++repaired;
    Log::Error("Stored value repaired: " + key + " was " + was + ", now " + now);
  }
  // An int key outside [lo, hi] is clamped; def replaces it when clamping makes no sense.
  void Int(const std::string& key, int lo, int hi) {
    // An absent key stays absent, so readers keep their own defaults and a new profile gains no
    // entries.
    if (!store.HasKey(key)) return;
    int v = store.GetInt(key, lo);
    // std::clamp is undefined when hi is below lo, so the upper bound is raised to lo first. With
    // 0 and 9, a stored 12 becomes 9 and -3 becomes 0.
    int fixed = std::clamp(v, lo, std::max(lo, hi));
    if (fixed == v) return;
    store.SetInt(key, fixed);
    Said(key, std::to_string(v), std::to_string(fixed));
  }
  void Flag(const std::string& key, int def) {
    if (!store.HasKey(key)) return;
    int v = store.GetInt(key, def);
    if (v == 0 || v == 1) return;
    store.SetInt(key, def);
    Said(key, std::to_string(v), std::to_string(def));
  }
  void Text(const std::string& key, std::initializer_list<std::string_view> allowed, const std::string& def) {
    if (!store.HasKey(key)) return;
    std::string v = store.GetString(key, def);
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return;
    store.SetString(key, def);
    std::string shown = "\"";
    // At most 40 characters of the rejected text reach the log, since a damaged value can be of
    // any length.
    shown.append(v, 0, 40).push_back('"');
    Said(key, shown, "\"" + def + "\"");
  }
  void Fraction(const std::string& key) {
    if (!store.HasKey(key)) return;
    float v = store.GetFloat(key, 0.0f);
    if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return;
    // NaN would pass through std::clamp unchanged, so non-finite values are sorted out first and
    // become 0, infinity included; 1.5 becomes 1.
    float fixed = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    store.SetFloat(key, fixed);
    Said(key, std::to_string(v), std::to_string(fixed));
  }
};

// The decimal index after base, when key is base followed by digits only.
bool IndexedKey(const std::string& key, std::string_view base) {
  // At least one character must follow base, because all_of is true for an empty range:
  // _saveFootball7 matches, _saveFootball alone does not.
  if (key.size() <= base.size() || key.compare(0, base.size(), base) != 0) return false;
  return std::all_of(key.begin() + static_cast<long>(base.size()), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int StoredStateCheck::Repair(const StoredStateLimits& limits) {
  Store& store = Store::Active();
  Checker c{store};
  const int lastFootball = GenericVariables::ChestBoxFootballs.back();
  // With no levels the count minus one would be -1; the floor leaves 0 as the one valid index.
  const int lastLevel = std::max(0, limits.levelCount - 1);

  for (const char* key : {"_music", "_sound", "_vibration"}) c.Flag(key, 1);
  c.Flag("_firstTimeDailyReward", 0);
  c.Int("_levelNumber", 0, lastLevel);
  c.Int("_getTotalLevelPassed", 0, kMaxCounter);
  // A largest zone of 8 levels allows 0 to 7. When the size is unknown, just the counter range
  // applies.
  c.Int("_subLevelZone", 0, limits.maxZoneSize > 0 ? limits.maxZoneSize - 1 : kMaxCounter);
  for (const char* key : {"_levelZone", "_levelZoneCounter", "_trophyCollect", "_coins", "_keys", "_characterReturn",
                          "_rewardAdWatched_1", "_selectedCountryIndex", "_goalDetails", "_goalDetailsProgress",
                          "_perfectGoalDetails", "_perfectGoalDetailsProgress", "_playerTackelDetails",
                          "_playerTackelDetailsProgress", "_zoneCompleteDetails", "_zoneCompleteDetailsProgress"}) {
    c.Int(key, 0, kMaxCounter);
  }
  c.Int("_gameOverRewardNumber", 1, GenericVariables::TotalGameOverRewards + 1);
  for (const char* key : {"_selectedFootball", "_curBallSelect", "_previousBallSelect", "_levelEndRewardedFootballIndex"}) {
    c.Int(key, 0, lastFootball);
  }
  c.Int("_characterReturnClaimCharacterReturn", 0, 2);
  c.Fraction("_rewardProgressBar");
  c.Text("_chestRoomFirstVisit", {"Yes", "No"}, "Yes");
  c.Text("_firstTimeFreeMagnetButton", {"YES", "NO"}, "NO");
  c.Text("_firstTimeFreeStrenghtButton", {"YES", "NO"}, "NO");

  // Indexed keys: every stored one, whatever its index.
  for (const StoreEntry& e : store.Entries()) {
    const std::string& k = e.key;
    if (IndexedKey(k, "_saveFootball") || IndexedKey(k, "_goalDetailsClaim") ||
        IndexedKey(k, "_perfectGoalDetailsClaim") || IndexedKey(k, "_playerTackelDetailsClaim") ||
        IndexedKey(k, "_zoneCompleteDetailsClaim")) {
      c.Int(k, 0, 2);
    } else if (IndexedKey(k, "_collectedRewardKeys") || IndexedKey(k, "_collectedRewardGift")) {
      c.Flag(k, 0);
    } else if (IndexedKey(k, "_gameOverRewardClaim")) {
      c.Text(k, {"Claimed", "UnClaimed"}, "UnClaimed");
    }
  }
  return c.repaired;
}

}  // namespace game
