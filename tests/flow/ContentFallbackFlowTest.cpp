// A broken or missing content file, or a count far out of its range, still gives a game the bot
// plays through: past the first level, so through the panels between levels too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/level/GameplayManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace {

// Binary mode keeps the bytes as they are on disk, so a file read here and written back differs
// only where the test changed it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetRewardProgressWayOut(const std::string& d, const std::string& wayOut) {
  std::string t = ReadText(d + "/ui.json");
  const std::string field = "\"field\": \"_rewardProgressPopUp\"";
  std::size_t at = t.find(field);
  ASSERT_NE(at, std::string::npos);
  std::size_t way = t.find("\"wayOut\": \"self\"", at);
  ASSERT_NE(way, std::string::npos);
  t.replace(way, 17, "\"wayOut\": \"" + wayOut + "\", \"close\": {\"text\": \"Close\"}");
  testing_support::WriteFile(d + "/ui.json", t);
}

TEST(ContentFallbackFlow, TheBotPlaysOnWithBrokenContent) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
    const char* errorNames = nullptr;  // a part of the one error line it must give
  } cases[] = {
      {"a tuning field of the wrong type",
       [](const std::string& d) {
         std::string t = ReadText(d + "/tuning.json");
         t.replace(t.find("\"speed_mps\""), 11, "\"speed_mps\": [1], \"was\"");
         testing_support::WriteFile(d + "/tuning.json", t);
       }},
      {"neither tuning.json nor ui.json",
       [](const std::string& d) {
         std::filesystem::remove(d + "/tuning.json");
         std::filesystem::remove(d + "/ui.json");
       }},
      // Its close must lead on to the next panel or level, not stop the panel's flow.
      {"the reward progress left by a close button", [](const std::string& d) { SetRewardProgressWayOut(d, "close"); }},
      {"a zone of a billion levels",
       [](const std::string& d) {
         std::string t = ReadText(d + "/levels.json");
         std::size_t at = t.find("\"levelZonesNumber\"");
         ASSERT_NE(at, std::string::npos);
         std::size_t first = t.find_first_of("0123456789", at);
         std::size_t end = t.find_first_not_of("0123456789", first);
         t.replace(first, end - first, "1000000000");
         testing_support::WriteFile(d + "/levels.json", t);
       },
       "levelZonesNumber"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir content;
    const std::string dir = testing_support::CopyProjectContent(content);
    c.spoil(dir);
    testing_support::HarnessOptions o;
    o.contentDir = dir;
    o.autoplay = true;
    testing_support::GameHarness h(o);
    for (int i = 0; i < 5 * 60 * 60 && game::GameplayManager::levelsPassed < 3; ++i) h.StepFrames(1);
    EXPECT_GE(game::GameplayManager::levelsPassed, 3) << "the bot played on through the panels between levels";
    if (c.errorNames) {
      int lines = 0;
      for (const auto& l : h.log().lines())
        lines += l.level == engine::LogLevel::Error && l.text.find(c.errorNames) != std::string::npos;
      EXPECT_EQ(lines, 1) << "one error line names the field";
    }
  }
}

}  // namespace
