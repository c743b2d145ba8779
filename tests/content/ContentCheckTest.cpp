#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>

#include "engine/json/ContentFile.h"
#include "engine/json/ListContentFiles.h"
#include "game/content/GameContent.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TempDir.h"

using game::GameContent;

namespace {
class Content : public testing_support::StoreFixture {};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string ReplaceOnce(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

// Every file the game ships must load cleanly.
TEST_F(Content, EveryShippedFileLoadsWithoutErrors) {
  std::string dir = GameContent::ResolveDir("");
  for (const std::string& path : engine::ListContentFiles(dir, ".json")) {
    auto f = engine::ContentFile::Load(path);
    EXPECT_TRUE(f.has_value()) << path;
  }
  GameContent c = GameContent::Load(dir);
  EXPECT_TRUE(c.skippedFiles.empty()) << c.skippedFiles.front();
  EXPECT_GE(c.levels.size(), 3u);  // the level list wraps round to index 2
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(Content, ZoneFlagsAgreeWithTheZoneTable) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_FALSE(c.levelZonesNumber.empty());
  EXPECT_EQ(std::accumulate(c.levelZonesNumber.begin(), c.levelZonesNumber.end(), 0),
            static_cast<int>(c.levels.size()));
  std::size_t index = 0;
  for (int count : c.levelZonesNumber) {
    for (int i = 0; i < count; ++i, ++index) {
      ASSERT_LT(index, c.levels.size());
      EXPECT_EQ(c.levels[index].zone, i == count - 1) << c.levels[index].file;
    }
  }
}

TEST_F(Content, LevelsAreMarkedWhereTheirFlagsNeedIt) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  for (const auto& l : c.levels) {
    if (l.key) {
      EXPECT_TRUE(l.keyMarker.has_value()) << l.file;
    }
    if (l.gift) {
      EXPECT_TRUE(l.giftMarker.has_value()) << l.file;
    }
    if (l.coins) {
      EXPECT_TRUE(l.coinMarkers && !l.coinMarkers->empty()) << l.file;
    }
    std::size_t needed = (l.bigEnemy ? 1 : 0) + (l.specialEnemy ? 1 : 0) + (l.smallEnemies ? 1 : 0);
    if (needed) {
      EXPECT_TRUE(l.enemyMarkers && l.enemyMarkers->size() >= needed) << l.file;
    }
  }
}

TEST_F(Content, ABrokenFileIsNamedAndSkippedAndTheRestLoads) {
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  testing_support::WriteFile(dir + "/levels/001_coin_trail.json", "{ \"levelName\": \"Coin Trail\", ");
  testing_support::WriteFile(dir + "/levels/003_keepers_day.json",
                             R"({"levelName": 5, "lighting": "Day", "flags": {}, "ground": [], "goal": {}, "markers": {}})");
  GameContent c = GameContent::Load(dir);
  GameContent full = GameContent::Load(GameContent::ResolveDir(""));
  EXPECT_EQ(c.levels.size(), full.levels.size() - 2);
  EXPECT_EQ(c.skippedFiles.size(), 2u);
  EXPECT_TRUE(log.ContainsPart("001_coin_trail.json: parse error"));
  EXPECT_TRUE(log.ContainsPart("003_keepers_day.json: $.levelName: expected string, found 5"));
}

TEST_F(Content, APanelWithoutAWayOutIsNamed) {
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  std::string ui = testing_support::ReadFile(dir + "/ui.json");
  // The shop loses its close and says nothing else about how to leave it.
  std::size_t shop = ui.find("\"_shopPopUp\"");
  std::size_t close = ui.find("\"close\"", shop);
  ASSERT_NE(close, std::string::npos);
  std::size_t end = ui.find('}', close);
  ui.erase(close, end + 1 - close);
  ui.erase(ui.rfind(',', close), 1);
  testing_support::WriteFile(dir + "/ui.json", ui);
  GameContent c = GameContent::Load(dir);
  EXPECT_TRUE(log.ContainsPart("ui.json: $.panels[5].close: expected a close button (a panel needs a way out)"));
}

TEST_F(Content, DailyRewardDaysEachPay) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_GE(static_cast<int>(c.dailyReward.days.size()), c.dailyReward.totalRewardDays);
  for (const game::DailyRewardDay& d : c.dailyReward.days) EXPECT_TRUE(d.coins > 0 || d.specialFootball) << d.name;
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  testing_support::WriteFile(dir + "/dailyreward.json", R"({"totalRewardDays": 2, "days": [{"name": "Day 1", "coins": 0}]})");
  GameContent bad = GameContent::Load(dir);
  EXPECT_TRUE(log.ContainsPart("dailyreward.json: $.days[0].coins: expected a positive number of coins"));
  EXPECT_TRUE(log.ContainsPart("dailyreward.json: $.days: expected at least totalRewardDays (2) days"));
  EXPECT_EQ(bad.dailyReward.days.size(), 7u);  // the built-in calendar instead
}

TEST_F(Content, AMissingFolderLoadsNothingAndSaysSo) {
  GameContent c = GameContent::Load("/nonexistent/kickabout-content");
  EXPECT_TRUE(c.levels.empty());
  EXPECT_TRUE(log.ContainsPart("Content folder not found: /nonexistent/kickabout-content"));
}

// One bad field costs that field only: it keeps its built-in default, the rest of the file loads,
// and the built-in defaults alone (layer table and every panel included) still make a game.
TEST_F(Content, ABadFieldFallsBackAloneAndMissingFilesLeaveCompleteDefaults) {
  const game::Tuning builtIn;
  const GameContent shipped = GameContent::Load(GameContent::ResolveDir(""));
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
    const char* line;  // a part of the one error line
  } cases[] = {
      {"tuning field of the wrong type",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/tuning.json", ReplaceOnce(ReadText(d + "/tuning.json"), "\"radius_m\"", "\"radius_m\": \"big\", \"x\""));
       },
       "tuning.json: $.ball.radius_m: expected number"},
      {"tuning without its layer table",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/tuning.json", ReplaceOnce(ReadText(d + "/tuning.json"), "\"layers\"", "\"unused\""));
       },
       "tuning.json: $.layers: expected object, found nothing"},
      {"ui panel with a colour of the wrong kind",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/ui.json", ReplaceOnce(ReadText(d + "/ui.json"), "\"color\": \"", "\"color\": 7, \"x\": \""));
       },
       "ui.json: $.panels[0].color: expected colour"},
      {"ui with a negative reference resolution",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/ui.json", ReplaceOnce(ReadText(d + "/ui.json"), "1080", "-1080"));
       },
       "ui.json: $.referenceResolution: expected a width and height"},
      {"no tuning.json and no ui.json",
       [](const std::string& d) {
         std::filesystem::remove(d + "/tuning.json");
         std::filesystem::remove(d + "/ui.json");
       },
       "tuning.json: cannot open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    c.spoil(dir);
    log.Clear();
    GameContent g = GameContent::Load(dir);
    EXPECT_TRUE(log.ContainsPart(c.line));
    EXPECT_EQ(g.levels.size(), shipped.levels.size());
    EXPECT_EQ(g.tuning.layers, shipped.tuning.layers) << "the built-in layer table matches the shipped one";
    EXPECT_EQ(g.ui.panels.size(), shipped.ui.panels.size()) << "every panel is built";
    EXPECT_EQ(g.ui.referenceResolution.x, shipped.ui.referenceResolution.x);
    EXPECT_FLOAT_EQ(g.tuning.ball.radius, std::string(c.name).starts_with("tuning field") ? builtIn.ball.radius : shipped.tuning.ball.radius);
  }
}

// Coordinates no pitch has (1.8e19, -1e9) are named with file and path, and the level is skipped.
TEST_F(Content, ALevelPlacedOutsideTheWorldIsNamedAndSkipped) {
  struct Case {
    const char* from;
    const char* to;
    const char* path;
  } cases[] = {
      {"\"ball\": [0, 0.3, -30]", "\"ball\": [1.8e19, 0.3, -30]", "$.markers.ball"},
      {"\"ball\": [0, 0.3, -30]", "\"ball\": [0, -1e9, -30]", "$.markers.ball"},
      {"\"position\": [0, 0, -16]", "\"position\": [-3e7, 0, -16]", "$.ground[0].position"},
  };
  const std::string file = "/levels/001_coin_trail.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    testing_support::WriteFile(dir + file, ReplaceOnce(ReadText(dir + file), c.from, c.to));
    log.Clear();
    GameContent g = GameContent::Load(dir);
    EXPECT_TRUE(log.ContainsPart("001_coin_trail.json: " + std::string(c.path) + ": expected [x, y, z] with each within"));
    EXPECT_EQ(g.skippedFiles.size(), 1u);
  }
}
