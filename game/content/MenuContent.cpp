/*
 * Fills one MenuContent from four menu files, each passed to LoadFile with a lambda that reads it
 * into the shared result. The countries and wheel sectors are built aside and moved in once their
 * count passes; other values go straight in. After the files, built-in entries replace a list that
 * is still empty or of the wrong length, so a missing file and a rejected list end the same way
 * for the panels.
 */
#include "game/content/MenuContent.h"

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"

namespace game {

using engine::ContentFile;
using engine::JsonNode;

namespace {

// The file, the built-in coins in Load and the 36 degrees per sector all rest on this count.
constexpr int kWheelSectors = 10;

engine::Vec2 Pair(const JsonNode& node, const char* key, engine::Vec2 fallback) {
  // An absent key is silent, while a list of any length but two is reported; both give the
  // fallback.
  if (!node.Has(key)) return fallback;
  std::vector<float> v = node.FloatList(key);
  if (v.size() != 2) {
    node[key].Fail("two numbers");
    return fallback;
  }
  return {v[0], v[1]};
}

// Runs read on the file; a field error reports the file (a number out of range is kept clamped,
// a part that cannot be read at all keeps its built-in default).
template <class Read>
void LoadFile(const std::string& path, std::vector<std::string>& skipped, Read read) {
  auto file = ContentFile::Load(path);
  if (!file) {
    skipped.push_back(path);
    return;
  }
  // read runs first, so ok() also sees the errors it raises. What it already stored is not undone.
  if (!read(file->root()) || !file->ok()) {
    engine::Log::Error("Menu content skipped: " + file->name());
    skipped.push_back(file->name());
  }
}

std::vector<AchievementStep> Steps(const JsonNode& root, const char* track) {
  std::vector<AchievementStep> out;
  for (const JsonNode& s : root.Array(track).Items()) {
    AchievementStep step;
    // A target of 0 would be claimable at once, before anything was done.
    step.target = s.Int("target", 1, 1000000);
    step.rewardAmountGiving = s.Int("reward", 0, 1000000);
    out.push_back(step);
  }
  // An empty track is reported here and gets its built-in step at the end of Load.
  if (out.empty()) root[track].Fail("at least one step");
  return out;
}

}  // namespace

MenuContent MenuContent::Load(const std::string& dir, std::vector<std::string>& skipped) {
  MenuContent m;
  LoadFile(dir + "/countries.json", skipped, [&](const JsonNode& root) {
    std::vector<CountryDetails> list;
    for (const JsonNode& c : root.Array("countries").Items()) {
      CountryDetails d;
      d.flagName = c.String("name");
      // Index 1 is vertical; the fallback 0 means horizontal stripes.
      d.verticalStripes = c.OneOf("direction", {"horizontal", "vertical"}, 0) == 1;
      for (const JsonNode& s : c.Array("stripes").Items()) d.stripes.push_back(s.AsColor());
      if (d.stripes.empty()) c["stripes"].Fail("at least one colour");
      d.weights = c.FloatList("weights", {});
      // No weights at all is accepted; otherwise three stripes need three weights.
      if (!d.weights.empty() && d.weights.size() != d.stripes.size()) c["weights"].Fail("one weight per stripe");
      // The test is written as a negation so that NaN is refused along with zero and negatives.
      for (float w : d.weights)
        if (!(w > 0)) c["weights"].Fail("positive weights");
      for (const JsonNode& e : c.Array("emblems").Items()) {
        FlagEmblem em;
        // The index is cast straight to Shape, so the words must follow the enum's order.
        em.shape = static_cast<FlagEmblem::Shape>(e.OneOf("shape", {"rect", "circle", "ring", "star"}, 0));
        em.color = e.ColorAt("color");
        em.center = Pair(e, "center", em.center);
        em.size = Pair(e, "size", em.size);
        d.emblems.push_back(em);
      }
      list.push_back(std::move(d));
    }
    if (list.empty()) {
      root["countries"].Fail("at least one country");
      return false;
    }
    m.countries = std::move(list);
    return true;
  });
  LoadFile(dir + "/wheel.json", skipped, [&](const JsonNode& root) {
    std::vector<WheelSector> sectors;
    for (const JsonNode& s : root.Array("sectors").Items()) {
      WheelSector w;
      w.key = s.Bool("key", false);
      // A key sector pays no coins and its coins field is not read; a coin sector needs at least
      // 1.
      w.coins = w.key ? 0 : s.Int("coins", 1, 100000);
      w.color = s.ColorAt("color");
      sectors.push_back(w);
    }
    if (sectors.size() != kWheelSectors) {
      root["sectors"].Fail("exactly ten sectors, one per 36 degrees");
      // Leaving here also skips the costs and timings below, which then keep their built-in
      // values.
      return false;
    }
    m.wheelSectors = std::move(sectors);
    m.wheelTurnCost = root.Int("turnCost", 0, 1000000, m.wheelTurnCost);
    m.wheelCurrentCoinsAmount = root.Int("currentCoinsAmount", 0, 1000000, m.wheelCurrentCoinsAmount);
    m.wheelSpinSeconds = root.Float("spinSeconds", 0.5f, 30.0f, m.wheelSpinSeconds);
    m.wheelPrizeDelaySeconds = root.Float("prizeDelaySeconds", 0.0f, 30.0f, m.wheelPrizeDelaySeconds);
    m.wheelKeyFullCoins = root.Int("keyFullCoins", 0, 100000, m.wheelKeyFullCoins);
    m.keysForChestRoom = root.Int("keysForChestRoom", 1, 100, m.keysForChestRoom);
    return true;
  });
  LoadFile(dir + "/achievements.json", skipped, [&](const JsonNode& root) {
    m.goals = Steps(root, "goals");
    m.perfectGoals = Steps(root, "perfectGoals");
    m.tackles = Steps(root, "tackles");
    m.zones = Steps(root, "zones");
    m.returnReward = root.Int("returnReward", 0, 1000000);
    return true;
  });
  LoadFile(dir + "/shop.json", skipped, [&](const JsonNode& root) {
    m.shopPack1Coins = root.Int("pack1Coins", 1, 1000000);
    m.shopPack2Coins = root.Int("pack2Coins", 1, 1000000);
    m.shopPack2Videos = root.Int("pack2Videos", 1, 100);
    m.menuFlyingRewardCoins = root.Int("menuFlyingRewardCoins", 1, 1000000);
    m.footballMoreCoins = root.Int("footballMoreCoins", 1, 1000000);
    m.playerNameLimit = root.Int("playerNameLimit", 1, 64);
    return true;
  });
  // Built-in defaults so the panels never open empty.
  if (m.countries.empty()) m.countries.push_back({"Guest", false, {{1, 1, 1, 1}}, {}, {}});
  if (m.wheelSectors.size() != kWheelSectors) {
    // Coins of 0 mark a key, so indexes 0 and 6 are the key sectors of the built-in wheel.
    const int coins[kWheelSectors] = {0, 10, 30, 10, 50, 20, 0, 5, 50, 10};
    m.wheelSectors.clear();
    for (int i = 0; i < kWheelSectors; ++i) m.wheelSectors.push_back({coins[i], coins[i] == 0, {0.5f, 0.5f, 0.5f, 1}});
  }
  // A track is empty here when its file could not be loaded or its list had no steps; the others
  // keep theirs.
  for (auto* track : {&m.goals, &m.perfectGoals, &m.tackles, &m.zones})
    if (track->empty()) track->push_back({100, 5});
  return m;
}

}  // namespace game
