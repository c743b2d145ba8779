#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ProceduralTexture.h"

using namespace engine;

namespace {

// The mask pixel the sphere uvs of the mesh generator put at a direction.
const std::uint8_t* SphereTexel(const Bitmap& b, Vec3 dir) {
  dir = glm::normalize(dir);
  float lon = std::atan2(dir.z, dir.x);
  if (lon < 0) lon += 2 * Mathf::PI;
  float lat = std::asin(dir.y);
  int x = static_cast<int>(lon / (2 * Mathf::PI) * b.width());
  int y = static_cast<int>((lat + Mathf::PI / 2) / Mathf::PI * b.height());
  return b.at(x, y);
}

TEST(ProceduralTexture, StripesAndCheckerSplitIntoTwoColours) {
  Bitmap s = ProceduralTexture::Stripes(64);
  EXPECT_EQ(s.at(0, 10)[0], 0);
  EXPECT_EQ(s.at(0, 50)[0], 255);
  Bitmap c = ProceduralTexture::Checker(64);
  EXPECT_NE(c.at(10, 10)[0], c.at(50, 10)[0]);
  EXPECT_EQ(c.at(10, 10)[0], c.at(50, 50)[0]);
}

TEST(ProceduralTexture, PitchHasBandsAndLinesWhereAPitchHasThem) {
  const float w = 20, l = 44;
  Bitmap b = ProceduralTexture::Pitch(w, l, 11, 440);
  EXPECT_EQ(b.height(), 440);
  EXPECT_EQ(b.width(), 200);  // the pitch's proportions: 10 pixels a metre
  auto px = [&](float x, float z) { return b.at(static_cast<int>(x * 10), static_cast<int>(z * 10)); };
  // Neighbouring bands alternate.
  EXPECT_NE(px(5, 1)[0], px(5, 1 + l / 11)[0]);
  // Lines: halfway line, touchline, centre circle; none in open grass.
  EXPECT_GT(px(5, l / 2)[1], 200);
  EXPECT_GT(px(w / 2 + std::min(w, l) * 0.15f, l / 2 + 0.05f)[1], 150);
  float margin = std::min(w, l) * 0.04f;
  EXPECT_GT(px(margin, 15)[1], 150);
  EXPECT_EQ(px(4, 15)[1], 0);
  EXPECT_EQ(px(w / 2 + 5, l / 2 + 5)[1], 0);
  // The penalty spot is a spot the size of a real one (22 cm), not a pale disc.
  float spot = margin + l * 0.11f;
  EXPECT_GT(px(w / 2, spot)[1], 200);
  EXPECT_LT(px(w / 2 + 0.16f, spot)[1], 64);
  EXPECT_LT(px(w / 2, spot + 0.16f)[1], 64);
}

TEST(ProceduralTexture, FootballHasPentagonsAtTheIcosahedronCorners) {
  Bitmap b = ProceduralTexture::Football(512);
  ASSERT_EQ(b.height(), 256);
  const float phi = (1 + std::sqrt(5.0f)) / 2;
  for (Vec3 corner : {Vec3(0, 1, phi), Vec3(1, phi, 0), Vec3(-phi, 0, 1), Vec3(0, -1, -phi)})
    EXPECT_EQ(SphereTexel(b, corner)[0], 255) << corner.x << "," << corner.y << "," << corner.z;
  // A face centre of the icosahedron is the middle of a hexagon.
  Vec3 face = Vec3(0, 1, phi) + Vec3(0, -1, phi) + Vec3(phi, 0, 1);
  EXPECT_EQ(SphereTexel(b, face)[0], 0);
  EXPECT_EQ(SphereTexel(b, face)[1], 0);
  // Pentagons cover about a quarter of the ball, seams a small part.
  double area = 0, pentagons = 0, seams = 0;
  for (int y = 0; y < b.height(); ++y) {
    double weight = std::cos(-Mathf::PI / 2 + Mathf::PI * (y + 0.5) / b.height());
    for (int x = 0; x < b.width(); ++x) {
      area += weight;
      pentagons += weight * (b.at(x, y)[0] > 127);
      seams += weight * (b.at(x, y)[1] > 127);
    }
  }
  EXPECT_NEAR(pentagons / area, 0.27, 0.06);
  EXPECT_GT(seams / area, 0.01);
  EXPECT_LT(seams / area, 0.15);
}

TEST(ProceduralTexture, NetKeepsStringsAndHolesAtEverySize) {
  for (int size : {64, 32, 16, 8}) {
    SCOPED_TRACE(size);
    Bitmap b = ProceduralTexture::Net(size);
    EXPECT_EQ(b.at(0, size / 2)[3], 255);          // a string along the edge
    EXPECT_EQ(b.at(size / 2, size / 2)[3], 0);     // the cell is open
  }
}

}  // namespace
