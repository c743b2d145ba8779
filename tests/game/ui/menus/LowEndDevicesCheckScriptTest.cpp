// The low-end device test over a table of machines.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "game/menus/LowEndDevicesCheckScript.h"

namespace {

struct DeviceCase {
  const char* name;
  int memoryMB;
  float battery;  // negative: the device reports none
  const char* os;
  bool lowEnd;
};

class LowEndDevice : public ::testing::TestWithParam<DeviceCase> {
 protected:
  void TearDown() override { engine::Device::ResetOverrides(); }
};

TEST_P(LowEndDevice, MemoryBatteryAndSystemDecide) {
  const DeviceCase& c = GetParam();
  engine::DeviceOverrides o;
  o.memoryMB = c.memoryMB;
  o.battery = c.battery;
  o.os = c.os;
  engine::Device::SetOverrides(o);
  EXPECT_EQ(game::LowEndDevicesCheckScript::isDeviceLowEnd(), c.lowEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, LowEndDevice,
    ::testing::Values(DeviceCase{"roomy_phone", 4096, 0.5f, "Android OS 12 / API-31", false},
                      DeviceCase{"low_battery", 4096, 0.15f, "Android OS 12 / API-31", true},
                      DeviceCase{"exactly_2048_mb", 2048, 0.9f, "Android OS 12 / API-31", true},
                      DeviceCase{"old_android", 8192, 0.9f, "Android OS 8.1.0 / API-27", true},
                      // A desktop reports no battery: that is mains power, not a flat battery.
                      DeviceCase{"desktop_without_battery", 16384, -1.0f, "Linux 6.1.0 x86_64", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
