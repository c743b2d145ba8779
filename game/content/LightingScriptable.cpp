/*
 * Loads lighting presets from a content file into a map by name and looks them up there. The path
 * overload opens the file and hands it to the other one, which parses each entry on its own, so a
 * bad preset is logged and left out while the rest are kept. Errors gather on the shared file, and
 * each preset is judged by whether it added to them. Find then serves names from the finished map.
 */
#include "game/content/LightingScriptable.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"

namespace game {

using engine::Color;
using engine::JsonNode;
using engine::Log;

namespace {

// Has to match the fields ParsePreset reads: a key that is read but not listed here gets its
// preset refused. A new field needs an entry, a higher array size and a line in ParsePreset.
constexpr std::array<std::string_view, 26> kKeys = {
    "name",
    "_skyBoxMaterial",
    "_sunSource",
    "_realtimeShadowColor",
    "_enviornementLightingSource",
    "_intensityMultiplier",
    "_ambientColor",
    "_skyColor",
    "_equatorColor",
    "_groundColor",
    "_environmentReflectionsSource",
    "_reflectionResolution",
    "_cubemapTexture",
    "_reflectionIntensityMultiplier",
    "_reflectionBounces",
    "_enableFog",
    "_fogMode",
    "_haloTexture",
    "_fogColor",
    "_fogStart",
    "_fogEnd",
    "_fogDensity",
    "_fogDensitySquared",
    "_HaloStrength",
    "_FlareFadeSpeed",
    "_FlareStrength",
};

// An explicit null counts as not there, so an author can write out a reference and still have
// none.
bool Absent(const JsonNode& node, std::string_view key) { return !node.Has(key) || node[key].IsNull(); }

std::optional<std::string> OptionalName(const JsonNode& node, std::string_view key) {
  if (Absent(node, key)) return std::nullopt;
  return node.String(key);
}

// Only a whole missing sky gives nullopt. Inside a sky that is given, a colour or cloud value left
// out keeps the default SkyMaterial starts with.
std::optional<engine::SkyMaterial> OptionalSky(const JsonNode& node, std::string_view key) {
  if (Absent(node, key)) return std::nullopt;
  JsonNode sky = node.Object(key);
  engine::SkyMaterial m;
  m.name = sky.String("name");
  m.top = sky.ColorAt("top", m.top);
  m.horizon = sky.ColorAt("horizon", m.horizon);
  m.bottom = sky.ColorAt("bottom", m.bottom);
  m.clouds = sky.Float("clouds", 0, 1, m.clouds);
  m.cloudColor = sky.ColorAt("cloudColor", m.cloudColor);
  m.sunSize = sky.Float("sunSize_deg", 0, 30, m.sunSize);
  return m;
}

// Works like OptionalSky: no sun at all gives nullopt, while a given sun falls back to SunLight's
// own defaults for rotation, colour and intensity.
std::optional<engine::SunLight> OptionalSun(const JsonNode& node, std::string_view key) {
  if (Absent(node, key)) return std::nullopt;
  JsonNode sun = node.Object(key);
  engine::SunLight l;
  l.name = sun.String("name");
  l.eulerAngles = sun.Vec3At("rotation", l.eulerAngles);
  l.color = sun.ColorAt("color", l.color);
  l.intensity = sun.Float("intensity", 0.0f, 8.0f, l.intensity);
  return l;
}

// Reads one preset object; false when any field was wrong (each one is reported on the file).
bool ParsePreset(const engine::ContentFile& file, const JsonNode& node, LightingScriptable& out) {
  // The file collects the errors of all presets, so file.ok() would condemn every preset after the
  // first bad one. If one preset raises the count from 0 to 2, the next starts at 2 and is good if
  // it ends at 2.
  std::size_t errorsBefore = file.errors().size();
  LightingScriptable p;
  const Color white;
  p.name = node.String("name");
  // Reports only a name that is a string but empty; a missing name or one of another type is left
  // to the read above, so it isn't reported here as well.
  if (node.Has("name") && node["name"].IsString() && p.name.empty()) node["name"].Fail("a preset name");
  p._skyBoxMaterial = OptionalSky(node, "_skyBoxMaterial");
  p._sunSource = OptionalSun(node, "_sunSource");
  p._realtimeShadowColor = node.ColorAt("_realtimeShadowColor", white);
  p._enviornementLightingSource = node.Int("_enviornementLightingSource", 0);
  p._intensityMultiplier = node.Float("_intensityMultiplier", 0.0f);
  p._ambientColor = node.ColorAt("_ambientColor", white);
  p._skyColor = node.ColorAt("_skyColor", white);
  p._equatorColor = node.ColorAt("_equatorColor", white);
  p._groundColor = node.ColorAt("_groundColor", white);
  p._environmentReflectionsSource = node.Int("_environmentReflectionsSource", 0);
  p._reflectionResolution = node.Int("_reflectionResolution", 0);
  p._cubemapTexture = OptionalName(node, "_cubemapTexture");
  p._reflectionIntensityMultiplier = node.Float("_reflectionIntensityMultiplier", 0.0f);
  p._reflectionBounces = node.Int("_reflectionBounces", 0);
  p._enableFog = node.Bool("_enableFog", true);
  p._fogMode = node.Int("_fogMode", 0);
  p._haloTexture = OptionalName(node, "_haloTexture");
  p._fogColor = node.ColorAt("_fogColor", white);
  p._fogStart = node.Float("_fogStart", 0.0f);
  p._fogEnd = node.Float("_fogEnd", 0.0f);
  p._fogDensity = node.Float("_fogDensity", 0.0f);
  p._fogDensitySquared = node.Float("_fogDensitySquared", 0.0f);
  p._HaloStrength = node.Float("_HaloStrength", 0.0f);
  p._FlareFadeSpeed = node.Float("_FlareFadeSpeed", 0.0f);
  p._FlareStrength = node.Float("_FlareStrength", 0.0f);
  // A misspelt key would otherwise fall back to its default without a word.
  for (const std::string& key : node.Keys())
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) node[key].Fail("a lighting preset field");
  // Handed over even when fields were wrong, because LoadLibrary puts the name in its log line.
  // The return value alone says whether the preset may be used.
  out = std::move(p);
  return file.errors().size() == errorsBefore;
}

}  // namespace

LightingLibrary LightingScriptable::LoadLibrary(const engine::ContentFile& file) {
  LightingLibrary library;
  JsonNode presets = file.root().Array("presets");
  for (const JsonNode& node : presets.Items()) {
    LightingScriptable p;
    // The comma expression reports an entry that isn't an object and then yields false; p keeps
    // its empty name in that case.
    bool good = node.IsObject() ? ParsePreset(file, node, p) : (node.Fail("a lighting preset object"), false);
    // The first good preset of a name wins and later ones are refused. A bad preset never enters
    // the map, so it doesn't use up its name for a correct one further down.
    if (good && library.count(p.name)) {
      node["name"].Fail("a preset name not used before");
      good = false;
    }
    if (!good) {
      // The node's path is in the line because the name can be empty; it tells which entry of the
      // array was meant.
      Log::Error(file.name() + ": lighting preset skipped: " + node.path() + (p.name.empty() ? "" : " (" + p.name + ")"));
      continue;
    }
    // The key is copied from p.name before p is moved from, since a pair builds its first member
    // first. The name is known to be new here, so the insertion succeeds.
    library.emplace(p.name, std::move(p));
  }
  return library;
}

LightingLibrary LightingScriptable::LoadLibrary(const std::string& path) {
  auto file = engine::ContentFile::Load(path);
  // Without a file the library is empty, and Find then gives null for every name.
  if (!file) return {};
  return LoadLibrary(*file);
}

// The map's std::less<> lets a string_view be looked up without building a std::string. The result
// points into the library, so it must not outlive it, and callers have to expect null for an
// unknown name.
const LightingScriptable* LightingScriptable::Find(const LightingLibrary& library, std::string_view name) {
  auto it = library.find(name);
  return it == library.end() ? nullptr : &it->second;
}

}  // namespace game
