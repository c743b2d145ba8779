// `--device` lists: profiles and overrides applied left to right; a bad item changes nothing.
#include <gtest/gtest.h>

#include "engine/device/Device.h"

namespace {

using engine::Device;

// The constructor and destructor both clear the overrides, because these are static and would
// otherwise carry over from one test to the next.
class DeviceSpec : public ::testing::Test {
 protected:
  DeviceSpec() { Device::ResetOverrides(); }
  ~DeviceSpec() override { Device::ResetOverrides(); }
};

TEST_F(DeviceSpec, ProfilesAndOverridesCombine) {
  std::string error;
  // The profile sets the memory, and the items after it add to or replace its values. Battery 15
  // is a percentage and reads as 0.15.
  ASSERT_TRUE(Device::ApplySpec("lowend,battery=15,gpu-mb=512,os=Android OS 9.0 / API-28", &error)) << error;
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);
  EXPECT_EQ(Device::GraphicsMemoryMB(), 512) << "later items win";
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.15f);
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 9.0 / API-28");
  // A second call builds on the first and replaces just what it names.
  ASSERT_TRUE(Device::ApplySpec("memory-mb=1536,battery=0", &error)) << error;
  EXPECT_EQ(Device::SystemMemoryMB(), 1536);
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.0f);
  ASSERT_TRUE(Device::ApplySpec("default", &error));
  EXPECT_FALSE(Device::Overrides().battery);
}

TEST_F(DeviceSpec, ABadItemIsNamedAndChangesNothing) {
  // The error pointer may be null when the list is good.
  ASSERT_TRUE(Device::ApplySpec("battery=40", nullptr));
  struct Case {
    const char* spec;
    const char* named;
  };
  // Percentages must be whole numbers from 0 to 100 and sizes above zero. In the first list the
  // good gpu-mb item must be undone by the bad one after it.
  for (const Case& c : {Case{"gpu-mb=256,battery=101", "battery"}, Case{"battery=-5", "battery"},
                        Case{"battery=1.5", "battery"}, Case{"gpu-mb=0", "gpu-mb"}, Case{"memory-mb=lots", "memory-mb"},
                        Case{"os=", "os"}, Case{"toaster", "toaster"}, Case{"cpu=8", "cpu"}, Case{"lowend,", "''"}}) {
    SCOPED_TRACE(c.spec);
    std::string error;
    EXPECT_FALSE(Device::ApplySpec(c.spec, &error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // The 40 percent from before the loop has to survive each rejected list.
    EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.4f);
    EXPECT_FALSE(Device::Overrides().graphicsMemoryMB);
    EXPECT_FALSE(Device::Overrides().memoryMB);
  }
}

}  // namespace
