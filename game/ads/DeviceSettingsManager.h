#pragma once
// Decides from the device's memory, graphics memory and battery which ad formats the ad layer
// may show, using the authored per-OS thresholds (or their JSON form, which the remote
// configuration may replace), and writes the outcome into AdConstants.
//
// The entries for the device's own OS are tried first; when none of them finds a threshold hit,
// every entry is tried. The all-devices settings come last and win for the formats they name,
// unless the device is both low-end and limited. A battery level the device cannot tell is
// never low.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdsSettings.h"

namespace game {

class DeviceSettingsManager : public engine::Component {
 public:
  static inline engine::Ref<DeviceSettingsManager> Instance;

  AdsSettings _adsSettingsTemplate;  // authored
  std::optional<AdsSettings> _adsSettings;  // the working copy, once applied
  std::string deviceSettingsJson;  // authored, may be empty; a fetched value replaces it
  std::optional<AndroidDevice> currentAndroidDevice;
  std::optional<IOSDevice> currentIosDevice;
  LowEndDevicesRoot lowendDevices;

  // Read-only mirrors of the outcome, for inspection.
  bool showProperity = false;
  bool lowEndDeviceSettings = false, LimitAdsDeviceSettings = false, LowMemoryAdsSettings = false;
  bool ShowBanner = false, ShowNativeBanner = false, ShowStatic = false, ShowInterstitial = false,
       ShowRewarded = false, ShowRewardedInterstitial = false, showAppOpenAd = false;

  void Awake() override;
  // Builds the working settings from the template and deviceSettingsJson and applies them.
  void ApplyDeviceSettings();
  // "Android OS 9.0" for Android_9_0; empty for Any.
  static std::string GetAndroidOSName(AndroidOS os);

 private:
  void CheckDevice();
  bool TestEntry(const AndroidDevice& entry, const std::string& label);
  void SetAdsControl(const DeviceLowMemorySettings& s);
  void ApplyAllAdsSettings();
};

}  // namespace game
