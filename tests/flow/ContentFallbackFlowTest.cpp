// A broken or missing tuning.json or ui.json still gives a game the bot can play through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

TEST(ContentFallbackFlow, TheBotPassesALevelWithBrokenTuningOrUi) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
  } cases[] = {
      {"a tuning field of the wrong type",
       [](const std::string& d) {
         std::string t = ReadText(d + "/tuning.json");
         // The 11 characters replaced are the quoted key itself. What follows it, a colon and the
         // old number, now belongs to "was", so the text is still valid JSON and only the type of
         // speed_mps is wrong.
         t.replace(t.find("\"speed_mps\""), 11, "\"speed_mps\": [1], \"was\"");
         testing_support::WriteFile(d + "/tuning.json", t);
       }},
      {"neither tuning.json nor ui.json",
       [](const std::string& d) {
         std::filesystem::remove(d + "/tuning.json");
         std::filesystem::remove(d + "/ui.json");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy. It is declared before the harness, so the directory outlives
    // the game that reads it.
    testing_support::TempDir content;
    const std::string dir = testing_support::CopyProjectContent(content);
    c.spoil(dir);
    testing_support::HarnessOptions o;
    o.contentDir = dir;
    o.autoplay = true;
    testing_support::GameHarness h(o);
    // At most 3600 frames, a minute of play at 60 a second.
    for (int i = 0; i < 60 * 60 && game::GameplayManager::levelsPassed < 1; ++i) h.StepFrames(1);
    EXPECT_GE(game::GameplayManager::levelsPassed, 1) << "the bot passed the first level";
  }
}

}  // namespace
