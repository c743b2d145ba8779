/*
 * Checks how lighting presets are read from JSON: defaults, references, colour forms, and errors
 * that cost one preset and not the whole library. Most tests feed a short text through FromText,
 * look a preset up by name with Find, and read the log to see which field was blamed. The last
 * test loads the shipped files instead and matches their presets with the lighting names that the
 * levels use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/json/ContentFile.h"
#include "game/content/GameContent.h"
#include "game/content/LightingScriptable.h"
#include "tests/support/StoreFixture.h"

using engine::Color;
using engine::ContentFile;
using game::LightingLibrary;
using game::LightingScriptable;

namespace {

class Presets : public testing_support::StoreFixture {
 protected:
  // Text that does not parse is recorded as a failure and gives an empty library, so the lookups
  // after it find nothing instead of reading a missing file object.
  LightingLibrary FromText(const std::string& text) {
    auto file = ContentFile::FromText("lighting.json", text);
    EXPECT_TRUE(file.has_value());
    return file ? LightingScriptable::LoadLibrary(*file) : LightingLibrary{};
  }
  // Counts log lines of error level; each comparison adds 0 or 1. A clean load has to leave this
  // at zero.
  std::size_t Errors() const {
    std::size_t n = 0;
    for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Error;
    return n;
  }
};

// The valid neighbour placed before each bad preset. Its fog mode of 2 differs from the default 0,
// so a test can see that the field was really read.
const char* kGood = R"({"name": "Good", "_fogMode": 2, "_fogDensity": 0.01})";

}  // namespace

TEST_F(Presets, AbsentFieldsTakeTheirDefaults) {
  // A reference given as null is treated like an absent one: the preset loads and no error is
  // logged.
  LightingLibrary lib = FromText(R"({"presets": [{"name": "Bare", "_skyBoxMaterial": null}]})");
  const LightingScriptable* p = LightingScriptable::Find(lib, "Bare");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Errors(), 0u);
  const Color white{1, 1, 1, 1};
  EXPECT_FALSE(p->_skyBoxMaterial || p->_sunSource || p->_cubemapTexture || p->_haloTexture);
  for (const Color& c : {p->_realtimeShadowColor, p->_ambientColor, p->_skyColor, p->_equatorColor, p->_groundColor,
                         p->_fogColor})
    EXPECT_EQ(c, white);
  EXPECT_TRUE(p->_enableFog);
  EXPECT_TRUE(p->IsFogTrue());
  EXPECT_TRUE(p->IsSkyboxLightingMode());
  EXPECT_TRUE(p->IsSkyboxReflectionMode());
  // The default mode 0 is none of the three named fog modes, so a preset can have fog enabled
  // while all three mode checks say no.
  EXPECT_EQ(p->_fogMode, 0);
  EXPECT_FALSE(p->IsLinearFogMode() || p->IsExponentialFogMode() || p->IsExponentialSquaredFogMode());
  EXPECT_EQ(p->_reflectionResolution + p->_reflectionBounces, 0);
  EXPECT_EQ(p->_intensityMultiplier + p->_fogEnd + p->_fogDensitySquared + p->_FlareStrength, 0.0f);
}

TEST_F(Presets, ReferencesAndColourFormsAreRead) {
  LightingLibrary lib = FromText(R"({"presets": [{
      "name": "Full",
      "_skyBoxMaterial": {"name": "Sky", "top": "#FF8000FF", "horizon": [0, 0.5, 1]},
      "_sunSource": {"name": "Sun", "rotation": [30, 60, 0], "color": "#FFFFFF80", "intensity": 1.5},
      "_cubemapTexture": "Cube",
      "_haloTexture": "Halo",
      "_enviornementLightingSource": 3,
      "_environmentReflectionsSource": 1,
      "_enableFog": false
  }]})");
  const LightingScriptable* p = LightingScriptable::Find(lib, "Full");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->_skyBoxMaterial && p->_sunSource);
  EXPECT_EQ(p->_skyBoxMaterial->name, "Sky");
  // Hex colours are bytes in the order red, green, blue, alpha: 0x80 is 128, read as 128/255.
  EXPECT_EQ(p->_skyBoxMaterial->top, (Color{1, 128 / 255.0f, 0, 1}));
  // An array of three numbers leaves out alpha, which is then 1.
  EXPECT_EQ(p->_skyBoxMaterial->horizon, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(p->_sunSource->eulerAngles, engine::Vec3(30, 60, 0));
  EXPECT_NEAR(p->_sunSource->color.a, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p->_sunSource->intensity, 1.5f);
  EXPECT_EQ(p->_cubemapTexture, std::optional<std::string>("Cube"));
  EXPECT_EQ(p->_haloTexture, std::optional<std::string>("Halo"));
  // The modes are stored as bare numbers: 3 is flat lighting here and 1 is custom reflection,
  // while 0 means skybox for both.
  EXPECT_TRUE(p->IsFlatLightingMode());
  EXPECT_TRUE(p->IsCustomReflectionMode());
  EXPECT_TRUE(p->IsFogFalse());
}

// A preset with one bad field is skipped with the field named; its neighbours still load.
TEST_F(Presets, BadPresetIsSkippedWithTheFieldNamed) {
  // One bad preset and the part of the error text that has to name its field. The cases cover
  // wrong types, a colour value out of range, a misspelt field, missing names, a name used twice
  // and an entry that is no object.
  struct Case {
    const char* preset;
    const char* namedInError;
  };
  for (const Case& c : {
           Case{R"({"name": "Bad", "_fogDensity": "thick"})", "lighting.json: $.presets[1]._fogDensity: expected number"},
           Case{R"({"name": "Bad", "_fogColor": [2, 0, 0]})", "$.presets[1]._fogColor: expected"},
           Case{R"({"name": "Bad", "_enableFog": 1})", "$.presets[1]._enableFog: expected"},
           Case{R"({"name": "Bad", "_fogDensty": 0.1})", "$.presets[1]._fogDensty: expected a lighting preset field"},
           Case{R"({"name": "Bad", "_skyBoxMaterial": {"top": "#FFFFFFFF"}})", "$.presets[1]._skyBoxMaterial.name"},
           Case{R"({"name": "Bad", "_cubemapTexture": 4})", "$.presets[1]._cubemapTexture: expected"},
           Case{R"({"_fogMode": 1})", "$.presets[1].name"},
           Case{R"({"name": "Good"})", "$.presets[1].name: expected a preset name not used before"},
           Case{R"("Night")", "$.presets[1]: expected a lighting preset object"},
       }) {
    SCOPED_TRACE(c.preset);
    // The cases all report index 1, so an error left over from the case before could pass for this
    // one's.
    log.Clear();
    // The bad preset stands between two good ones, at index 1, which is why the errors say
    // $.presets[1]. "After" shows that loading goes on past it.
    LightingLibrary lib = FromText(std::string(R"({"presets": [)") + kGood + "," + c.preset +
                                   R"(, {"name": "After", "_fogMode": 3}]})");
    EXPECT_EQ(lib.size(), 2u);
    // In the repeated-name case this is the first "Good"; the second one is the preset that gets
    // skipped.
    EXPECT_NE(LightingScriptable::Find(lib, "Good"), nullptr);
    EXPECT_NE(LightingScriptable::Find(lib, "After"), nullptr);
    EXPECT_EQ(LightingScriptable::Find(lib, "Bad"), nullptr);
    EXPECT_TRUE(log.ContainsPart(c.namedInError));
    EXPECT_TRUE(log.ContainsPart("lighting preset skipped: $.presets[1]"));
  }
}

TEST_F(Presets, UnknownNameFindsNothing) {
  LightingLibrary lib = FromText(std::string(R"({"presets": [)") + kGood + "]}");
  EXPECT_EQ(LightingScriptable::Find(lib, "Good")->_fogMode, 2);
  // Names are matched exactly, capitals included, and an unknown name gives null, not a default
  // preset.
  EXPECT_EQ(LightingScriptable::Find(lib, "good"), nullptr);
  EXPECT_EQ(LightingScriptable::Find(lib, "Sunset"), nullptr);
  EXPECT_EQ(LightingScriptable::Find(LightingLibrary{}, "Good"), nullptr);
}

TEST_F(Presets, MissingFileGivesAnEmptyLibraryAndAnErrorLine) {
  // This overload takes a path. A missing file is logged by name and the caller gets an empty
  // library, so Find simply returns null afterwards.
  LightingLibrary lib = LightingScriptable::LoadLibrary(dir / "no-such-lighting.json");
  EXPECT_TRUE(lib.empty());
  EXPECT_TRUE(log.ContainsPart("no-such-lighting.json"));
}

// The shipped presets load cleanly, cover every mode between them, and every level's preset exists.
TEST_F(Presets, ShippedPresetsLoadAndServeEveryLevel) {
  std::string content = game::GameContent::ResolveDir("");
  LightingLibrary lib = LightingScriptable::LoadLibrary(content + "/lighting.json");
  EXPECT_EQ(Errors(), 0u);
  for (const char* name : {"Day", "Evening", "Night"}) EXPECT_NE(LightingScriptable::Find(lib, name), nullptr) << name;
  // Collects the mode numbers in use, so the checks below tell whether each mode still has a
  // preset that exercises it.
  std::set<int> ambient, reflection, fog;
  for (const auto& [name, p] : lib) {
    ambient.insert(p._enviornementLightingSource);
    reflection.insert(p._environmentReflectionsSource);
    fog.insert(p._fogMode);
    // Custom reflection takes its picture from the cubemap, so a preset in that mode has to name
    // one.
    if (p.IsCustomReflectionMode()) {
      EXPECT_TRUE(p._cubemapTexture.has_value()) << name;
    }
  }
  EXPECT_EQ(ambient, (std::set<int>{0, 1, 3}));
  EXPECT_EQ(reflection, (std::set<int>{0, 1}));
  // The default 0 must not appear: a shipped preset that leaves out _fogMode adds it to the set
  // and fails here.
  EXPECT_EQ(fog, (std::set<int>{1, 2, 3}));

  game::GameContent levels = game::GameContent::Load(content);
  // Levels refer to presets by name only, so a renamed preset or a typing error in a level shows
  // up here, with the level's file in the message.
  for (const auto& level : levels.levels)
    EXPECT_NE(LightingScriptable::Find(lib, level.lighting), nullptr) << level.file << ": " << level.lighting;
}
