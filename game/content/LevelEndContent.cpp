/*
 * Reads the authored values of the panels after a level from one JSON file, all or nothing. Load
 * fills a fresh object section by section; a wrong field is recorded on the content file and
 * reading goes on, so one run can report several mistakes. Only when the file is still good at the
 * end does the fresh object replace this one, so a failed load leaves the present values as they
 * were.
 */
#include "game/content/LevelEndContent.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"

namespace game {

namespace {
constexpr int kMaxCoins = 100000;
constexpr int kMaxMultiplier = 100;
constexpr float kMaxBand = 2.5f;  // the bar spans -2.5 .. 2.5 fifths
constexpr float kMaxSeconds = 30.0f;
// Caps the key counts as well as the chests. A room needs at least twice keysPerRoom chests, so a
// keysPerRoom above 6 can't pass.
constexpr int kMaxChests = 12;
// The shortest decimal that reads back as this float, as it was written in the file.
std::string FloatText(float v) {
  char buf[32];
  // Nine significant digits are enough for any finite float to read back exactly, so the loop has
  // a matching text by then at the latest.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}
}  // namespace

bool LevelEndContent::Load(const std::string& path) {
  auto file = engine::ContentFile::Load(path);
  if (!file) {
    engine::Log::Error("Level-end content missing: " + path);
    return false;
  }
  engine::JsonNode root = file->root();
  LevelEndContent c;
  engine::JsonNode m = root.Object("multiplier");
  // The default bands have to go first, or the authored ones would be added after them.
  c.bands.clear();
  engine::JsonNode bands = m.Array("bands");
  std::vector<engine::JsonNode> items = bands.Items();
  double last = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    MultiplierBand b;
    b.value = items[i].Int("value", 1, kMaxMultiplier);
    // The last band is open-ended, so its upTo isn't read and stays 0. For the others, 0.4f widens
    // to about 0.400000006, while going through the text "0.4" gives the double nearest 0.4.
    if (i + 1 < items.size()) {
      // Kept as the authored decimal: the pointer's ratio is widened to double and compared with it.
      b.upTo = std::stod(FloatText(items[i].Float("upTo", 0.0f, kMaxBand)));
      // Bounds must rise strictly: 0.4 then 1.2 passes, 0.4 then 0.4 fails. The first band has
      // none before it, so 0 is allowed there.
      if (b.upTo <= last && i > 0) items[i]["upTo"].Fail("a bound above the band before it");
      last = b.upTo;
    }
    c.bands.push_back(b);
  }
  if (c.bands.empty()) bands.Fail("at least one band");
  c.labelPrefix = m.String("labelPrefix");
  c.sweepSeconds = m.Float("sweep_s", 0.05f, kMaxSeconds);

  engine::JsonNode lp = root.Object("levelPassed");
  c.levelPassedCoins = lp.Int("coins", 0, kMaxCoins);
  c.progressPerLevel = lp.Float("progressPerLevel", 0.01f, 1.0f);
  c.freeFillLevels = lp.IntList("freeFillLevels");
  c.rateUsEvery = lp.Int("rateUsEvery", 1, 1000);

  engine::JsonNode rp = root.Object("rewardProgress");
  c.rewardProgressPerLevel = rp.Float("progressPerLevel", 0.01f, 1.0f);
  c.rewardProgressChestKeys = rp.Int("chestRoomKeys", 1, kMaxChests);
  c.rewardProgressRateUsEvery = rp.Int("rateUsEvery", 1, 1000);

  c.comboCoins = root.Object("comboReward").Int("coins", 0, kMaxCoins);

  engine::JsonNode room = root.Object("chestRoom");
  c.keysPerRoom = room.Int("keysPerRoom", 1, kMaxChests);
  // Compared with keysPerRoom only while no field has failed, so an earlier mistake doesn't bring
  // a second, misleading report. With 3 keys, 6 chests pass and 5 fail.
  c.chests = room.Int("chests", 1, kMaxChests);
  // Two series of keys (the second bought with a video) must find closed chests.
  if (file->ok() && c.chests < 2 * c.keysPerRoom) room["chests"].Fail("at least twice keysPerRoom chests");
  c.chestCoinSteps = room.IntList("coinSteps");
  if (c.chestCoinSteps.empty()) room["coinSteps"].Fail("at least one coin amount");
  for (int v : c.chestCoinSteps)
    if (v < 1 || v > kMaxCoins) {
      // This text spells out kMaxCoins and has to change with it. The loop stops here so that the
      // list is reported once.
      room["coinSteps"].Fail("coin amounts of 1 to 100000");
      break;
    }
  c.chestContinueDelay = room.Float("continueDelay_s", 0.0f, kMaxSeconds);
  c.bestRewardLabel = room.String("bestRewardLabel");

  c.giftNoThanksDelay = root.Object("gift").Float("noThanksDelay_s", 0.0f, kMaxSeconds);
  engine::JsonNode shortage = root.Object("shortage");
  c.shortageCoins = shortage.Int("coins", 0, kMaxCoins);
  c.shortageCloseDelay = shortage.Float("closeDelay_s", 0.0f, kMaxSeconds);

  if (!file->ok()) {
    engine::Log::Error("Level-end content skipped: " + file->name());
    return false;
  }
  *this = std::move(c);
  return true;
}

}  // namespace game
