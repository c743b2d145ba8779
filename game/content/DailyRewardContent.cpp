/*
 * Builds the reward calendar either wholly from the file or wholly from the built-in week. Load
 * reads the fields first, adds checks that the ranges cannot express, and on a single failure
 * discards the partly read calendar in favour of Defaults().
 */
#include "game/content/DailyRewardContent.h"

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"

namespace game {

namespace {
// Defaults() leaves totalRewardDays at its initializer, 7, so the two must change together.
constexpr int kDefaultDays = 7;
constexpr int kDefaultCoinsPerDay = 100;
constexpr int kMaxDays = 31;
constexpr int kMaxCoins = 1000000;
}  // namespace

DailyRewardContent DailyRewardContent::Defaults() {
  DailyRewardContent c;
  // Coins grow by the day: day 1 pays 100, day 3 pays 300, and day 7 pays 700 with the football
  // picture and flag.
  for (int d = 1; d <= kDefaultDays; ++d)
    c.days.push_back({"Day " + std::to_string(d), d == kDefaultDays ? "football" : "coin", d * kDefaultCoinsPerDay,
                      d == kDefaultDays});
  return c;
}

DailyRewardContent DailyRewardContent::Load(const std::string& path, std::vector<std::string>* skippedFiles) {
  auto file = engine::ContentFile::Load(path);
  if (!file) {
    if (skippedFiles) skippedFiles->push_back(path);
    return Defaults();
  }
  engine::JsonNode root = file->root();
  DailyRewardContent c;
  c.totalRewardDays = root.Int("totalRewardDays", 1, kMaxDays, kDefaultDays);
  c.rewardResetTime = root.Float("rewardResetTime", 0.01f, 24.0f * 365, 24.0f);
  c.listStep = root.Float("listStep", 1.0f, 2000.0f, 255.0f);
  for (const engine::JsonNode& d : root.Array("days").Items()) {
    DailyRewardDay day;
    day.name = d.String("name");
    day.image = d.String("image", "coin");
    day.coins = d.Int("coins", 0, kMaxCoins);
    day.specialFootball = d.Bool("specialFootball", false);
    // Every day pays: a day of no coins must at least give a football.
    if (day.coins == 0 && !day.specialFootball) d["coins"].Fail("a positive number of coins");
    c.days.push_back(std::move(day));
  }
  // Spare days are accepted: with totalRewardDays at 7, six entries fail and eight pass.
  if (static_cast<int>(c.days.size()) < c.totalRewardDays)
    root["days"].Fail("at least totalRewardDays (" + std::to_string(c.totalRewardDays) + ") days");
  c.attention = LoopAnimationSettings::Read(root["attention"]);
  if (!file->ok()) {
    engine::Log::Error("Daily reward content skipped: " + file->name());
    if (skippedFiles) skippedFiles->push_back(file->name());
    return Defaults();
  }
  return c;
}

}  // namespace game
