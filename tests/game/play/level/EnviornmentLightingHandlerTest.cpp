/*
 * Applies lighting presets through the handler and checks both the global render settings and the
 * log lines, whose order shows the order of the steps. The steps run from sky and sun through
 * ambient light and reflections to fog, halo and flares. Most tests start from one full preset and
 * change a single mode or field, then compare with values noted beforehand to show what was left
 * alone. Since the render settings are shared by the whole program, they have to be put back to
 * their defaults between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "game/level/EnviornmentLightingHandler.h"
#include "game/content/LightingScriptable.h"
#include "game/player/GenericVariables.h"
#include "tests/support/StoreFixture.h"

using engine::Color;
using engine::RenderSettings;
using game::EnviornmentLightingHandler;
using game::LightingScriptable;

namespace {

class Lighting : public testing_support::StoreFixture {
 protected:
  // The settings are static and outlive the fixture. They are reset here so that a test does not
  // start from another's values, and again in the destructor so that none are left behind.
  Lighting() {
    RenderSettings::ResetToDefaults();
    handler = engine::GameObject::Create("Lighting")->AddComponent<EnviornmentLightingHandler>();
  }
  ~Lighting() override { RenderSettings::ResetToDefaults(); }

  // Clears the log first, so the returned lines come from this one call. Lines logged by earlier
  // setup or by a previous case would otherwise shift the positions that some tests rely on.
  std::vector<std::string> Apply(const LightingScriptable* preset) {
    log.Clear();
    handler->ChangeEnviornmentLighting(preset);
    return log.texts();
  }
  // Lines with this prefix, in order.
  std::vector<std::string> With(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the very start of the line, which makes it a prefix
    // test.
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  EnviornmentLightingHandler* handler = nullptr;
};

// The colours all differ, so a value that lands in the wrong setting is noticed.
const Color kA{0.5f, 0.25f, 1, 1}, kB{0.1f, 0.2f, 0.3f, 1}, kC{0, 0, 0, 0.5f}, kFog{0.75f, 0.75f, 0.5f, 1};

// Gradient ambient, custom cube map, linear fog: every kind of step runs.
LightingScriptable FullPreset() {
  // Fields of modes that are not selected are filled in as well. If a step for the wrong mode ran,
  // its value would appear in the log or in the settings.
  LightingScriptable p;
  p.name = "Dusk";
  p._skyBoxMaterial = engine::SkyMaterial{"DuskSky", kA, kB, kC};
  p._sunSource = engine::SunLight{"Sun", {20, 40, 0}, kA, 0.8f};
  p._realtimeShadowColor = kB;
  p._enviornementLightingSource = 1;
  p._intensityMultiplier = 9;  // not used in gradient mode
  p._ambientColor = kC;        // nor this
  p._skyColor = kA;
  p._equatorColor = kB;
  p._groundColor = kC;
  p._environmentReflectionsSource = 1;
  p._reflectionResolution = 32;  // not used with a cube map
  p._cubemapTexture = "DuskCube";
  p._reflectionIntensityMultiplier = 0.75f;
  p._reflectionBounces = 2;
  p._enableFog = true;
  p._fogMode = 1;
  p._fogColor = kFog;
  p._fogStart = 10;
  p._fogEnd = 120.5f;
  p._fogDensity = 0.3f;  // not used in linear mode
  p._HaloStrength = 0.5f;
  p._FlareFadeSpeed = 3;
  p._FlareStrength = 1.25f;
  return p;
}

}  // namespace

// The whole list is compared, so an extra, missing or reordered line fails the test.
TEST_F(Lighting, FullPresetLogsEveryReadBackValueInOrder) {
  LightingScriptable p = FullPreset();
  std::vector<std::string> expected = {
      "Scriptable Lighting Object is : Dusk",
      "ChangeEnviornmentLighting() Skybox Material : DuskSky",
      "ChangeEnviornmentLighting() Environement Light Source mode : 1",
      "ChangeEnviornmentLighting() _skyColor : RGBA(0.500, 0.250, 1.000, 1.000)",
      "ChangeEnviornmentLighting() _equatorColor : RGBA(0.100, 0.200, 0.300, 1.000)",
      "ChangeEnviornmentLighting() _groundColor : RGBA(0.000, 0.000, 0.000, 0.500)",
      "ChangeEnviornmentLighting() Reflection mode : 1",
      "ChangeEnviornmentLighting() Reflection custom Texture : DuskCube",
      "ChangeEnviornmentLighting() reflectionIntensity : 0.75",
      "ChangeEnviornmentLighting() reflectionBounces : 2",
      "ChangeEnviornmentLighting() Fog is : true",
      "ChangeEnviornmentLighting() Fog mode is : 1",
      "ChangeEnviornmentLighting() fogColor is : RGBA(0.750, 0.750, 0.500, 1.000)",
      "ChangeEnviornmentLighting() fogStartDistance is : 10",
      "ChangeEnviornmentLighting() fogEndDistance is : 120.5",
      "ChangeEnviornmentLighting() Fog haloStrength : 0.5",
      "ChangeEnviornmentLighting() Fog flareFadeSpeed : 3",
      "ChangeEnviornmentLighting() Fog flareStrength : 1.25",
  };
  EXPECT_EQ(Apply(&p), expected);
  // The sun and the shadow colour have no log line of their own, so these can be checked only by
  // reading the settings back.
  EXPECT_EQ(RenderSettings::skybox(), p._skyBoxMaterial);
  EXPECT_EQ(RenderSettings::sun(), p._sunSource);
  EXPECT_EQ(RenderSettings::subtractiveShadowColor(), kB);
  EXPECT_EQ(RenderSettings::customReflection(), std::optional<std::string>("DuskCube"));
  EXPECT_EQ(RenderSettings::fogMode(), engine::FogMode::Linear);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 120.5f);
}

// Only the values of the preset's ambient mode are applied; the rest keep the scene's own.
TEST_F(Lighting, AmbientModeSelectsWhichAmbientValuesApply) {
  // Taken while the defaults set by the fixture are in force. These are the values expected for
  // each group that a mode does not touch.
  const Color flat0 = RenderSettings::ambientLight(), sky0 = RenderSettings::ambientSkyColor(),
              eq0 = RenderSettings::ambientEquatorColor(), ground0 = RenderSettings::ambientGroundColor();
  const float intensity0 = RenderSettings::ambientIntensity();
  struct Case {
    int mode;
    bool flat, gradient, intensity;
    std::vector<std::string> lines;
  };
  // The trailing underscore selects just the ambient value lines. The line that reports the light
  // source mode has no underscore there and is left out.
  const std::string pre = "ChangeEnviornmentLighting() _";
  for (const Case& c : {
           Case{3, true, false, false, {pre + "ambientColor : RGBA(0.000, 0.000, 0.000, 0.500)"}},
           Case{1, false, true, false, {pre + "skyColor : RGBA(0.500, 0.250, 1.000, 1.000)",
                                        pre + "equatorColor : RGBA(0.100, 0.200, 0.300, 1.000)",
                                        pre + "groundColor : RGBA(0.000, 0.000, 0.000, 0.500)"}},
           Case{0, false, false, true, {pre + "intensityMultiplier : 9"}},
           Case{2, false, false, false, {}},  // not a listed mode: none of the mode steps
       }) {
    SCOPED_TRACE(c.mode);
    // Needed in every round. The first case sets the flat colour to kC, and the second expects the
    // default flat colour again.
    RenderSettings::ResetToDefaults();
    LightingScriptable p = FullPreset();
    p._enviornementLightingSource = c.mode;
    std::vector<std::string> lines = Apply(&p);
    EXPECT_EQ(With(lines, pre), c.lines);
    // The mode itself is stored even when it is 2, which has no values of its own to apply.
    EXPECT_EQ(static_cast<int>(RenderSettings::ambientMode()), c.mode);
    EXPECT_EQ(RenderSettings::ambientLight(), c.flat ? kC : flat0);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), c.gradient ? kA : sky0);
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), c.gradient ? kB : eq0);
    EXPECT_EQ(RenderSettings::ambientGroundColor(), c.gradient ? kC : ground0);
    // The multiplier of 9 counts only in mode 0. In the other modes the preset still holds it, but
    // the scene's intensity stays.
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), c.intensity ? 9.0f : intensity0);
  }
}

// Mode 1 uses the cube map and mode 0 the resolution. Neither stands in for the other: mode 1
// without a cube map leaves the resolution at its default, and mode 0 ignores the cube map that
// the preset does have.
TEST_F(Lighting, ReflectionModeSelectsCubeMapOrResolution) {
  const int resolution0 = RenderSettings::defaultReflectionResolution();
  struct Case {
    int mode;
    bool cube;
    std::optional<std::string> expectCube;
    int expectResolution;
    std::vector<std::string> lines;
  };
  // The capital R matters: the lines for reflectionIntensity and reflectionBounces start with a
  // small letter, are logged in every mode and are not wanted here.
  const std::string pre = "ChangeEnviornmentLighting() Reflection ";
  for (const Case& c : {
           Case{1, true, "DuskCube", resolution0, {pre + "mode : 1", pre + "custom Texture : DuskCube"}},
           Case{1, false, std::nullopt, resolution0, {pre + "mode : 1"}},  // neither cube map nor resolution
           Case{0, true, std::nullopt, 32, {pre + "mode : 0", pre + "resolution : 32"}},
       }) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.cube ? " with cube map" : " without cube map"));
    // Without the reset the cube map set by the first case would still be there in the second,
    // which expects none.
    RenderSettings::ResetToDefaults();
    LightingScriptable p = FullPreset();
    p._environmentReflectionsSource = c.mode;
    if (!c.cube) p._cubemapTexture.reset();
    EXPECT_EQ(With(Apply(&p), pre), c.lines);
    EXPECT_EQ(RenderSettings::customReflection(), c.expectCube);
    EXPECT_EQ(RenderSettings::defaultReflectionResolution(), c.expectResolution);
  }
}

// The fog colour is applied in every mode. Mode 2 adds the density, mode 3 the squared density and
// mode 1 the two distances, while the unlisted mode 5 adds nothing. In mode 3 a squared density of
// 0.05 wins over the plain 0.02, but 0 counts as not filled in and gives 0.02.
TEST_F(Lighting, FogModeSelectsDensityOrDistances) {
  struct Case {
    int mode;
    float density, densitySquared;
    float expectDensity;
    std::vector<std::string> lines;
  };
  const float density0 = RenderSettings::fogDensity();
  // The small f picks fogColor, fogDensity and the distances. The lines for the fog switch, the
  // mode, halo and flares have a capital F, so the mode line is checked separately below.
  const std::string pre = "ChangeEnviornmentLighting() fog";
  for (const Case& c : {
           Case{2, 0.02f, 0.05f, 0.02f, {pre + "Color is : RGBA(0.750, 0.750, 0.500, 1.000)", pre + "Density is : 0.02"}},
           // Squared fog reads its own field when the author filled it in, else the plain density.
           Case{3, 0.02f, 0.05f, 0.05f, {pre + "Color is : RGBA(0.750, 0.750, 0.500, 1.000)", pre + "Density is : 0.05"}},
           Case{3, 0.02f, 0.0f, 0.02f, {pre + "Color is : RGBA(0.750, 0.750, 0.500, 1.000)", pre + "Density is : 0.02"}},
           Case{1, 0.02f, 0.05f, density0,
                {pre + "Color is : RGBA(0.750, 0.750, 0.500, 1.000)", pre + "StartDistance is : 10",
                 pre + "EndDistance is : 120.5"}},
           Case{5, 0.02f, 0.05f, density0, {pre + "Color is : RGBA(0.750, 0.750, 0.500, 1.000)"}},
       }) {
    SCOPED_TRACE(c.mode);
    RenderSettings::ResetToDefaults();
    LightingScriptable p = FullPreset();
    p._fogMode = c.mode;
    p._fogDensity = c.density;
    p._fogDensitySquared = c.densitySquared;
    std::vector<std::string> lines = Apply(&p);
    EXPECT_EQ(With(lines, pre), c.lines);
    // The mode is set and logged as given, even for 5, where no density or distance follows.
    EXPECT_EQ(With(lines, "ChangeEnviornmentLighting() Fog mode is : "),
              std::vector<std::string>{"ChangeEnviornmentLighting() Fog mode is : " + std::to_string(c.mode)});
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), c.expectDensity);
  }
}

// Fog off skips the fog values but still sets halo and flares.
TEST_F(Lighting, FogOffLeavesFogValuesButSetsHaloAndFlares) {
  const engine::FogMode mode0 = RenderSettings::fogMode();
  const Color colour0 = RenderSettings::fogColor();
  // Switched on beforehand, so that the false seen afterwards must come from the preset.
  RenderSettings::SetFog(true);
  LightingScriptable p = FullPreset();
  p._enableFog = false;
  std::vector<std::string> lines = Apply(&p);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogMode(), mode0);
  EXPECT_EQ(RenderSettings::fogColor(), colour0);
  // Taking the last four lines also proves that no mode, colour or distance line stands between
  // the fog switch and the halo.
  std::vector<std::string> tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ChangeEnviornmentLighting() Fog is : false",
                                            "ChangeEnviornmentLighting() Fog haloStrength : 0.5",
                                            "ChangeEnviornmentLighting() Fog flareFadeSpeed : 3",
                                            "ChangeEnviornmentLighting() Fog flareStrength : 1.25"}));
}

// On a low-end device the preset's whole fog step is replaced by switching fog off, and this
// includes halo and flares. That differs from a preset with fog disabled, which still sets them.
TEST_F(Lighting, LowEndDeviceSwitchesFogOffAndLeavesHaloAndFlares) {
  game::GenericVariables::isLowEndDevice = true;
  RenderSettings::SetFog(true);
  // These three values differ from the preset's 0.5, 3 and 1.25, so any overwriting would be seen.
  RenderSettings::SetHaloStrength(0.33f);
  RenderSettings::SetFlareFadeSpeed(7);
  RenderSettings::SetFlareStrength(0.2f);
  const Color colour0 = RenderSettings::fogColor();
  LightingScriptable p = FullPreset();
  std::vector<std::string> lines = Apply(&p);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), colour0);
  EXPECT_FLOAT_EQ(RenderSettings::haloStrength(), 0.33f);
  EXPECT_FLOAT_EQ(RenderSettings::flareFadeSpeed(), 7.0f);
  EXPECT_FLOAT_EQ(RenderSettings::flareStrength(), 0.2f);
  // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Fog will not apply on Low End Device");
  // The last reflection line comes directly before the message, so the usual line reporting the
  // fog switch is not logged either.
  EXPECT_EQ(lines[lines.size() - 2], "ChangeEnviornmentLighting() reflectionBounces : 2");
  // Everything before the fog step is still applied.
  EXPECT_EQ(RenderSettings::skybox(), p._skyBoxMaterial);
  EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 0.75f);
}

// A preset without sky or sun is valid. Those two steps are skipped, and the remaining ones run as
// usual.
TEST_F(Lighting, MissingSkyAndSunKeepTheScenesOwn) {
  const auto sky0 = RenderSettings::skybox();
  const auto sun0 = RenderSettings::sun();
  // If the defaults had no sky, the comparison below would only match one missing value with
  // another and prove nothing.
  ASSERT_TRUE(sky0.has_value());
  LightingScriptable p = FullPreset();
  p._skyBoxMaterial.reset();
  p._sunSource.reset();
  std::vector<std::string> lines = Apply(&p);
  EXPECT_EQ(RenderSettings::skybox(), sky0);
  EXPECT_EQ(RenderSettings::sun(), sun0);
  EXPECT_TRUE(With(lines, "ChangeEnviornmentLighting() Skybox Material").empty());
  // Index 1 is the line right after the preset's name, where the skybox line would otherwise be.
  EXPECT_EQ(lines.at(1), "ChangeEnviornmentLighting() Environement Light Source mode : 1");
  EXPECT_EQ(RenderSettings::subtractiveShadowColor(), kB);  // the step after them still runs
}

// A null preset is reported and not followed. The single error line shows that no step ran, and
// the halo and sky stand for the last and the first of the steps.
TEST_F(Lighting, NullPresetLogsAnErrorAndChangesNothing) {
  const float halo0 = RenderSettings::haloStrength();
  const auto sky0 = RenderSettings::skybox();
  std::vector<std::string> lines = Apply(nullptr);
  // Must hold before element 0 is read on the next line, so it ends the test when it fails.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_FLOAT_EQ(RenderSettings::haloStrength(), halo0);
  EXPECT_EQ(RenderSettings::skybox(), sky0);
}

// A later handler does not take over while the first one lives. When the first is destroyed
// Instance becomes null and is not passed on to the second. The next handler to be created claims
// it.
TEST_F(Lighting, InstanceIsTheFirstLiveHandler) {
  EXPECT_EQ(EnviornmentLightingHandler::Instance, handler);
  auto* second = engine::GameObject::Create("Second")->AddComponent<EnviornmentLightingHandler>();
  EXPECT_EQ(EnviornmentLightingHandler::Instance, handler);
  engine::GameObject::Destroy(&handler->gameObject());
  // The frame lets the destruction finish, and Instance is expected to be null only after that.
  engine.Step(0.02);
  EXPECT_TRUE(EnviornmentLightingHandler::Instance == nullptr);
  auto* third = engine::GameObject::Create("Third")->AddComponent<EnviornmentLightingHandler>();
  EXPECT_EQ(EnviornmentLightingHandler::Instance, third);
  (void)second;
}
