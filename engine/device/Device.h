#pragma once
// What the game may ask about the machine it runs on. Real values are read once (battery and
// network at most every few seconds, since they change while playing); every value the game
// branches on can be overridden by tests and by `--device <profile>`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Reachability.h"

namespace engine {

struct DeviceOverrides {
  std::optional<int> memoryMB{}, graphicsMemoryMB{}, processorCount{};
  std::optional<std::string> os{};
  std::optional<Reachability> reachability{};
  std::optional<float> battery{};  // 0..1, or negative for unknown
};

class Device {
 public:
  // Screen: the window reports its size; until then (and headless) a desktop default.
  static constexpr int kDefaultScreenWidth = 1920;
  static constexpr int kDefaultScreenHeight = 1080;
  static constexpr float kDefaultDpi = 96.0f;
  // Desktop drivers rarely say how much video memory there is; a mid-range figure keeps an
  // unknown from reading as a low-end device.
  static constexpr int kDefaultGraphicsMemoryMB = 2048;
  // Used only when /proc/meminfo cannot be read.
  static constexpr int kDefaultSystemMemoryMB = 4096;

  static int ScreenWidth();
  static int ScreenHeight();
  static float Dpi();
  // Sizes of 0 or less are ignored; a dpi of 0 or less (driver does not know) keeps the default.
  static void SetScreen(int width, int height, float dpi);

  static int SystemMemoryMB();
  static int GraphicsMemoryMB();
  static int ProcessorCount();
  static std::string OperatingSystem();  // "Linux 6.1.0-18-amd64 x86_64"
  static float BatteryLevel();           // 0..1, -1 when unknown (desktops)
  static Reachability NetworkReachability();

  // Desktops cannot vibrate: calls are counted so tests can see the game asked, and handed to the
  // vibrator the app sets (a gamepad's rumble), if any. Main thread only for the vibrator.
  static void Vibrate();
  static void SetVibrator(std::function<void()> vibrator);
  static int VibrateCount();
  static void ResetVibrateCount();

  static void SetOverrides(const DeviceOverrides& overrides);  // replaces all overrides
  static DeviceOverrides Overrides();
  static void ResetOverrides();
  // Named override sets, merged over the current ones:
  //   "lowend"  small phone: 1024 MB memory, 256 MB graphics, 2 CPUs
  //   "offline" no network
  //   "default" clears every override
  // Unknown names change nothing and return false.
  static bool ApplyProfile(const std::string& name);
  static std::vector<std::string> ProfileNames();
  // A comma-separated list of profile names and overrides, applied left to right:
  //   battery=15 (percent, 0-100), gpu-mb=512, memory-mb=1536 (positive megabytes),
  //   os=Android OS 9.0 (any text without a comma)
  // e.g. "lowend,battery=15". On a bad item nothing changes, *error says which and false returns.
  static bool ApplyList(const std::string& list, std::string* error);

  // One line for the start-up log.
  static std::string Summary();
};

}  // namespace engine
