/*
 * Checks football patterns at three levels: sampling a direction on the ball, encoding a look as a
 * sprite name, and rendering the result. Sampling tests aim at known cell centres, where the seam
 * value must be low, and at seams or stripes, where it must be high. The render test changes one
 * live material between frames and compares the pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/BallPattern.h"
#include "engine/render/ProceduralTexture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {
// Gives a unit vector: latitude 90 points along +y, longitude 0 along +x and longitude 90 along
// +z.
Vec3 Dir(float latDeg, float lonDeg) {
  float lat = latDeg * Mathf::Deg2Rad, lon = lonDeg * Mathf::Deg2Rad;
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}
}  // namespace

// Each layout puts its two colours where its cells are; the stripes sit on the equator.
TEST(BallPattern, EachLayoutAlternatesItsCells) {
  struct Case {
    const char* name;
    BallPattern pattern;
    Vec3 a, b;  // centres of two neighbouring cells
  };
  // Cell centres follow from the counts. Four segments are 90 degrees wide, centred at 45 and 135;
  // four bands are 45 degrees high, so the lowest two centre on -67.5 and -22.5. The classic pair
  // is a corner of an icosahedron, with 1.618 as the golden ratio, and the middle of a face that
  // meets it.
  const Case cases[] = {
      {"segments of 4", {BallPanels::Segments, 4, 0}, Dir(0, 45), Dir(0, 135)},
      {"bands of 4", {BallPanels::Bands, 4, 0}, Dir(-67.5f, 0), Dir(-22.5f, 0)},
      {"checker of 4", {BallPanels::Checker, 4, 0}, Dir(-45, 45), Dir(-45, 135)},
      {"checker rows", {BallPanels::Checker, 4, 0}, Dir(-45, 45), Dir(45, 45)},
      {"classic", {BallPanels::Classic, 6, 0}, glm::normalize(Vec3(0, 1, 1.618f)), glm::normalize(Vec3(1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BallSample a = SampleBallPattern(c.pattern, c.a), b = SampleBallPattern(c.pattern, c.b);
    EXPECT_NE(a.patch, b.patch);
    EXPECT_LT(a.seam, 0.5f);
    EXPECT_LT(b.seam, 0.5f);
  }
  // Between two wedges there is a seam.
  EXPECT_GT(SampleBallPattern({BallPanels::Segments, 4, 0}, Dir(0, 90)).seam, 0.9f);
}

TEST(BallPattern, StripesRingTheEquatorInTheSeamColour) {
  for (int stripes : {1, 2, 3}) {
    SCOPED_TRACE(stripes);
    BallPattern p{BallPanels::Bands, 4, stripes};
    int covered = 0;
    // Adding the comparison counts the samples in full seam colour. At half a degree apart, a
    // stripe of 8 degrees covers about 16 of them.
    for (float lat = -30; lat <= 30; lat += 0.5f) covered += SampleBallPattern(p, Dir(lat, 10)).seam > 0.99f;
    // Each stripe is about 8 degrees of latitude; more stripes cover more.
    EXPECT_NEAR(covered, stripes * 16, 6);
    // Latitude 70 is far from the stripes and near the middle of the top band (45 to 90), so no
    // seam is expected there.
    EXPECT_LT(SampleBallPattern(p, Dir(70, 10)).seam, 0.5f);
  }
}

TEST(BallPattern, ClassicTextureIsTheOneItAlwaysWas) {
  // A default BallPattern must give the same picture, pixel for pixel, as the overload that takes
  // only a size.
  Bitmap a = ProceduralTexture::Football(64), b = ProceduralTexture::Football(BallPattern{}, 64);
  ASSERT_EQ(a.width(), b.width());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) ASSERT_EQ(a.ColorAt(x, y), b.ColorAt(x, y));
}

TEST(BallPattern, LookSpriteNamesRoundTripAndRefuseOthers) {
  BallLook look;
  look.pattern = {BallPanels::Checker, 10, 2};
  look.panel = {1, 0, 0, 1};
  // 128 / 255 is exactly one 8-bit step, written as 80 in hex, so the colour survives the round
  // trip unchanged.
  look.patch = {0, 128 / 255.0f, 1, 1};
  look.seam = {0, 0, 0, 1};
  look.shine = 0.35f;
  std::string sprite = BallLookSprite(look);
  // The fields are layout, count, stripes, shine in percent, then panel, patch and seam as hex.
  // Alpha is not written, so the colours here are opaque.
  EXPECT_EQ(sprite, "football:3:10:2:35:ff0000:0080ff:000000");
  BallLook back;
  ASSERT_TRUE(ParseBallLookSprite(sprite, back));
  EXPECT_EQ(back.pattern, look.pattern);
  EXPECT_EQ(back.panel, look.panel);
  EXPECT_EQ(back.patch, look.patch);
  EXPECT_FLOAT_EQ(back.shine, 0.35f);
  // Covers names with missing fields, a layout number of 9 that is refused, and one stray
  // character after an otherwise good name.
  for (const char* bad : {"football", "football_18", "football:9:10:2:35:ff0000:0080ff:000000",
                          "football:3:10:2:35:ff0000:0080ff:000000x", "coin"}) {
    // A new look for each name, because a refused parse must leave its output at the defaults.
    BallLook untouched;
    EXPECT_FALSE(ParseBallLookSprite(bad, untouched)) << bad;
    EXPECT_EQ(untouched, BallLook{}) << bad;
  }
}

namespace ka_test {

class BallRender : public RenderFixture {};

// Two footballs of different looks draw differently, and a shiny one catches the sun.
TEST_F(BallRender, LooksAndShineShowOnTheBall) {
  auto ball = [](BallPanels panels, Color panel, Color patch, float shine) {
    Material m;
    m.texture = TextureKind::Football;
    m.ball = {panels, 6, 0};
    m.color = panel;
    m.color2 = patch;
    m.shine = shine;
    return m;
  };
  GameObject* g = AddMesh("Ball", MeshData::Sphere(1.5f, 24, 32), ball(BallPanels::Classic, {1, 1, 1, 1}, {0, 0, 0, 1}, 0), {0, 0, 5});
  // A reference to the renderer's own material: each assignment to m changes the ball in the next
  // Frame() without rebuilding the object.
  auto& m = g->GetComponent<MeshRenderer>()->material;
  Bitmap classic = Frame();
  m = ball(BallPanels::Bands, {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.9f, 1}, 0);
  Bitmap bands = Frame();
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += Diff(classic.ColorAt(x, y), bands.ColorAt(x, y)) > 0.2f;
  EXPECT_GT(differ, 500);

  // Panel and patch share one grey, so the layout cannot cause a difference in brightness; only
  // shine changes between the next two frames.
  m = ball(BallPanels::Bands, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0);
  Bitmap matte = Frame();
  m.shine = 1;
  Bitmap shiny = Frame();
  float brightest = 0, brightestMatte = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The maximum runs over the whole frame, background included, so the highlight must outshine
      // everything in the matte picture by 0.1.
      brightest = std::max(brightest, Luma(shiny.ColorAt(x, y)));
      brightestMatte = std::max(brightestMatte, Luma(matte.ColorAt(x, y)));
    }
  EXPECT_GT(brightest, brightestMatte + 0.1f);
}

}  // namespace ka_test
