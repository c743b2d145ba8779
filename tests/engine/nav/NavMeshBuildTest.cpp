/*
 * Bakes navigation meshes from generated planes and checks their extent, point sampling and path
 * finding, along with the outcome of unusable input. Results are judged by geometry, with
 * tolerances that leave room for the cell grid, and not by exact triangles. Queries go to the mesh
 * last made active in the current engine, so tests that expect an answer set one first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshBuildTest : public ::testing::Test {
 protected:
  ManualClock clock;
  Engine engine{&clock};
};

// Adds half the cross product of two edges per triangle; a trailing incomplete triple is ignored
// and an empty list gives 0.
float Area(const std::vector<Vec3>& tris) {
  float a = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    a += 0.5f * glm::length(glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
  return a;
}

TEST_F(NavMeshBuildTest, OpeningStaysAHoleAndEdgesAreErodedByTheAgentRadius) {
  auto data = BuildHolePlane();
  ASSERT_TRUE(data);
  NavMesh::SetActive(data);
  EXPECT_EQ(NavMesh::Active(), data);

  // Erosion by 0.5 m gives 19² - 7² = 312 and by 0.6 m 302, both inside the 297 to 317 allowed
  // below; one cell more or no erosion falls outside.
  auto tris = data->Triangles();
  ASSERT_FALSE(tris.empty());
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    Vec3 c = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
    ASSERT_GT(HoleClearance(c), 0.0f) << "triangle centred at " << c.x << "," << c.z << " lies in the opening";
  }
  // 19x19 outer minus 7x7 inner once eroded by 0.5 m: about 312 m², give or take a cell of rim
  // (0.6 m erosion is 302 m², one cell more 282 m², none at all 364 m²).
  EXPECT_NEAR(Area(tris), 307.0f, 10.0f);

  Vec3 hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, hit));
  ASSERT_TRUE(NavMesh::SamplePosition({-7, 0.3f, -7}, 0.5f, hit));
  EXPECT_NEAR(hit.y, 0.0f, 0.15f);
  EXPECT_NEAR(Flat(hit, {-7, 0, -7}), 0.0f, 1e-3f);
  // Right at the opening's rim the nearest walkable point is the eroded edge, half a metre out.
  ASSERT_TRUE(NavMesh::SamplePosition({-3.0f, 0, 0}, 1.0f, hit));
  EXPECT_NEAR(hit.x, -3.5f, 0.15f);
}

TEST_F(NavMeshBuildTest, PathAcrossTheOpeningGoesAroundIt) {
  NavMesh::SetActive(BuildHolePlane());
  std::vector<Vec3> corners;
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Flat(corners.front(), {-8, 0, 0}), 0.01f);
  EXPECT_LT(Flat(corners.back(), {8, 0, 0}), 0.01f);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    length += glm::distance(corners[i - 1], corners[i]);
    // Sampling along the segment catches one that cuts across the opening between two corners that
    // are themselves clear.
    for (float t = 0; t <= 1.0f; t += 0.05f)
      ASSERT_GT(HoleClearance(glm::mix(corners[i - 1], corners[i], t)), 0.3f) << "segment " << i;
  }
  // Around a corner of the eroded hole (±3.5): 2 * hypot(4.5, 3.5) ≈ 11.4 each way.
  EXPECT_GT(length, 17.5f);
  // Two slanted legs of 5.7 m and 7 m along the side of the hole make 18.4 m, between the two
  // limits.
  EXPECT_LT(length, 19.5f);
}

TEST_F(NavMeshBuildTest, QueriesWithoutAMeshFail) {
  NavMesh::Clear();
  Vec3 hit;
  // Starts with a point in it, so being empty afterwards proves that the failed call cleared the
  // list.
  std::vector<Vec3> corners{Vec3(1)};
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100.0f, hit));
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, corners));
  EXPECT_TRUE(corners.empty());
  EXPECT_EQ(NavMesh::Active(), nullptr);
}

TEST_F(NavMeshBuildTest, UnreachableTargetGivesAPartialPath) {
  // Two islands 4 m apart: the path ends at the near island's rim.
  Mat4 right = glm::translate(Mat4(1.0f), Vec3(14, 0, 0));
  NavMesh::SetActive(NavMeshBuilder::Build({{MeshData::PlaneWithOpenings(10, 10, {}), Mat4(1.0f)},
                                            {MeshData::PlaneWithOpenings(10, 10, {}), right}},
                                           {}));
  std::vector<Vec3> corners;
  // False means the target was not reached, yet corners still holds the way to x = 4.5, the near
  // island's edge at 5 less 0.5 m of erosion.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {14, 0, 0}, corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, 4.5f, 0.15f);
}

TEST_F(NavMeshBuildTest, GeometryWithoutWalkableSurfaceYieldsNullAndAnError) {
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0;
  Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
  // The wall is a plane turned 90° about X. Ground 0.8 m wide vanishes because erosion takes 0.5 m
  // from both sides. The zero cell size is paired with good ground, so the setting alone makes
  // that build fail.
  struct Case {
    const char* name;
    std::vector<NavMeshSource> sources;
    NavMeshBuildSettings settings;
  } cases[] = {
      {"no sources", {}, {}},
      {"an empty mesh", {{MeshData{}, Mat4(1.0f)}}, {}},
      {"only a wall", {{MeshData::PlaneWithOpenings(10, 10, {}), upright}}, {}},
      {"ground smaller than the agent", {{MeshData::PlaneWithOpenings(0.8f, 0.8f, {}), Mat4(1.0f)}}, {}},
      {"zero cell size", {HolePlane()}, zeroCell},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Capture log;
    EXPECT_EQ(NavMeshBuilder::Build(c.sources, c.settings), nullptr);
    EXPECT_TRUE(log.ContainsPart("yields no navigation mesh"));
  }
}

TEST_F(NavMeshBuildTest, BrokenSourceIsSkippedAndTheRestBuilds) {
  MeshData broken = MeshData::PlaneWithOpenings(4, 4, {});
  // Points past the plane's vertices. This source is first in the list, hence the 0 in the
  // expected message.
  broken.indices[2] = 999;
  Log::Capture log;
  auto data = NavMeshBuilder::Build({{broken, Mat4(1.0f)}, HolePlane()}, {});
  ASSERT_TRUE(data);
  EXPECT_TRUE(log.ContainsPart("source 0 has bad indices or vertices; skipped"));
}

TEST_F(NavMeshBuildTest, SourcesArePlacedByTheirMatrixEvenWhenMirrored) {
  Mat4 moved = glm::translate(Mat4(1.0f), Vec3(30, 2, 0));
  // Mirroring in x leaves the symmetric plane on the same ground but reverses the winding of its
  // triangles, which must not turn the floor into a ceiling, so both cases share their
  // expectations.
  struct Case {
    const char* name;
    Mat4 m;
  } cases[] = {{"moved", moved}, {"moved and mirrored", glm::scale(moved, Vec3(-1, 1, 1))}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = NavMeshBuilder::Build({HolePlane(c.m)}, {});
    ASSERT_TRUE(data);
    NavMesh::SetActive(data);
    Vec3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({37, 2, 7}, 0.3f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({30, 2, 0}, 1.0f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({-7, 0, -7}, 1.0f, hit));
    EXPECT_NEAR(data->boundsMin().x, 20.0f, 0.5f);
  }
}

// Leaving the inner scope ends both the local pointer and the engine; the mesh expires there if
// the engine gave up its reference.
TEST(NavMeshEngineTest, EachEngineHasItsOwnNavigationThatDiesWithIt) {
  std::weak_ptr<NavMeshData> old;
  {
    ManualClock clock;
    Engine engine(&clock);
    auto data = BuildHolePlane();
    old = data;
    NavMesh::SetActive(data);
  }
  EXPECT_TRUE(old.expired());
  ManualClock clock;
  Engine engine(&clock);
  EXPECT_EQ(NavMesh::Active(), nullptr);
}

}  // namespace
