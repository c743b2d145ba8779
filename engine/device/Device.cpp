/*
 * Answers questions about the machine from one shared State, whose mutex guards everything but the
 * vibration count and the vibrator. A set override wins; otherwise memory, graphics, processors
 * and system text come from a snapshot taken once, and battery and network from readings refreshed
 * by age. Profiles and lists only edit the overrides, so clearing them brings the real values
 * back. The mutex is not recursive: code holding it must not call another function that locks it,
 * so Summary and ApplyList lock nothing themselves.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/device/DeviceProbe.h"

namespace engine {
namespace {
using SteadyClock = std::chrono::steady_clock;

// Battery and network change while playing but are asked about often (ads, upload); re-read
// them at most this often.
constexpr auto kVolatileRefresh = std::chrono::seconds(5);

struct RealValues {
  int memoryMB;
  int graphicsMemoryMB;
  int processorCount;
  std::string os;
};

RealValues ReadReal() {
  RealValues r;
  if (auto mb = DeviceProbe::MemoryMB()) {
    r.memoryMB = *mb;
  } else {
    r.memoryMB = Device::kDefaultSystemMemoryMB;
    Log::Error("device: cannot read the memory size (MemTotal of /proc/meminfo, or the browser's deviceMemory); assuming " +
               std::to_string(r.memoryMB) + " MB");
  }
  r.graphicsMemoryMB = DeviceProbe::GraphicsMemoryMB().value_or(Device::kDefaultGraphicsMemoryMB);
  r.processorCount = DeviceProbe::ProcessorCount();
  r.os = DeviceProbe::OperatingSystem();
  return r;
}

// The local static is filled on the first call and kept until exit, so later hardware changes are
// not seen. Getters call this with the mutex held, and value_or evaluates its argument even when
// an override is set, so ReadReal must not call a Device getter.
const RealValues& Real() {
  static const RealValues real = ReadReal();
  return real;
}

struct State {
  std::mutex mutex;
  int screenWidth = Device::kDefaultScreenWidth;
  int screenHeight = Device::kDefaultScreenHeight;
  float dpi = Device::kDefaultDpi;
  DeviceOverrides overrides;
  std::optional<SteadyClock::time_point> batteryReadAt, networkReadAt;
  float battery = -1.0f;
  Reachability network = Reachability::NotReachable;
  std::atomic<int> vibrations{0};
  std::function<void()> vibrator;
};

State& S() {
  static State s;
  return s;
}

// An empty time means never read, so the first request probes. The steady clock keeps a change of
// the wall clock from stretching or cutting the wait.
bool Stale(const std::optional<SteadyClock::time_point>& readAt, SteadyClock::time_point now) {
  return !readAt || now - *readAt >= kVolatileRefresh;
}

// Any negative becomes exactly -1 and anything above 1 becomes 1: -0.3 gives -1, 1.4 gives 1.
float CleanBattery(float level) { return level < 0.0f ? -1.0f : std::min(level, 1.0f); }
}  // namespace

int Device::ScreenWidth() {
  std::lock_guard lock(S().mutex);
  return S().screenWidth;
}

int Device::ScreenHeight() {
  std::lock_guard lock(S().mutex);
  return S().screenHeight;
}

float Device::Dpi() {
  std::lock_guard lock(S().mutex);
  return S().dpi;
}

// Width and height are taken as a pair or not at all, while dpi is judged apart: (0, 720, 0) keeps
// the old size yet puts dpi back to 96.
void Device::SetScreen(int width, int height, float dpi) {
  std::lock_guard lock(S().mutex);
  if (width > 0 && height > 0) {
    S().screenWidth = width;
    S().screenHeight = height;
  }
  S().dpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

int Device::SystemMemoryMB() {
  std::lock_guard lock(S().mutex);
  return S().overrides.memoryMB.value_or(Real().memoryMB);
}

int Device::GraphicsMemoryMB() {
  std::lock_guard lock(S().mutex);
  return S().overrides.graphicsMemoryMB.value_or(Real().graphicsMemoryMB);
}

int Device::ProcessorCount() {
  std::lock_guard lock(S().mutex);
  return S().overrides.processorCount.value_or(Real().processorCount);
}

std::string Device::OperatingSystem() {
  std::lock_guard lock(S().mutex);
  return S().overrides.os.value_or(Real().os);
}

float Device::BatteryLevel() {
  std::lock_guard lock(S().mutex);
  State& s = S();
  if (s.overrides.battery) return CleanBattery(*s.overrides.battery);
  auto now = SteadyClock::now();
  if (Stale(s.batteryReadAt, now)) {
    s.battery = DeviceProbe::BatteryLevel();
    // The time is stamped even when the probe answers -1, so an unknown is also held for five
    // seconds instead of being probed on each call.
    s.batteryReadAt = now;
  }
  return s.battery;
}

Reachability Device::NetworkReachability() {
  std::lock_guard lock(S().mutex);
  State& s = S();
  if (s.overrides.reachability) return *s.overrides.reachability;
  auto now = SteadyClock::now();
  if (Stale(s.networkReadAt, now)) {
    s.network = DeviceProbe::Classify(DeviceProbe::Interfaces());
    s.networkReadAt = now;
  }
  return s.network;
}

void Device::Vibrate() {
  S().vibrations.fetch_add(1, std::memory_order_relaxed);
  // Runs outside the mutex, so the callback may itself call Device getters without deadlock.
  if (S().vibrator) S().vibrator();
}
void Device::SetVibrator(std::function<void()> vibrator) { S().vibrator = std::move(vibrator); }
int Device::VibrateCount() { return S().vibrations.load(std::memory_order_relaxed); }
void Device::ResetVibrateCount() { S().vibrations.store(0, std::memory_order_relaxed); }

void Device::SetOverrides(const DeviceOverrides& overrides) {
  std::lock_guard lock(S().mutex);
  S().overrides = overrides;
}

DeviceOverrides Device::Overrides() {
  std::lock_guard lock(S().mutex);
  return S().overrides;
}

void Device::ResetOverrides() { SetOverrides(DeviceOverrides{}); }

std::vector<std::string> Device::ProfileNames() { return {"lowend", "offline", "default"}; }

bool Device::ApplyProfile(const std::string& name) {
  std::lock_guard lock(S().mutex);
  DeviceOverrides& o = S().overrides;
  if (name == "lowend") {
    o.memoryMB = 1024;
    o.graphicsMemoryMB = 256;
    o.processorCount = 2;
  } else if (name == "offline") {
    o.reachability = Reachability::NotReachable;
  } else if (name == "default") {
    o = DeviceOverrides{};
  } else {
    return false;
  }
  return true;
}

namespace {
// Accepts digits alone, so signs, spaces and empty text are refused. With nine digits at most the
// largest result is 999999999, which fits an int, so neither stol nor the caller's cast can
// overflow.
std::optional<long> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stol(text);
}
}  // namespace

// Works item by item on the live overrides and puts the saved set back on the first failure. Later
// items win: "lowend,memory-mb=1536" ends with 1536 MB, the reverse order with 1024. An empty list
// or a trailing comma yields an empty item, which fails as an unknown profile.
bool Device::ApplyList(const std::string& list, std::string* error) {
  const DeviceOverrides before = Overrides();
  auto fail = [&](const std::string& why) {
    SetOverrides(before);
    if (error) *error = why;
    return false;
  };
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(start, comma - start);
    start = comma + 1;
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) {
      if (!ApplyProfile(item)) return fail("unknown device profile '" + item + "'");
      continue;
    }
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    // Starts from what earlier items left, since SetOverrides replaces the whole set.
    DeviceOverrides o = Overrides();
    if (key == "battery") {
      auto n = WholeNumber(value);
      if (!n || *n > 100) return fail("battery: expected a percentage from 0 to 100, found '" + value + "'");
      o.battery = static_cast<float>(*n) / 100.0f;
    } else if (key == "gpu-mb" || key == "memory-mb") {
      auto n = WholeNumber(value);
      if (!n || *n <= 0) return fail(key + ": expected a positive number of megabytes, found '" + value + "'");
      (key == "gpu-mb" ? o.graphicsMemoryMB : o.memoryMB) = static_cast<int>(*n);
    } else if (key == "os") {
      if (value.empty()) return fail("os: expected an operating-system text, found nothing");
      o.os = value;
    } else {
      return fail("unknown device setting '" + key + "'");
    }
    SetOverrides(o);
    if (comma == list.size()) break;
  }
  return true;
}

std::string Device::Summary() {
  float battery = BatteryLevel();
  std::string batteryText = "unknown";
  // Adding a half rounds to the nearest percent: 0.456 gives 46.1, cut to 46.
  if (battery >= 0.0f)
    batteryText = std::to_string(static_cast<int>(battery * 100.0f + 0.5f)) + "%";
  char dpi[16];
  std::snprintf(dpi, sizeof dpi, "%g", Dpi());
  return "device: " + OperatingSystem() + ", " + std::to_string(ProcessorCount()) + " CPUs, " +
         std::to_string(SystemMemoryMB()) + " MB memory, " + std::to_string(GraphicsMemoryMB()) +
         " MB graphics, screen " + std::to_string(ScreenWidth()) + "x" +
         std::to_string(ScreenHeight()) + " at " + dpi + " dpi, battery " + batteryText +
         ", network " + ReachabilityName(NetworkReachability());
}

}  // namespace engine
