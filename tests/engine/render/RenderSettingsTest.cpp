/*
 * Covers the static render settings, the text form of values and the sun's direction. The settings
 * tests share one global state: the reset test takes a snapshot, overwrites the settings, resets
 * them and compares, which catches a setting that the reset forgets. The text tests expect the
 * same form from the string functions and the buffer functions, and the sun test turns Euler
 * angles into a direction.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

class RenderSettingsTest : public ::testing::Test {
 protected:
  // The settings are static and outlive a test, so they are reset on both sides: before, for a
  // known start, and after, so that nothing reaches tests that run later in the same process.
  RenderSettingsTest() { RenderSettings::ResetToDefaults(); }
  ~RenderSettingsTest() override { RenderSettings::ResetToDefaults(); }
};

// What a preset can change, as one comparable snapshot.
struct Snapshot {
  std::optional<SkyMaterial> sky;
  std::optional<SunLight> sun;
  Color shadow, flat, sky3, equator, ground, fogColor;
  int ambientMode, reflectionMode, resolution, bounces, fogMode;
  std::optional<std::string> cube;
  float ambientIntensity, reflectionIntensity, density, start, end, halo, fade, flare;
  bool fog;
  // Defaulted, so a member added to Snapshot joins the comparison by itself.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The values are matched to Snapshot's members by position, so both lists must keep the same
// order. Many neighbours share a type, and swapping two of them would still compile.
Snapshot Take() {
  using R = RenderSettings;
  return {R::skybox(),
          R::sun(),
          R::subtractiveShadowColor(),
          R::ambientLight(),
          R::ambientSkyColor(),
          R::ambientEquatorColor(),
          R::ambientGroundColor(),
          R::fogColor(),
          static_cast<int>(R::ambientMode()),
          static_cast<int>(R::defaultReflectionMode()),
          R::defaultReflectionResolution(),
          R::reflectionBounces(),
          static_cast<int>(R::fogMode()),
          R::customReflection(),
          R::ambientIntensity(),
          R::reflectionIntensity(),
          R::fogDensity(),
          R::fogStartDistance(),
          R::fogEndDistance(),
          R::haloStrength(),
          R::flareFadeSpeed(),
          R::flareStrength(),
          R::fog()};
}

// Each value should differ from its default, because a setting left equal to it would pass the
// reset test without being reset. A new setting needs a line here, in Snapshot and in Take.
void ChangeEverything() {
  using R = RenderSettings;
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  R::SetSkybox(std::nullopt);
  R::SetSun(SunLight{"Moon", {10, 20, 0}, c, 0.2f});
  R::SetSubtractiveShadowColor(c);
  R::SetAmbientMode(AmbientMode::Flat);
  R::SetAmbientIntensity(7);
  R::SetAmbientLight(c);
  R::SetAmbientSkyColor(c);
  R::SetAmbientEquatorColor(c);
  R::SetAmbientGroundColor(c);
  R::SetDefaultReflectionMode(DefaultReflectionMode::Custom);
  R::SetDefaultReflectionResolution(16);
  R::SetCustomReflection("Cube");
  R::SetReflectionIntensity(3);
  R::SetReflectionBounces(4);
  R::SetFog(true);
  R::SetFogMode(FogMode::Linear);
  R::SetFogColor(c);
  R::SetFogDensity(0.5f);
  R::SetFogStartDistance(5);
  R::SetFogEndDistance(6);
  R::SetHaloStrength(0.9f);
  R::SetFlareFadeSpeed(9);
  R::SetFlareStrength(0.1f);
}

}  // namespace

// A reloaded scene must not inherit anything the previous level's preset set.
TEST_F(RenderSettingsTest, ResetRestoresEverySettingOfAFreshScene) {
  Snapshot fresh = Take();
  ChangeEverything();
  // Guards the comparison after the reset: if the setters had no effect, that one would hold
  // without proving anything.
  EXPECT_FALSE(Take() == fresh);
  RenderSettings::ResetToDefaults();
  EXPECT_TRUE(Take() == fresh);
  EXPECT_TRUE(fresh.sky.has_value());
  EXPECT_TRUE(fresh.sun.has_value());
  EXPECT_FALSE(fresh.cube.has_value());
  EXPECT_FALSE(fresh.fog);
}

// Authored mode numbers are stored as given, even ones no branch of the renderer knows.
TEST_F(RenderSettingsTest, UnlistedModeNumbersReadBackAsStored) {
  RenderSettings::SetAmbientMode(static_cast<AmbientMode>(2));
  RenderSettings::SetDefaultReflectionMode(static_cast<DefaultReflectionMode>(-1));
  RenderSettings::SetFogMode(static_cast<FogMode>(0));
  EXPECT_EQ(static_cast<int>(RenderSettings::ambientMode()), 2);
  EXPECT_EQ(static_cast<int>(RenderSettings::defaultReflectionMode()), -1);
  EXPECT_EQ(static_cast<int>(RenderSettings::fogMode()), 0);
}

TEST(RenderTextForm, ValuesPrintInOneFormEverywhere) {
  EXPECT_EQ(ToString(Color{1, 0.5f, 0.25f, 1}), "RGBA(1.000, 0.500, 0.250, 1.000)");
  // Three decimals, rounded: 0.0004 falls to 0.000 and 0.9996 rises to 1.000.
  EXPECT_EQ(ToString(Color{0.0004f, 0.9996f, 0, 0}), "RGBA(0.000, 1.000, 0.000, 0.000)");
  struct Case {
    float v;
    const char* text;
  };
  // Shortest form that reads back as the same float: small densities keep their digits.
  for (const Case& c : {Case{0.0025f, "0.0025"}, Case{1.0f, "1"}, Case{-3.5f, "-3.5"}, Case{0.0f, "0"},
                        Case{180.0f, "180"}, Case{1.1f, "1.1"}})
    EXPECT_EQ(ToString(c.v), c.text) << c.v;
  EXPECT_EQ(ToString(128), "128");
  EXPECT_EQ(ToString(-1), "-1");
  EXPECT_EQ(ToString(true), "true");
  EXPECT_EQ(ToString(false), "false");
}

// Lines written in play take the buffer form: the same texts, also at the widest values.
TEST(RenderTextForm, BufferFormHoldsTheWidestValues) {
  // Negative zero keeps its sign in the text.
  EXPECT_EQ(std::string_view(ToText(Color{-1e9f, 1e9f, 0.5f, -0.0f})),
            "RGBA(-1000000000.000, 1000000000.000, 0.500, -0.000)");
  EXPECT_EQ(std::string_view(ToText(-3.4028235e38f)), "-3.4028235e+38");
  EXPECT_EQ(std::string_view(ToText(0.0025f)), "0.0025");
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so the
  // plain literal would have a wider type.
  EXPECT_EQ(std::string_view(ToText(-2147483647 - 1)), "-2147483648");
  EXPECT_EQ(std::string_view(ToText(false)), "false");
}

// The sun shines along its rotated forward axis: pitched 90 degrees it points straight down.
TEST(SunLightTest, DirectionFollowsRotation) {
  struct Case {
    Vec3 euler, dir;
  };
  // A yaw of 90 turns the forward axis from +z to +x.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 1}}, Case{{90, 0, 0}, {0, -1, 0}}, Case{{0, 90, 0}, {1, 0, 0}}}) {
    SunLight sun;
    sun.eulerAngles = c.euler;
    Vec3 d = sun.direction();
    EXPECT_NEAR(d.x, c.dir.x, 1e-5f);
    EXPECT_NEAR(d.y, c.dir.y, 1e-5f);
    EXPECT_NEAR(d.z, c.dir.z, 1e-5f);
  }
}
