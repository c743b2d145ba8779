// content/ads.json: the project's file loads clean, and a bad field is named with its file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/content/AdsContent.h"
#include "game/content/GameContent.h"
#include "tests/support/TempDir.h"

namespace {

// Loads the project's own ads.json and then a copy with one number turned into text, and checks
// the return value, the target object and the captured log lines.
TEST(AdsContent, TheProjectsFileLoadsWithEveryPart) {
  engine::Log::SetEcho(false);
  engine::Log::Capture log;
  game::AdsContent ads;
  ASSERT_TRUE(game::AdsContent::Load(game::GameContent::ResolveDir("") + "/ads.json", ads));
  EXPECT_FALSE(ads.adsSettings.deviceSettings.androidSettings.empty());
  EXPECT_FALSE(ads.adsSettings.lowEndDevices.Devices.empty());
  EXPECT_GT(ads.remoteConfig.maxBytes, 0u);
  // A single captured line, even a warning, fails the test.
  EXPECT_TRUE(log.lines().empty());
}

TEST(AdsContent, ABadFieldIsNamedAndTheDefaultsStay) {
  engine::Log::SetEcho(false);
  testing_support::TempDir dir;
  std::ifstream in(game::GameContent::ResolveDir("") + "/ads.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string field = "\"threshold_SystemMemory\": 2048";
  // Makes sure the text to damage is there; if the project's value changes, the test stops here
  // instead of passing npos to replace, which would throw.
  ASSERT_NE(text.find(field), std::string::npos);
  text.replace(text.find(field), field.size(), "\"threshold_SystemMemory\": \"lots\"");
  const std::string path = dir / "ads.json";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Load opens it.
  std::ofstream(path) << text;
  engine::Log::Capture log;
  game::AdsContent ads;
  // A marker to show that a failed load leaves the target as it was, not half filled.
  ads.bannerNetwork = "unchanged";
  EXPECT_FALSE(game::AdsContent::Load(path, ads));
  EXPECT_EQ(ads.bannerNetwork, "unchanged");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find(path), std::string::npos);
  EXPECT_NE(log.lines()[0].text.find("$.adsSettings.deviceSettings.androidSettings[0].deviceHardware.threshold_SystemMemory"),
            std::string::npos)
      << log.lines()[0].text;
}

}  // namespace
