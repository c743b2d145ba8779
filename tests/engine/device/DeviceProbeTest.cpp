/*
 * Checks the device probe's readers against small fake system files, and its network
 * classification against hand-made interface lists. The file readers take a path, so each test
 * writes the text it needs under its own temporary folder and passes that path in. Missing or
 * unusable data must come back as an empty optional, or as -1 for the battery. Only the last test
 * looks at the real machine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/device/DeviceProbe.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fake /proc and /sys under a temp folder.
class ProbeTest : public ::testing::Test {
 protected:
  // The process id and the test name keep runs that go on at the same time out of each other's
  // folders.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("ka_device_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Makes the parent folders, replaces what the file held and returns its full path. The stream is
  // a temporary, so the text is flushed and closed before the probe reads it.
  std::string Put(const std::string& rel, const std::string& text) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path root;
};

TEST_F(ProbeTest, MemTotalIsReadInMegabytes) {
  // Kilobytes are divided by 1024 and the fraction dropped: 24678068 / 1024 is 24099.7, read as
  // 24099. A total of zero counts as unknown.
  struct Case {
    const char* text;
    std::optional<int> mb;
  } cases[] = {
      {"MemTotal:       24678068 kB\nMemFree:        24308848 kB\n", 24099},
      {"MemFree:  1 kB\nMemTotal: 1048576 kB\n", 1024},  // not the first line
      {"MemFree: 1048576 kB\n", std::nullopt},
      {"MemTotal: lots\n", std::nullopt},
      {"MemTotal: 0 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceProbe::MemoryMB(Put("meminfo", c.text)), c.mb) << c.text;
  EXPECT_EQ(DeviceProbe::MemoryMB((root / "absent").string()), std::nullopt);
}

TEST_F(ProbeTest, BatteryIsTheMeanOfBatteriesOnly) {
  std::string dir = (root / "power_supply").string();
  EXPECT_EQ(DeviceProbe::BatteryLevel(dir), -1.0f);  // folder missing
  Put("power_supply/AC/type", "Mains\n");
  Put("power_supply/AC/online", "1\n");
  EXPECT_EQ(DeviceProbe::BatteryLevel(dir), -1.0f);  // a desktop: mains only
  // This battery has no type file, so its folder name alone must be enough.
  Put("power_supply/BAT0/capacity", "50\n");
  EXPECT_FLOAT_EQ(DeviceProbe::BatteryLevel(dir), 0.5f);
  Put("power_supply/CMB1/type", "Battery\n");  // not called BAT*, but says what it is
  Put("power_supply/CMB1/capacity", "100\n");
  // The mean of 50 and 100 percent. Counting the two unreadable batteries added next as empty
  // would pull it down to 0.375.
  EXPECT_FLOAT_EQ(DeviceProbe::BatteryLevel(dir), 0.75f);
  Put("power_supply/BAT2/capacity", "unknown\n");  // unreadable charge is left out
  Put("power_supply/BAT3/type", "Battery\n");      // no capacity file
  EXPECT_FLOAT_EQ(DeviceProbe::BatteryLevel(dir), 0.75f);
  Put("power_supply/BAT0/capacity", "130\n");  // misreporting firmware
  // Uncapped, the mean of 130 and 100 would give 1.15, outside the 0 to 1 range.
  EXPECT_FLOAT_EQ(DeviceProbe::BatteryLevel(dir), 1.0f);
}

TEST_F(ProbeTest, GraphicsMemoryFromDrmWhenADriverSaysSo) {
  std::string dir = (root / "drm").string();
  Put("drm/card0/device/vendor", "0x8086\n");
  Put("drm/card0-HDMI-A-1/status", "connected\n");
  EXPECT_EQ(DeviceProbe::GraphicsMemoryMB(dir), std::nullopt);
  Put("drm/card1/device/mem_info_vram_total", "8573157376\n");
  Put("drm/card2/device/mem_info_vram_total", "536870912\n");
  // 8573157376 bytes are exactly 8176 MB and the other card has 512. The result is neither their
  // sum, 8688, nor the last card's value.
  EXPECT_EQ(DeviceProbe::GraphicsMemoryMB(dir), 8176);
}

TEST(DeviceProbe, ClassifyInterfaces) {
  using N = DeviceProbe::NetInterface;
  // The flags stand, in order, for being up, being loopback and having an address.
  const N lo{"lo", true, true, true};
  const N eth{"eth0", true, false, true};
  const N ethDown{"eth0", false, false, true};
  const N ethNoAddress{"eth0", true, false, false};
  // Has the same flags as eth0, so only the name can mark it as cellular. In the last case it is
  // listed first, so list order must not decide.
  const N wwan{"wwan0", true, false, true};
  struct Case {
    const char* label;
    std::vector<N> interfaces;
    Reachability expected;
  } cases[] = {
      {"nothing", {}, Reachability::NotReachable},
      {"loopback only", {lo}, Reachability::NotReachable},
      {"cable unplugged", {lo, ethDown}, Reachability::NotReachable},
      {"no address", {lo, ethNoAddress}, Reachability::NotReachable},
      {"ethernet", {lo, eth}, Reachability::ViaLocalAreaNetwork},
      {"cellular only", {lo, wwan}, Reachability::ViaCarrierData},
      {"wifi beats cellular", {wwan, eth}, Reachability::ViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceProbe::Classify(c.interfaces), c.expected) << c.label;
}

// Needs a loopback interface on the machine that runs the tests.
TEST(DeviceProbe, RealInterfacesIncludeLoopback) {
  auto list = DeviceProbe::Interfaces();
  bool loopback = false;
  for (const auto& n : list) loopback = loopback || n.loopback;
  EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace engine
