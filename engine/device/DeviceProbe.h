#pragma once
// Reads the real machine. Device caches what these return; the paths are parameters so tests
// can point them at a fake /proc or /sys.
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Reachability.h"

namespace engine {

class DeviceProbe {
 public:
  struct NetInterface {
    std::string name;
    bool up = false;  // administratively up and with a carrier
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address other than link-local
  };

  static std::optional<int> MemoryMB(const std::string& meminfoPath = "/proc/meminfo");
  // Largest video memory a DRM driver reports (amdgpu does; most others do not).
  static std::optional<int> GraphicsMemoryMB(const std::string& drmDir = "/sys/class/drm");
  static int ProcessorCount();  // at least 1
  static std::string OperatingSystem();
  // Mean charge of the batteries in powerSupplyDir, 0..1; -1 when there are none.
  static float BatteryLevel(const std::string& powerSupplyDir = "/sys/class/power_supply");

  static std::vector<NetInterface> Interfaces();  // one entry per interface name
  // Any usable interface means reachable; only cellular-named ones (wwan, rmnet, ppp) mean
  // carrier data.
  static Reachability Classify(const std::vector<NetInterface>& interfaces);
};

}  // namespace engine
