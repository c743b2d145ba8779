// `--device` lists: profiles and overrides applied left to right; a bad item changes nothing.
#include <gtest/gtest.h>

#include "engine/device/Device.h"

namespace {

using engine::Device;

// The overrides are static and outlive a test, so they are cleared on both sides: earlier tests
// cannot leak in, and these cannot leak out.
class DeviceList : public ::testing::Test {
 protected:
  DeviceList() { Device::ResetOverrides(); }
  ~DeviceList() override { Device::ResetOverrides(); }
};

TEST_F(DeviceList, ProfilesAndOverridesCombine) {
  std::string error;
  // Battery is given in percent and read as a fraction, 15 becoming 0.15. The system name keeps
  // its spaces and slash, as only commas part the items.
  ASSERT_TRUE(Device::ApplyList("lowend,battery=15,gpu-mb=512,os=Android OS 9.0 / API-28", &error)) << error;
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);
  EXPECT_EQ(Device::GraphicsMemoryMB(), 512) << "later items win";
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.15f);
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 9.0 / API-28");
  ASSERT_TRUE(Device::ApplyList("memory-mb=1536,battery=0", &error)) << error;
  EXPECT_EQ(Device::SystemMemoryMB(), 1536);
  // A charge of 0 is a value of its own and must not read as unset.
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.0f);
  ASSERT_TRUE(Device::ApplyList("default", &error));
  EXPECT_FALSE(Device::Overrides().battery);
}

TEST_F(DeviceList, ABadItemIsNamedAndChangesNothing) {
  ASSERT_TRUE(Device::ApplyList("battery=40", nullptr));
  struct Case {
    const char* list;
    const char* named;
  };
  // The first list opens with a valid item, which must not stick when the second fails. The
  // trailing comma makes an empty item, reported as ''.
  for (const Case& c : {Case{"gpu-mb=256,battery=101", "battery"}, Case{"battery=-5", "battery"},
                        Case{"battery=1.5", "battery"}, Case{"gpu-mb=0", "gpu-mb"}, Case{"memory-mb=lots", "memory-mb"},
                        Case{"os=", "os"}, Case{"toaster", "toaster"}, Case{"cpu=8", "cpu"}, Case{"lowend,", "''"}}) {
    SCOPED_TRACE(c.list);
    std::string error;
    EXPECT_FALSE(Device::ApplyList(c.list, &error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // Still the 40 percent set before the loop.
    EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.4f);
    EXPECT_FALSE(Device::Overrides().graphicsMemoryMB);
    EXPECT_FALSE(Device::Overrides().memoryMB);
  }
}

}  // namespace
