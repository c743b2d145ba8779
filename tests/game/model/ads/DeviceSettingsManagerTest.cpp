// Device-based ad settings: every threshold from both sides, which entries judge a device, the
// order in which the sets apply, the JSON form both ways, and random damage to that form.
#include <random>
#include <string>
#include <vector>

#include "engine/json/ContentFile.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/content/GameContent.h"
#include "tests/game/model/ads/AdFixture.h"

using game::AdConstants;
using game::AdsControl;
using game::AdsSettingsJson;
using game::AndroidOS;
using game::DeviceSettingsManager;

namespace {

// Sets that differ in every switch, so the outcome says which one applied.
AdsControl All() { return AdsControl{}; }  // everything on, no delay
AdsControl LowEnd() {
  AdsControl c;
  c.AdDelay = 30;
  c.native = c.staticAd = c.adaptiveBanner = c.AppOpenAdStandard = false;
  return c;
}
AdsControl Limited() {
  AdsControl c = LowEnd();
  c.AdDelay = 60;
  c.interstitialAd = c.banner = false;
  return c;
}

game::AndroidDevice Entry(AndroidOS os, int memory, int graphics, int battery) {
  game::AndroidDevice d;
  d.os = os;
  d.deviceHardware.threshold_SystemMemory = memory;
  d.deviceHardware.onLowMemorySettings = {true, false};
  d.deviceHardware.threshold_GraphicsMemory = graphics;
  d.deviceHardware.onlowGraphicsMemorySettings = {true, false};
  d.deviceHardware.threshold_BatteryLevel = battery;
  d.deviceHardware.onLowBatterySettings = {false, true};
  return d;
}

class DeviceSettings : public ads_test::AdFixture {
 protected:
  DeviceSettings() {
    manager = engine::GameObject::Create("AdsManager")->AddComponent<DeviceSettingsManager>();
    auto& s = manager->_adsSettingsTemplate.deviceSettings;
    // The Android 9 entry is stricter than the any-OS one, so a device it lets through shows
    // whether the second pass ran.
    s.androidSettings = {Entry(AndroidOS::Any, 2048, 512, 20), Entry(AndroidOS::Android_9_0, 1024, 256, 10)};
    s.allDevicesSettings = All();
    s.lowEndDeviceSettings = LowEnd();
    s.limitadsettings = Limited();
  }

  void Device(int memory, int graphics, float battery, const std::string& os = "Linux 6.1 x86_64") {
    engine::DeviceOverrides o = engine::Device::Overrides();
    o.memoryMB = memory;
    o.graphicsMemoryMB = graphics;
    o.battery = battery;
    o.os = os;
    engine::Device::SetOverrides(o);
  }

  DeviceSettingsManager* manager = nullptr;
};

enum class Outcome { All, LowEnd, Limited, LowEndAndLimited };

// The switches a device ends with: its own sets, then the all-devices set over the formats that
// set names (not the adaptive banner, not the standard app-open ad) unless it is both low-end and
// limited.
AdsControl Expected(bool lowEnd, bool limited) {
  if (lowEnd && limited) return Limited();
  AdsControl c = All();
  if (lowEnd || limited) {
    const AdsControl own = limited ? Limited() : LowEnd();
    c.adaptiveBanner = own.adaptiveBanner;
    c.AppOpenAdStandard = own.AppOpenAdStandard;
  }
  return c;
}

struct DeviceCase {
  const char* name;
  int memory, graphics;
  float battery;
  const char* os;
  Outcome outcome;
};

TEST_F(DeviceSettings, EachThresholdFromBothSidesAndWhichEntriesJudge) {
  const char* desktop = "Linux 6.1 x86_64";
  const char* android9 = "Android OS 9.0 / API-28";
  const DeviceCase cases[] = {
      {"roomy desktop", 16000, 4096, -1.0f, desktop, Outcome::All},
      {"memory at the threshold", 2048, 4096, -1.0f, desktop, Outcome::LowEnd},
      {"memory one above", 2049, 4096, -1.0f, desktop, Outcome::All},
      {"graphics at the threshold", 16000, 512, -1.0f, desktop, Outcome::LowEnd},
      {"graphics one above", 16000, 513, -1.0f, desktop, Outcome::All},
      {"battery at 20 %", 16000, 4096, 0.20f, desktop, Outcome::Limited},
      {"battery at 15 %", 16000, 4096, 0.15f, desktop, Outcome::Limited},
      {"battery at 25 %", 16000, 4096, 0.25f, desktop, Outcome::All},
      {"battery unknown", 16000, 4096, -1.0f, desktop, Outcome::All},
      {"low memory and low battery", 1500, 4096, 0.10f, desktop, Outcome::LowEndAndLimited},
      // A hit of the device's own entry settles it: the looser any-OS battery is not asked.
      {"android 9 under its own memory threshold", 1000, 4096, 0.15f, android9, Outcome::LowEnd},
      {"android 9 under its own battery threshold", 16000, 4096, 0.10f, android9, Outcome::Limited},
      // No hit of its own: every entry gets a say, the any-OS one included.
      {"android 9 passes its own entry, not the any-OS one", 1500, 4096, -1.0f, android9, Outcome::LowEnd},
      {"android 9 battery between the two thresholds", 16000, 4096, 0.15f, android9, Outcome::Limited},
      {"android 9 above every threshold", 4096, 1024, 0.5f, android9, Outcome::All},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdConstants::Reset();
    Device(c.memory, c.graphics, c.battery, c.os);
    manager->deviceSettingsJson.clear();
    manager->ApplyDeviceSettings();
    const bool lowEnd = c.outcome == Outcome::LowEnd || c.outcome == Outcome::LowEndAndLimited;
    const bool limited = c.outcome == Outcome::Limited || c.outcome == Outcome::LowEndAndLimited;
    EXPECT_EQ(AdConstants::isLowEndDevice, lowEnd);
    EXPECT_EQ(AdConstants::limitAds, limited);
    const AdsControl expected = Expected(lowEnd, limited);
    EXPECT_EQ(AdConstants::showNativeBannerAd, expected.native);
    EXPECT_EQ(AdConstants::showInterstitialAd, expected.interstitialAd);
    EXPECT_EQ(AdConstants::showBannerAd, expected.banner);
    EXPECT_EQ(AdConstants::showStaticAd, expected.staticAd);
    EXPECT_EQ(AdConstants::showAdaptiveBannerAd, expected.adaptiveBanner);
    EXPECT_EQ(AdConstants::showAppOpenStandard, expected.AppOpenAdStandard);
    EXPECT_EQ(AdConstants::adDelay, expected.AdDelay);
    EXPECT_EQ(manager->ShowInterstitial, expected.interstitialAd);
    EXPECT_EQ(manager->lowEndDeviceSettings, lowEnd);
  }
}

TEST_F(DeviceSettings, ALowEndPhoneEndsWithTheAllDevicesFormatsAndLogsTheSummary) {
  Device(1536, 4096, -1.0f, "Android OS 5.1");
  manager->ApplyDeviceSettings();
  EXPECT_TRUE(AdConstants::isLowEndDevice);
  EXPECT_TRUE(AdConstants::showNativeBannerAd) << "the all-devices set comes last for a device only low-end";
  EXPECT_FALSE(AdConstants::showAdaptiveBannerAd) << "the all-devices set leaves the adaptive banner";
  EXPECT_EQ(AdConstants::adDelay, 0);
  EXPECT_TRUE(log.Contains("========== Any Has low Ram than threshold ============="));
  EXPECT_TRUE(log.Contains("========== Applying Low End Settings ============="));
  EXPECT_TRUE(log.Contains("applied all settings"));
  EXPECT_TRUE(log.Contains("Is Low End: True"));
  EXPECT_TRUE(log.Contains("show Native Banner Ad: True"));
  EXPECT_TRUE(log.Contains("<================ End ================>"));
}

TEST_F(DeviceSettings, ALowEndAndLimitedPhoneKeepsTheLimitedSet) {
  Device(1536, 4096, 0.05f, "Android OS 5.1");
  manager->ApplyDeviceSettings();
  EXPECT_FALSE(AdConstants::showInterstitialAd);
  EXPECT_EQ(AdConstants::adDelay, 60);
  EXPECT_FALSE(log.Contains("applying all settings"));
}

// The authored settings on an Android 12 phone at 18 %: its own entry (15 %) lets it through,
// the any-OS entry (20 %) limits it.
TEST_F(DeviceSettings, TheAuthoredSettingsLimitAnAndroid12PhoneAt18Percent) {
  PopUps();  // loads the project's content
  manager->_adsSettingsTemplate = content.ads.adsSettings;
  Device(16000, 8192, 0.18f, "Android OS 12");
  manager->ApplyDeviceSettings();
  EXPECT_TRUE(AdConstants::limitAds);
  EXPECT_FALSE(AdConstants::isLowEndDevice);
  EXPECT_TRUE(log.Contains("========== Android OS 12 Detected ============="));
  EXPECT_TRUE(log.Contains("========== Any Has low Battery than threshold ============="));
  EXPECT_TRUE(log.Contains("Is Limit Ads: True"));
}

TEST_F(DeviceSettings, AnUnreadableJsonLeavesTheSwitchesAlone) {
  Device(1000, 100, 0.01f);
  manager->deviceSettingsJson = R"({"androidSettings": [{"os": "Android_99"}]})";
  manager->ApplyDeviceSettings();
  EXPECT_FALSE(AdConstants::isLowEndDevice);
  EXPECT_TRUE(AdConstants::showNativeBannerAd);
  EXPECT_TRUE(log.ContainsPart("$.androidSettings[0].os"));
}

TEST_F(DeviceSettings, TheJsonFormReadsBackToTheSameSettings) {
  PopUps();  // loads the project's content
  const game::DeviceSettings& authored = content.ads.adsSettings.deviceSettings;
  ASSERT_FALSE(authored.androidSettings.empty());
  const std::string json = AdsSettingsJson::ToJson(authored);
  auto parsed = AdsSettingsJson::ParseDeviceSettings("round trip", json);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(AdsSettingsJson::ToJson(AdsSettingsJson::FromJson(*parsed)), json);
  // Each entry's own battery threshold is the one that counts.
  auto withBattery = AdsSettingsJson::ParseDeviceSettings(
      "entry battery", R"({"androidSettings": [{"os": "Any", "deviceHardware": {"threshold_BatteryLevel": 5},
                                               "threshold_BatteryLevel": 40}]})");
  ASSERT_TRUE(withBattery);
  EXPECT_EQ(AdsSettingsJson::FromJson(*withBattery).androidSettings[0].deviceHardware.threshold_BatteryLevel, 40);
  auto lowEnd = engine::ContentFile::FromText("low end", AdsSettingsJson::ToJson(content.ads.adsSettings.lowEndDevices));
  ASSERT_TRUE(lowEnd);
  auto devices = AdsSettingsJson::ReadLowEndDevices(lowEnd->root());
  ASSERT_TRUE(devices);
  EXPECT_EQ(devices->Devices, content.ads.adsSettings.lowEndDevices.Devices);
}

// Replaces one value somewhere in the JSON form with a value of another kind or out of range;
// every such damage must be refused with a line that names the damaged field.
TEST_F(DeviceSettings, RandomDamageToTheJsonFormIsAlwaysNamed) {
  PopUps();
  const std::string json = AdsSettingsJson::ToJson(content.ads.adsSettings.deviceSettings);
  // Every "key": value position in the text.
  std::vector<std::pair<std::string, std::size_t>> fields;  // key, start of its value
  for (std::size_t at = json.find('"'); at != std::string::npos; at = json.find('"', at + 1)) {
    std::size_t close = json.find('"', at + 1);
    if (close == std::string::npos || close + 1 >= json.size() || json[close + 1] != ':') continue;
    fields.push_back({json.substr(at + 1, close - at - 1), close + 2});
    at = close;
  }
  ASSERT_GT(fields.size(), 50u);
  const std::vector<std::string> replacements = {"\"text\"", "-1", "1e12", "3.5", "null", "[]", "{}", "\"Android_99\"",
                                                 "12345678901", "true"};
  std::mt19937 rng(20261225);
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    const auto& [key, start] = fields[rng() % fields.size()];
    const std::string& replacement = replacements[rng() % replacements.size()];
    // The old value ends at the next ',' or '}' or ']' on its level.
    std::size_t end = start;
    int depth = 0;
    for (; end < json.size(); ++end) {
      char ch = json[end];
      if (ch == '"') {
        end = json.find('"', end + 1);
        continue;
      }
      if (ch == '{' || ch == '[') ++depth;
      if ((ch == '}' || ch == ']') && depth-- == 0) break;
      if (ch == ',' && depth == 0) break;
    }
    const std::string old = json.substr(start, end - start);
    std::string damaged = json.substr(0, start) + replacement + json.substr(end);
    engine::Log::Capture lines;
    auto parsed = AdsSettingsJson::ParseDeviceSettings("fuzz", damaged);
    if (parsed) {
      // Only a value of the same kind passes: a flag for a flag, an empty object or list (all
      // defaults) for an object or a list.
      const bool sameKind = (replacement == "true" && (old == "true" || old == "false")) ||
                            (replacement == "{}" && old.front() == '{') || (replacement == "[]" && old.front() == '[');
      EXPECT_TRUE(sameKind) << key << ": " << old << " -> " << replacement;
      EXPECT_TRUE(lines.lines().empty());
      continue;
    }
    ++refused;
    bool named = false;
    for (const auto& l : lines.lines()) named |= l.text.find(key) != std::string::npos;
    EXPECT_TRUE(named) << key << ": " << old << " -> " << replacement << "\n"
                       << (lines.texts().empty() ? "(no line)" : lines.texts().front());
  }
  EXPECT_GT(refused, 200);
}

}  // namespace
