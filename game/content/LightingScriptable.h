#pragma once
// One authored lighting preset: the scene-wide sky, sun, ambient, reflection, fog, halo and flare
// values a level asks for. Presets live in content/lighting.json as
//   {"presets": [{"name": "Day", "_skyBoxMaterial": {...}, "_fogMode": 1, ...}, ...]}
// with every key spelled exactly as the field below (leading underscore included). Colours are
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. References are optional: the sky is
// {"name", "top", "horizon", "bottom"}, the sun {"name", "rotation": [x, y, z], "color",
// "intensity"}, cube map and halo texture are names; absent or null means none.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class ContentFile;
}  // namespace engine

namespace game {

struct LightingScriptable;
// Presets by name. Map nodes never move, so pointers handed to levels stay valid while it lives.
using LightingLibrary = std::map<std::string, LightingScriptable, std::less<>>;

struct LightingScriptable {
  std::string name;

  // Authored fields, in their authored order.
  std::optional<engine::SkyMaterial> _skyBoxMaterial;
  std::optional<engine::SunLight> _sunSource;
  engine::Color _realtimeShadowColor;
  int _enviornementLightingSource = 0;  // 0 skybox, 1 gradient, 3 flat
  float _intensityMultiplier = 0;
  engine::Color _ambientColor;
  engine::Color _skyColor;
  engine::Color _equatorColor;
  engine::Color _groundColor;
  int _environmentReflectionsSource = 0;  // 0 sky, 1 custom cube map
  int _reflectionResolution = 0;
  std::optional<std::string> _cubemapTexture;
  float _reflectionIntensityMultiplier = 0;
  int _reflectionBounces = 0;
  bool _enableFog = true;
  int _fogMode = 0;  // 1 linear, 2 exponential, 3 exponential squared
  std::optional<std::string> _haloTexture;
  engine::Color _fogColor;
  float _fogStart = 0;
  float _fogEnd = 0;
  float _fogDensity = 0;
  float _fogDensitySquared = 0;
  float _HaloStrength = 0;
  float _FlareFadeSpeed = 0;
  float _FlareStrength = 0;

  bool IsFlatLightingMode() const { return _enviornementLightingSource == 3; }
  bool IsTrilightLightingMode() const { return _enviornementLightingSource == 1; }
  bool IsSkyboxLightingMode() const { return _enviornementLightingSource == 0; }
  bool IsSkyboxReflectionMode() const { return _environmentReflectionsSource == 0; }
  bool IsCustomReflectionMode() const { return _environmentReflectionsSource == 1; }
  bool IsLinearFogMode() const { return _fogMode == 1; }
  bool IsExponentialFogMode() const { return _fogMode == 2; }
  bool IsExponentialSquaredFogMode() const { return _fogMode == 3; }
  bool IsFogTrue() const { return _enableFog; }
  bool IsFogFalse() const { return !_enableFog; }

  // Every good preset of a file; a bad one is skipped with an error line naming it.
  static LightingLibrary LoadLibrary(const engine::ContentFile& file);
  // The same from a path; a missing or malformed file logs and gives an empty library.
  static LightingLibrary LoadLibrary(const std::string& path);
  // The preset of that name, or null.
  static const LightingScriptable* Find(const LightingLibrary& library, std::string_view name);
};

}  // namespace game
