#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Mesh.h"

using engine::MeshData;
using engine::Vec3;

namespace {
// Volume by the divergence theorem: positive only when every triangle faces outwards, and the
// true volume only when the surface is closed.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

// The area of the polygon a loft puts on an ellipse.
float RingArea(float hw, float hd, int segments) {
  return 0.5f * static_cast<float>(segments) * std::sin(2.0f * engine::Mathf::PI / static_cast<float>(segments)) * hw * hd;
}
}  // namespace

TEST(MeshLoft, ClosedOutwardFacingSolids) {
  constexpr int kSegments = 12;
  struct Case {
    const char* name;
    std::vector<MeshData::LoftRing> rings;
    float volume;
  };
  const float base = RingArea(0.2f, 0.1f, kSegments);
  const Case cases[] = {
      {"elliptic prism, both ends capped", {{0, 0.2f, 0.1f}, {1, 0.2f, 0.1f}}, base},
      {"moved forward: the same volume", {{0, 0.2f, 0.1f, 0.3f}, {1, 0.2f, 0.1f, 0.3f}}, base},
      {"two stacked prisms through a middle ring", {{0, 0.2f, 0.1f}, {0.5f, 0.2f, 0.1f}, {2, 0.2f, 0.1f}}, 2 * base},
      // A cone: the top ring has no size, so it closes by itself and gets no cap.
      {"cone closed at its tip", {{0, 0.2f, 0.1f}, {1, 0, 0}}, base / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m = MeshData::Loft(c.rings, kSegments);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_EQ(m.uvs.size(), m.vertices.size());
    EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 1e-3f);
    Vec3 mn, mx;
    m.Bounds(mn, mx);
    EXPECT_NEAR(mn.y, c.rings.front().y, 1e-5f);
    EXPECT_NEAR(mx.y, c.rings.back().y, 1e-5f);
    EXPECT_NEAR((mn.z + mx.z) / 2, c.rings.front().forward, 1e-5f);
  }
}

TEST(MeshLoft, SideNormalsPointAwayFromTheAxis) {
  MeshData m = MeshData::Loft({{0, 0.1f, 0.3f}, {0.4f, 0.2f, 0.2f}, {1, 0.05f, 0.05f}}, 16);
  int side = 0;
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    Vec3 out(m.vertices[i].x, 0, m.vertices[i].z);
    if (std::fabs(m.normals[i].y) > 0.999f) continue;  // a cap
    ++side;
    EXPECT_GT(glm::dot(m.normals[i], out), 0.0f) << "vertex " << i;
  }
  EXPECT_GT(side, 0);
}

TEST(MeshLoft, TooFewRingsOrSegmentsMakeNothing) {
  EXPECT_TRUE(MeshData::Loft({{0, 1, 1}}).empty());
  EXPECT_TRUE(MeshData::Loft({{0, 1, 1}, {1, 1, 1}}, 2).empty());
}
