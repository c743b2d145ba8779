/*
 * Converts ad settings between JSON text, a name-based intermediate form and the enum-based
 * working form. On the way in, ParseDeviceSettings opens the text, ReadDeviceSettings runs one
 * Reader over the tree, and FromJson turns the accepted names into enum values. On the way out,
 * ToJson writes the same keys from the working form, so its output can be read back. The name
 * tables serve both directions, and the Reader's ok flag decides at the very end whether anything
 * is returned.
 */
#include "game/ads/AdsSettings.h"

#include <limits>

#include "engine/json/ContentFile.h"
#include "engine/json/JsonWriter.h"

namespace game {

namespace {
// A name's position in these three tables is its enum's numeric value, because NameAt indexes by
// the cast enum and FromJson casts the index back. A new enum value needs its name at the same
// position, or names after it map to the wrong system.
constexpr const char* kDeviceTypeNames[] = {"Android", "Ios"};
constexpr const char* kAndroidNames[] = {"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                         "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                         "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr const char* kIosNames[] = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};

// N is deduced from the table, so the bounds check follows its length; a value outside it gives
// null, which callers must handle before building a string.
template <std::size_t N>
const char* NameAt(const char* const (&names)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? names[i] : nullptr;
}
// The match is exact and case-sensitive: "Android_9_0" gives 8, while "android_9_0" gives -1.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Checks each field itself, so it knows whether anything was wrong; every problem is one line
// naming the field's path. Absent fields keep their defaults.
struct Reader {
  // Only ever goes from true to false. The field readers carry on after a problem, so one pass can
  // report several bad fields before the result is refused.
  bool ok = true;

  // Bounds are inclusive, and out is written only after every check has passed. The number is
  // judged by its text, so 2048 is accepted while 2048.0 and 2e3 are refused even though their
  // values are whole.
  void Int(const engine::JsonNode& obj, const char* key, int& out, int min, int max) {
    if (!obj.Has(key)) return;
    engine::JsonNode v = obj[key];
    const std::string text = v.Text();
    long long n = 0;
    bool integer = v.IsNumber() && text.find_first_of(".eE") == std::string::npos;
    if (integer) {
      try {
        n = std::stoll(text);
      } catch (const std::exception&) {
        // std::stoll throws when the digits exceed a long long; catching it turns such a number
        // into the ordinary error line instead of ending the load.
        integer = false;
      }
    }
    // The comparison happens in long long, before the narrowing cast: 3000000000 fits in n but is
    // above any int limit, so it is refused rather than wrapped.
    if (!integer || n < min || n > max) {
      v.Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max));
      ok = false;
      return;
    }
    out = static_cast<int>(n);
  }
  void Bool(const engine::JsonNode& obj, const char* key, bool& out) {
    if (!obj.Has(key)) return;
    engine::JsonNode v = obj[key];
    if (!v.IsBool()) {
      v.Fail("true or false");
      ok = false;
      return;
    }
    out = v.AsBool();
  }
  template <std::size_t N>
  void Name(const engine::JsonNode& obj, const char* key, std::string& out, const char* const (&names)[N]) {
    if (!obj.Has(key)) return;
    engine::JsonNode v = obj[key];
    // The type test comes first, so AsString is reached only for a string.
    if (!v.IsString() || IndexOf(names, v.AsString()) < 0) {
      std::string expected = "one of";
      for (const char* n : names) expected += std::string(" ") + n;
      v.Fail(expected);
      ok = false;
      return;
    }
    out = v.AsString();
  }
  bool Object(const engine::JsonNode& v) {
    if (v.IsObject()) return true;
    v.Fail("an object");
    ok = false;
    return false;
  }
  // An absent child is fine (defaults); a present one must be an object.
  bool Child(const engine::JsonNode& obj, const char* key, engine::JsonNode& out) {
    // False means either absent or not an object, and callers skip the section in both cases; only
    // the second clears ok, inside Object.
    if (!obj.Has(key)) return false;
    out = obj[key];
    return Object(out);
  }

  void LowMemory(const engine::JsonNode& obj, const char* key, DeviceLowMemorySettings& s) {
    engine::JsonNode v;
    if (!Child(obj, key, v)) return;
    Bool(v, "lowEndDevice", s.lowEndDevice);
    Bool(v, "limitAds", s.limitAds);
  }
  void Hardware(const engine::JsonNode& obj, DeviceHardwareSettings& h) {
    // 1 << 24 is 16777216 MB, far within int range.
    constexpr int kMaxMB = 1 << 24;
    Int(obj, "threshold_SystemMemory", h.threshold_SystemMemory, 0, kMaxMB);
    LowMemory(obj, "onLowMemorySettings", h.onLowMemorySettings);
    Int(obj, "threshold_GraphicsMemory", h.threshold_GraphicsMemory, 0, kMaxMB);
    LowMemory(obj, "onlowGraphicsMemorySettings", h.onlowGraphicsMemorySettings);
    Int(obj, "threshold_BatteryLevel", h.threshold_BatteryLevel, 0, 100);
    LowMemory(obj, "onLowBatterySettings", h.onLowBatterySettings);
  }
  void Control(const engine::JsonNode& obj, const char* key, AdsControl& c) {
    engine::JsonNode v;
    if (!Child(obj, key, v)) return;
    // The upper limit is 86400, one day in seconds.
    Int(v, "AdDelay", c.AdDelay, 0, 24 * 60 * 60);
    Int(v, "firstAppOpenAdSession", c.firstAppOpenAdSession, 0, std::numeric_limits<int>::max());
    Bool(v, "showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd);
    Bool(v, "banner", c.banner);
    Bool(v, "adaptiveBanner", c.adaptiveBanner);
    Bool(v, "native", c.native);
    Bool(v, "staticAd", c.staticAd);
    Bool(v, "interstitialAd", c.interstitialAd);
    Bool(v, "RewardedAd", c.RewardedAd);
    Bool(v, "RewardedInterstitialAd", c.RewardedInterstitialAd);
    Bool(v, "AppOpenAdMax", c.AppOpenAdMax);
    Bool(v, "AppOpenAdStandard", c.AppOpenAdStandard);
  }
  // The names table is passed in so the Android and iOS lists share this code while each accepts
  // only its own system names.
  template <std::size_t N>
  void Devices(const engine::JsonNode& obj, const char* key, std::vector<DeviceJson>& out,
               const char* const (&names)[N]) {
    if (!obj.Has(key)) return;
    engine::JsonNode list = obj[key];
    if (!list.IsArray()) {
      list.Fail("a list of devices");
      ok = false;
      return;
    }
    for (const engine::JsonNode& item : list.Items()) {
      // Skipping a non-object item does not let the rest through: Object has cleared ok, so the
      // whole result is refused later, and the loop goes on only to report further problems.
      if (!Object(item)) continue;
      DeviceJson d;
      // Set before reading so that an entry without "os" ends up as "Any", the first name in both
      // tables, rather than an empty string.
      d.os = names[0];
      Name(item, "os", d.os, names);
      engine::JsonNode hw;
      if (Child(item, "deviceHardware", hw)) Hardware(hw, d.deviceHardware);
      Int(item, "threshold_BatteryLevel", d.threshold_BatteryLevel, 0, 100);
      // An entry with a bad field is still added; that is harmless because ReadDeviceSettings
      // discards everything when ok is false.
      out.push_back(d);
    }
  }
};

engine::JsonWriter LowMemoryJson(const DeviceLowMemorySettings& s) {
  return engine::JsonWriter::Object().Set("lowEndDevice", s.lowEndDevice).Set("limitAds", s.limitAds);
}
// Keys here must be spelled exactly as in Reader::Hardware, including the lower-case l in
// "onlowGraphicsMemorySettings". The Reader treats a key it does not find as absent, so a mismatch
// would silently bring back the default.
engine::JsonWriter HardwareJson(const DeviceHardwareSettings& h) {
  return engine::JsonWriter::Object()
      .Set("threshold_SystemMemory", h.threshold_SystemMemory)
      .Set("onLowMemorySettings", LowMemoryJson(h.onLowMemorySettings))
      .Set("threshold_GraphicsMemory", h.threshold_GraphicsMemory)
      .Set("onlowGraphicsMemorySettings", LowMemoryJson(h.onlowGraphicsMemorySettings))
      .Set("threshold_BatteryLevel", h.threshold_BatteryLevel)
      .Set("onLowBatterySettings", LowMemoryJson(h.onLowBatterySettings));
}
// Pairs with Reader::Control: a switch added to AdsControl has to be added in both, or it is lost
// when settings pass through JSON.
engine::JsonWriter ControlJson(const AdsControl& c) {
  return engine::JsonWriter::Object()
      .Set("AdDelay", c.AdDelay)
      .Set("firstAppOpenAdSession", c.firstAppOpenAdSession)
      .Set("showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd)
      .Set("banner", c.banner)
      .Set("adaptiveBanner", c.adaptiveBanner)
      .Set("native", c.native)
      .Set("staticAd", c.staticAd)
      .Set("interstitialAd", c.interstitialAd)
      .Set("RewardedAd", c.RewardedAd)
      .Set("RewardedInterstitialAd", c.RewardedInterstitialAd)
      .Set("AppOpenAdMax", c.AppOpenAdMax)
      .Set("AppOpenAdStandard", c.AppOpenAdStandard);
}
}  // namespace

const char* DeviceTypeName(DeviceType v) { return NameAt(kDeviceTypeNames, static_cast<int>(v)); }
const char* AndroidOSName(AndroidOS v) { return NameAt(kAndroidNames, static_cast<int>(v)); }
const char* IOSOSName(IOSOS v) { return NameAt(kIosNames, static_cast<int>(v)); }

std::string AdsSettingsJson::ToJson(const DeviceSettings& s) {
  // Generic because AndroidDevice and IOSDevice are separate types; nameOf supplies the matching
  // table lookup.
  auto devices = [](const auto& list, auto nameOf) {
    engine::JsonWriter out = engine::JsonWriter::Array();
    for (const auto& d : list) {
      // The name is null for an enum value outside the table, and "Any" is written instead so the
      // text stays readable by the Reader.
      const char* name = nameOf(d.os);
      out.Push(engine::JsonWriter::Object()
                   .Set("os", name ? name : "Any")
                   .Set("deviceHardware", HardwareJson(d.deviceHardware))
                   .Set("threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel));
    }
    return out;
  };
  const char* platform = DeviceTypeName(s.platform);
  return engine::JsonWriter::Object()
      .Set("platform", platform ? platform : "Android")
      .Set("androidSettings", devices(s.androidSettings, AndroidOSName))
      .Set("iosSettings", devices(s.iosSettings, IOSOSName))
      .Set("allDevicesSettings", ControlJson(s.allDevicesSettings))
      .Set("lowEndDeviceSettings", ControlJson(s.lowEndDeviceSettings))
      .Set("limitadsettings", ControlJson(s.limitadsettings))
      .Set("lowMemorySettings", ControlJson(s.lowMemorySettings))
      .Dump();
}

std::string AdsSettingsJson::ToJson(const LowEndDevicesRoot& devices) {
  engine::JsonWriter list = engine::JsonWriter::Array();
  for (const std::string& d : devices.Devices) list.Push(d);
  return engine::JsonWriter::Object().Set("Devices", list).Dump();
}

std::optional<DeviceSettingsJson> AdsSettingsJson::ParseDeviceSettings(const std::string& sourceName,
                                                                       const std::string& text) {
  auto file = engine::ContentFile::FromText(sourceName, text);
  if (!file) return std::nullopt;
  return ReadDeviceSettings(file->root());
}

std::optional<DeviceSettingsJson> AdsSettingsJson::ReadDeviceSettings(const engine::JsonNode& node) {
  Reader r;
  if (!r.Object(node)) return std::nullopt;
  DeviceSettingsJson j;
  // The default for a text without "platform".
  j.platform = kDeviceTypeNames[0];
  r.Name(node, "platform", j.platform, kDeviceTypeNames);
  r.Devices(node, "androidSettings", j.androidSettings, kAndroidNames);
  r.Devices(node, "iosSettings", j.iosSettings, kIosNames);
  r.Control(node, "allDevicesSettings", j.allDevicesSettings);
  r.Control(node, "lowEndDeviceSettings", j.lowEndDeviceSettings);
  r.Control(node, "limitadsettings", j.limitadsettings);
  r.Control(node, "lowMemorySettings", j.lowMemorySettings);
  // Checked only after all sections were read, so the error lines cover the whole document and no
  // partly read settings leave this method.
  if (!r.ok) return std::nullopt;
  return j;
}

// A missing "Devices" key gives an empty list. Unlike the Reader's device lists, this one stops at
// the first bad item, so a single error line appears per call.
std::optional<LowEndDevicesRoot> AdsSettingsJson::ReadLowEndDevices(const engine::JsonNode& node) {
  Reader r;
  if (!r.Object(node)) return std::nullopt;
  LowEndDevicesRoot root;
  if (node.Has("Devices")) {
    engine::JsonNode list = node["Devices"];
    if (!list.IsArray()) {
      list.Fail("a list of device model names");
      return std::nullopt;
    }
    for (const engine::JsonNode& item : list.Items()) {
      if (!item.IsString()) {
        item.Fail("a device model name");
        return std::nullopt;
      }
      root.Devices.push_back(item.AsString());
    }
  }
  return root;
}

DeviceSettings AdsSettingsJson::FromJson(const DeviceSettingsJson& j) {
  DeviceSettings s;
  // IndexOf gives -1 for an unknown name; std::max lifts it to 0, the first enum value, so the
  // cast never yields a value outside the enum.
  s.platform = static_cast<DeviceType>(std::max(0, IndexOf(kDeviceTypeNames, j.platform)));
  for (const DeviceJson& d : j.androidSettings) {
    AndroidDevice a{static_cast<AndroidOS>(std::max(0, IndexOf(kAndroidNames, d.os))), d.deviceHardware};
    // The entry's threshold replaces the nested one: 50 inside "deviceHardware" and 30 beside it
    // gives 30. An entry that leaves its own out gets DeviceJson's default of 20, whatever the
    // nested value is.
    a.deviceHardware.threshold_BatteryLevel = d.threshold_BatteryLevel;
    s.androidSettings.push_back(a);
  }
  for (const DeviceJson& d : j.iosSettings) {
    IOSDevice i{static_cast<IOSOS>(std::max(0, IndexOf(kIosNames, d.os))), d.deviceHardware};
    i.deviceHardware.threshold_BatteryLevel = d.threshold_BatteryLevel;
    s.iosSettings.push_back(i);
  }
  s.allDevicesSettings = j.allDevicesSettings;
  s.lowEndDeviceSettings = j.lowEndDeviceSettings;
  s.limitadsettings = j.limitadsettings;
  s.lowMemorySettings = j.lowMemorySettings;
  return s;
}

}  // namespace game
