#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "NavTestUtil.h"
#include "engine/core/Log.h"

using namespace navtest;

// A reloaded level asks for the same ground again: the bake is skipped and it gets a mesh of its
// own, the same as the first, with the same log line; any change to the ground or the settings
// bakes afresh.
TEST(NavMeshCacheTest, SameGroundAndSettingsReuseTheBake) {
  Log::SetEcho(false);
  NavMeshBuilder::ClearCache();
  Log::Capture log;
  const std::size_t hits = NavMeshBuilder::cacheHits();
  auto first = BuildHolePlane();
  ASSERT_TRUE(first);
  EXPECT_EQ(NavMeshBuilder::cacheHits(), hits);
  auto again = BuildHolePlane();
  ASSERT_TRUE(again);
  EXPECT_EQ(NavMeshBuilder::cacheHits(), hits + 1);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->polygonCount(), first->polygonCount());
  EXPECT_EQ(again->Triangles(), first->Triangles());
  EXPECT_EQ(again->boundsMin(), first->boundsMin());
  EXPECT_EQ(again->boundsMax(), first->boundsMax());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, log.lines()[1].text);
  std::weak_ptr<NavMeshData> gone = first;
  first.reset();
  EXPECT_TRUE(gone.expired());  // the kept result holds no mesh alive
  EXPECT_GT(again->Triangles().size(), 0u);

  NavMeshBuildSettings wider;
  wider.agentRadius = 1.0f;
  auto other = NavMeshBuilder::Build({HolePlane()}, wider);
  auto moved = NavMeshBuilder::Build({HolePlane(glm::translate(Mat4(1.0f), Vec3(0.5f, 0, 0)))}, {});
  ASSERT_TRUE(other && moved);
  EXPECT_EQ(NavMeshBuilder::cacheHits(), hits + 1);
  EXPECT_NE(moved->boundsMin().x, again->boundsMin().x);
  EXPECT_EQ(NavMeshBuilder::cachedMeshes(), 3u);

  NavMeshBuilder::ClearCache();
  EXPECT_EQ(NavMeshBuilder::cachedMeshes(), 0u);
  auto fresh = BuildHolePlane();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(NavMeshBuilder::cacheHits(), hits + 1);
  EXPECT_EQ(fresh->Triangles(), again->Triangles());
}

TEST(NavMeshCacheTest, KeepsOnlyTheNewestFew) {
  NavMeshBuilder::ClearCache();
  BuildHolePlane();
  for (int i = 1; i <= 10; ++i)
    NavMeshBuilder::Build({HolePlane(glm::translate(Mat4(1.0f), Vec3(static_cast<float>(i), 0, 0)))}, {});
  EXPECT_LE(NavMeshBuilder::cachedMeshes(), 8u);
  const std::size_t hits = NavMeshBuilder::cacheHits();
  BuildHolePlane();  // dropped, so baked again
  EXPECT_EQ(NavMeshBuilder::cacheHits(), hits);
}
