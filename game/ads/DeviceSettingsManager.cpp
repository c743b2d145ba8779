/*
 * Chooses the ad switches for this device and publishes them in the static AdConstants, which the
 * ad layer reads. ApplyDeviceSettings builds a working copy by way of JSON, and CheckDevice then
 * runs the entries through TestEntry. Each threshold hit goes to SetAdsControl, which raises the
 * device flags and copies a whole control block, so later hits overwrite earlier ones.
 * ApplyAllAdsSettings may then overwrite most of that, and the mirrors are filled last from the
 * final values.
 */
#include "game/ads/DeviceSettingsManager.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/ads/AdConstants.h"

namespace game {

namespace {
using engine::Log;

const char* Bool(bool b) { return b ? "True" : "False"; }

// Replaces the switches and the delay outright instead of merging them, so the block copied last
// decides.
void CopyAll(const AdsControl& c) {
  AdConstants::showBannerAd = c.banner;
  AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showAppOpenMax = c.AppOpenAdMax;
  AdConstants::showAppOpenStandard = c.AppOpenAdStandard;
  AdConstants::adDelay = c.AdDelay;
}
}  // namespace

void DeviceSettingsManager::Awake() {
  if (!Instance) Instance = this;
}

// These strings are searched for inside the operating system text the device reports, so their
// wording must match it. Any yields an empty string, which CheckDevice has to filter out because
// an empty string is found in every text.
std::string DeviceSettingsManager::GetAndroidOSName(AndroidOS os) {
  switch (os) {
    case AndroidOS::Android_5_0: return "Android OS 5.0";
    case AndroidOS::Android_5_1: return "Android OS 5.1";
    case AndroidOS::Android_6_0: return "Android OS 6.0";
    case AndroidOS::Android_7_0: return "Android OS 7.0";
    case AndroidOS::Android_7_1: return "Android OS 7.1";
    case AndroidOS::Android_8_0: return "Android OS 8.0";
    case AndroidOS::Android_8_1: return "Android OS 8.1";
    case AndroidOS::Android_9_0: return "Android OS 9.0";
    case AndroidOS::Android_10: return "Android OS 10";
    case AndroidOS::Android_11: return "Android OS 11";
    case AndroidOS::Android_12: return "Android OS 12";
    default: return {};
  }
}

void DeviceSettingsManager::ApplyDeviceSettings() {
  _adsSettings = _adsSettingsTemplate;
  // Authored settings take the same route through the validating reader as a fetched text. The
  // generated text is kept, so a later call reads it again and not the template.
  if (deviceSettingsJson.empty()) deviceSettingsJson = AdsSettingsJson::ToJson(_adsSettings->deviceSettings);
  auto parsed = AdsSettingsJson::ParseDeviceSettings("Device_Settings", deviceSettingsJson);
  if (!parsed) return;  // the error lines name the field; the switches stay as they were
  _adsSettings->deviceSettings = AdsSettingsJson::FromJson(*parsed);
  CheckDevice();
}

void DeviceSettingsManager::CheckDevice() {
  DeviceSettings& s = _adsSettings->deviceSettings;
  s.platform = DeviceType::Android;
  const std::string deviceOs = engine::Device::OperatingSystem();
  bool hit = false;
  for (const AndroidDevice& entry : s.androidSettings) {
    const std::string osText = GetAndroidOSName(entry.os);
    if (osText.empty() || deviceOs.find(osText) == std::string::npos) continue;
    Log::Info("========== " + osText + " Detected =============");
    currentAndroidDevice = entry;
    // TestEntry stands on the right of |=, so it runs for every matching entry even after a hit;
    // its effects on AdConstants are needed, not just its result.
    hit |= TestEntry(entry, osText);
  }
  // No entry of the device's own OS found it short of anything: every entry gets a say.
  if (!hit) {
    // This pass includes the Any entries, which the first one skips, and tests entries of other
    // systems against this device's hardware too.
    for (const AndroidDevice& entry : s.androidSettings) {
      currentAndroidDevice = entry;
      TestEntry(entry, AndroidOSName(entry.os));
    }
  }
  // Last, so a device that is only low-end or only limited keeps the all-devices formats.
  if (!(AdConstants::isLowEndDevice && AdConstants::limitAds)) ApplyAllAdsSettings();
  showProperity = true;
  lowEndDeviceSettings = AdConstants::isLowEndDevice;
  LimitAdsDeviceSettings = AdConstants::limitAds;
  LowMemoryAdsSettings = false;
  ShowBanner = AdConstants::showBannerAd;
  ShowNativeBanner = AdConstants::showNativeBannerAd;
  ShowStatic = AdConstants::showStaticAd;
  ShowInterstitial = AdConstants::showInterstitialAd;
  ShowRewarded = AdConstants::showRewardedAd;
  ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
  showAppOpenAd = AdConstants::showAppOpenMax;
  Log::Info("<================ Current Ads Settings ================>");
  Log::Info(std::string("Is Low End: ") + Bool(lowEndDeviceSettings));
  Log::Info(std::string("Is Limit Ads: ") + Bool(LimitAdsDeviceSettings));
  Log::Info(std::string("Is Low Memory Ads: ") + Bool(LowMemoryAdsSettings));
  Log::Info(std::string("Show Banner Ads: ") + Bool(ShowBanner));
  Log::Info(std::string("show Native Banner Ad: ") + Bool(ShowNativeBanner));
  Log::Info(std::string("Show Static Ad: ") + Bool(ShowStatic));
  Log::Info(std::string("Show Interstitial Ad: ") + Bool(ShowInterstitial));
  Log::Info(std::string("Show Rewarded Ad: ") + Bool(ShowRewarded));
  Log::Info(std::string("Show Rewarded Interstitial Ad: ") + Bool(ShowRewardedInterstitial));
  Log::Info(std::string("Show App Open Ad: ") + Bool(showAppOpenAd));
  Log::Info("<================ End ================>");
}

// The three tests are independent, and reaching a threshold exactly counts as a hit. A hit is
// reported even if its settings raise no flag, which is enough to keep CheckDevice from trying the
// other entries.
bool DeviceSettingsManager::TestEntry(const AndroidDevice& entry, const std::string& label) {
  const DeviceHardwareSettings& hw = entry.deviceHardware;
  bool hit = false;
  if (engine::Device::SystemMemoryMB() <= hw.threshold_SystemMemory) {
    Log::Info("========== " + label + " Has low Ram than threshold =============");
    SetAdsControl(hw.onLowMemorySettings);
    hit = true;
  }
  if (engine::Device::GraphicsMemoryMB() <= hw.threshold_GraphicsMemory) {
    Log::Info("========== " + label + " Has low Graphics than threshold =============");
    SetAdsControl(hw.onlowGraphicsMemorySettings);
    hit = true;
  }
  // A desktop cannot tell its battery level (negative): that is not a low battery.
  const float battery = engine::Device::BatteryLevel();
  // The level is a fraction and the threshold a percentage: 20 becomes 0.20, so a level of 0.15
  // hits and 0.25 does not.
  if (battery >= 0.0f && battery <= hw.threshold_BatteryLevel / 100.0f) {
    Log::Info("========== " + label + " Has low Battery than threshold =============");
    SetAdsControl(hw.onLowBatterySettings);
    hit = true;
  }
  return hit;
}

// Flags are only raised here, never lowered, and the copying follows the accumulated flags rather
// than s. If an earlier hit set isLowEndDevice and this one sets limitAds, both blocks are copied;
// the limited one goes second and wins.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& s) {
  if (s.lowEndDevice) AdConstants::isLowEndDevice = true;
  if (s.limitAds) AdConstants::limitAds = true;
  const DeviceSettings& d = _adsSettings->deviceSettings;
  if (AdConstants::isLowEndDevice) {
    Log::Info("========== Applying Low End Settings =============");
    CopyAll(d.lowEndDeviceSettings);
  }
  if (AdConstants::limitAds) {
    Log::Info("========== Applying limit Ads Settings =============");
    CopyAll(d.limitadsettings);
  }
}

// The adaptive banner and standard app-open switches are not written here, so they keep whatever
// an earlier CopyAll or the previous state left in them.
void DeviceSettingsManager::ApplyAllAdsSettings() {
  Log::Info("applying all settings");
  const AdsControl& c = _adsSettings->deviceSettings.allDevicesSettings;
  AdConstants::showBannerAd = c.banner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showAppOpenMax = c.AppOpenAdMax;
  AdConstants::adDelay = c.AdDelay;
  Log::Info("applied all settings");
}

}  // namespace game
