#include "game/menus/LowEndDevicesCheckScript.h"

#include "engine/device/Device.h"

namespace game {

bool LowEndDevicesCheckScript::isDeviceLowEnd() {
  int m = engine::Device::SystemMemoryMB();
  float b = engine::Device::BatteryLevel();
  std::string s = engine::Device::OperatingSystem();
  // A battery that reports no level is a machine on mains power (every desktop), not a low
  // battery; counting it as low would turn effects and fog off for everyone.
  bool lowBattery = b >= 0.0f && b < 0.2f;
  return m <= 2048 || lowBattery || s.find("Android OS 8.1") != std::string::npos;
}

}  // namespace game
