/*
 * Checks the two-way mapping between layer names and numbers, and the bit masks built from names.
 * Names are shared static state, so the fixture restores the defaults after each test and silences
 * the log echo meanwhile.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

class LayerMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    LayerMask::ResetLayerNames();
    Log::SetEcho(true);
  }
};

TEST_F(LayerMaskTest, BuiltInNamesAndLookups) {
  struct Case {
    const char* name;
    int layer;
  };
  // Lookups are case-sensitive and give -1 for unknown names. The empty name also gives -1,
  // although unnamed layers such as 3 read back as an empty string.
  for (const Case& c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"Water", 4},
                        Case{"UI", 5}, Case{"Ragdoll", -1}, Case{"", -1}, Case{"default", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    if (c.layer >= 0) {
      EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
  }
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST_F(LayerMaskTest, UserLayersCanBeNamedBuiltInsCannot) {
  Log::Capture cap;
  EXPECT_TRUE(LayerMask::SetLayerName(10, "Ragdoll"));
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Ball"));
  EXPECT_FALSE(LayerMask::SetLayerName(0, "Ground"));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Nope"));
  // One line for each refused call: layer 0 is built in and 32 is out of range.
  EXPECT_EQ(cap.lines().size(), 2u);
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 10);
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  // Unknown names add no bit. Layer 31 lands in the sign bit, hence the unsigned shifts before the
  // cast.
  EXPECT_EQ(LayerMask::GetMask({"Ragdoll", "Ball", "Unknown", "Water"}),
            static_cast<int>((1u << 10) | (1u << 31) | (1u << 4)));
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Default"}), 1);
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), -1);
}

}  // namespace
}  // namespace engine
