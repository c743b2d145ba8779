/*
 * Checks the static device queries with real values, with overrides laid over them, with named
 * profiles and with a reported screen size. A query answers from the override when one is set and
 * from the real machine otherwise, so tests read the real values first and compare again after a
 * reset. Overrides and screen are shared by the whole process, and the fixture puts both back
 * after each test.
 */
#include <gtest/gtest.h>

#include "engine/device/Device.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  // Runs even after a failed assertion, so a test that stops halfway does not leave its overrides
  // or screen to the next one.
  void TearDown() override {
    Device::ResetOverrides();
    Device::SetScreen(Device::kDefaultScreenWidth, Device::kDefaultScreenHeight,
                      Device::kDefaultDpi);
  }
};

TEST_F(DeviceTest, RealValuesAreSane) {
  EXPECT_GT(Device::SystemMemoryMB(), 0);
  EXPECT_GT(Device::GraphicsMemoryMB(), 0);
  EXPECT_GE(Device::ProcessorCount(), 1);
  // A search from the end limited to position 0 is a prefix test: the result is 0 only if the text
  // starts with "Linux ".
  EXPECT_EQ(Device::OperatingSystem().rfind("Linux ", 0), 0u) << Device::OperatingSystem();
  float battery = Device::BatteryLevel();
  // Machines without a battery report -1, so both that and a fraction from 0 to 1 must pass.
  EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f)) << battery;
  EXPECT_EQ(Device::ScreenWidth(), 1920);
  EXPECT_EQ(Device::ScreenHeight(), 1080);
  EXPECT_EQ(Device::Dpi(), 96.0f);
  EXPECT_NE(Device::Summary().find(" CPUs, "), std::string::npos);
}

TEST_F(DeviceTest, OverridesWinAndResetRestoresRealValues) {
  // Read before any override is set, to have the machine's own values to compare with after the
  // reset.
  const int memory = Device::SystemMemoryMB(), graphics = Device::GraphicsMemoryMB();
  const int cpus = Device::ProcessorCount();
  const std::string os = Device::OperatingSystem();
  const float battery = Device::BatteryLevel();
  const Reachability network = Device::NetworkReachability();

  DeviceOverrides o;
  o.memoryMB = 777;
  o.graphicsMemoryMB = 77;
  o.processorCount = 7;
  o.os = "Android 9";
  o.reachability = Reachability::ViaCarrierData;
  o.battery = 0.15f;
  Device::SetOverrides(o);
  EXPECT_EQ(Device::SystemMemoryMB(), 777);
  EXPECT_EQ(Device::GraphicsMemoryMB(), 77);
  EXPECT_EQ(Device::ProcessorCount(), 7);
  EXPECT_EQ(Device::OperatingSystem(), "Android 9");
  EXPECT_EQ(Device::NetworkReachability(), Reachability::ViaCarrierData);
  EXPECT_EQ(Device::BatteryLevel(), 0.15f);

  // The fields not named stay unset, so memory falls back to the real value instead of keeping
  // 777.
  Device::SetOverrides(DeviceOverrides{.processorCount = 3});  // replaces, does not merge
  EXPECT_EQ(Device::SystemMemoryMB(), memory);
  EXPECT_EQ(Device::ProcessorCount(), 3);

  Device::ResetOverrides();
  EXPECT_EQ(Device::SystemMemoryMB(), memory);
  EXPECT_EQ(Device::GraphicsMemoryMB(), graphics);
  EXPECT_EQ(Device::ProcessorCount(), cpus);
  EXPECT_EQ(Device::OperatingSystem(), os);
  EXPECT_EQ(Device::BatteryLevel(), battery);
  EXPECT_EQ(Device::NetworkReachability(), network);
}

TEST_F(DeviceTest, BatteryOverrideIsKeptInRange) {
  // Too high is cut to 1, but a negative charge becomes -1, the value for no battery, and not 0. A
  // true 0 stays as it is.
  for (auto [given, read] : {std::pair{1.5f, 1.0f}, {-0.3f, -1.0f}, {0.0f, 0.0f}}) {
    Device::SetOverrides(DeviceOverrides{.battery = given});
    EXPECT_EQ(Device::BatteryLevel(), read) << given;
  }
}

TEST_F(DeviceTest, ProfilesMergeAndUnknownNamesChangeNothing) {
  const std::string os = Device::OperatingSystem();
  ASSERT_TRUE(Device::ApplyProfile("lowend"));
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);
  EXPECT_EQ(Device::GraphicsMemoryMB(), 256);
  EXPECT_EQ(Device::ProcessorCount(), 2);
  // The profile leaves the system name unset, so the real one still shows through.
  EXPECT_EQ(Device::OperatingSystem(), os);

  ASSERT_TRUE(Device::ApplyProfile("offline"));
  EXPECT_EQ(Device::NetworkReachability(), Reachability::NotReachable);
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);  // lowend still on

  EXPECT_FALSE(Device::ApplyProfile("potato"));
  // Profile names are case-sensitive.
  EXPECT_FALSE(Device::ApplyProfile("LowEnd"));
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);

  // Reads the real processor count by lifting the overrides for a moment. They are put back before
  // returning, so that the default profile below still has something to clear.
  const int cpusReal = [] {
    DeviceOverrides keep = Device::Overrides();
    Device::ResetOverrides();
    int n = Device::ProcessorCount();
    Device::SetOverrides(keep);
    return n;
  }();
  ASSERT_TRUE(Device::ApplyProfile("default"));
  EXPECT_EQ(Device::ProcessorCount(), cpusReal);
  EXPECT_FALSE(Device::Overrides().memoryMB.has_value());
  for (const std::string& name : Device::ProfileNames())
    EXPECT_TRUE(Device::ApplyProfile(name)) << name;
}

TEST_F(DeviceTest, VibrateIsCounted) {
  // The count is static, so it is zeroed first and does not depend on what ran before.
  Device::ResetVibrateCount();
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(Device::VibrateCount(), 2);
  Device::ResetVibrateCount();
  EXPECT_EQ(Device::VibrateCount(), 0);
}

TEST_F(DeviceTest, ScreenTakesWhatTheWindowReportsButNotNonsense) {
  Device::SetScreen(1280, 720, 144.0f);
  EXPECT_EQ(Device::ScreenWidth(), 1280);
  EXPECT_EQ(Device::ScreenHeight(), 720);
  EXPECT_EQ(Device::Dpi(), 144.0f);
  // Width and height that are not positive leave the last good size in place. A dpi of 0 instead
  // falls back to the default 96, not to the 144 set before.
  Device::SetScreen(0, -5, 0.0f);  // a minimised window, a driver without a dpi
  EXPECT_EQ(Device::ScreenWidth(), 1280);
  EXPECT_EQ(Device::ScreenHeight(), 720);
  EXPECT_EQ(Device::Dpi(), 96.0f);
}

}  // namespace
}  // namespace engine
