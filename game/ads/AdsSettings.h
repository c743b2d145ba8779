#pragma once
// The authored device-based ad settings and their JSON form (the form the remote configuration
// serves under "Device_Settings"). Reading validates every field: a field of the wrong type, a
// number out of range or an unknown OS or platform name is one error line naming its path, and
// the whole text is refused, so a bad value never half-applies.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"

namespace game {

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
  Any = 0,
  Android_5_0,
  Android_5_1,
  Android_6_0,
  Android_7_0,
  Android_7_1,
  Android_8_0,
  Android_8_1,
  Android_9_0,
  Android_10,
  Android_11,
  Android_12,
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

const char* DeviceTypeName(DeviceType v);
const char* AndroidOSName(AndroidOS v);
const char* IOSOSName(IOSOS v);

struct DeviceLowMemorySettings {
  bool lowEndDevice = false;
  bool limitAds = false;
};

struct DeviceHardwareSettings {
  int threshold_SystemMemory = 2048;  // MB
  DeviceLowMemorySettings onLowMemorySettings;
  int threshold_GraphicsMemory = 512;  // MB
  DeviceLowMemorySettings onlowGraphicsMemorySettings;
  int threshold_BatteryLevel = 0;  // percent
  DeviceLowMemorySettings onLowBatterySettings;
};

struct AndroidDevice {
  AndroidOS os = AndroidOS::Any;
  DeviceHardwareSettings deviceHardware;
};
struct IOSDevice {
  IOSOS os = IOSOS::Any;
  DeviceHardwareSettings deviceHardware;
};

struct AdsControl {
  int AdDelay = 0;
  int firstAppOpenAdSession = 0;
  bool showAppOpenAfterEveryAd = false;
  bool banner = true, adaptiveBanner = true, native = true, staticAd = true, interstitialAd = true,
       RewardedAd = true, RewardedInterstitialAd = true, AppOpenAdMax = true, AppOpenAdStandard = true;
};

struct DeviceSettings {
  DeviceType platform = DeviceType::Android;
  std::vector<AndroidDevice> androidSettings;
  std::vector<IOSDevice> iosSettings;
  AdsControl allDevicesSettings, lowEndDeviceSettings, limitadsettings, lowMemorySettings;
};

struct LowEndDevicesRoot {
  std::vector<std::string> Devices;
};

struct AdsSettings {
  DeviceSettings deviceSettings;
  LowEndDevicesRoot lowEndDevices;
};

// The JSON form of DeviceSettings: names instead of numbers, the battery threshold per entry.
struct DeviceJson {
  std::string os;
  DeviceHardwareSettings deviceHardware;
  int threshold_BatteryLevel = 20;
};
struct DeviceSettingsJson {
  std::string platform;
  std::vector<DeviceJson> androidSettings, iosSettings;
  AdsControl allDevicesSettings, lowEndDeviceSettings, limitadsettings, lowMemorySettings;
};

class AdsSettingsJson {
 public:
  // The JSON form of the settings (the entry's battery threshold is the hardware's).
  static std::string ToJson(const DeviceSettings& settings);
  static std::string ToJson(const LowEndDevicesRoot& devices);
  // Reads the JSON form from text; nothing (after the error lines) when any field is wrong.
  static std::optional<DeviceSettingsJson> ParseDeviceSettings(const std::string& sourceName, const std::string& text);
  static std::optional<DeviceSettingsJson> ReadDeviceSettings(const engine::JsonNode& node);
  static std::optional<LowEndDevicesRoot> ReadLowEndDevices(const engine::JsonNode& node);
  // The working settings from the JSON form; an unknown OS name never gets this far.
  static DeviceSettings FromJson(const DeviceSettingsJson& json);
};

}  // namespace game
