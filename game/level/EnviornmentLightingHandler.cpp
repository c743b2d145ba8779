/*
 * Writes one preset into the static render settings in a single pass: sky and sun, ambient light,
 * reflections, fog, then halo and flares. For each group the mode goes first, followed by just the
 * values that mode uses, so values belonging to other modes keep what was set before. Each getter
 * call in the log lines comes after its setter, to report the renderer's value and not the
 * preset's. On a low-end device the pass stops at the fog.
 */
#include "game/level/EnviornmentLightingHandler.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/content/LightingScriptable.h"
#include "game/player/GenericVariables.h"

namespace game {

using engine::Log;
using engine::RenderSettings;
using engine::ToText;

namespace {
// The lighting changes in the first frame of play: its lines are written without allocating.
void Report(const char* prefix, std::string_view value) { Log::Info(prefix, value); }
}  // namespace

void EnviornmentLightingHandler::Awake() {
  // The first handler keeps the role; a later one is neither registered nor destroyed.
  if (!Instance) Instance = this;
}

// The level manager calls this shortly after placing the level's content. A mode number that has
// no branch here is still passed to the renderer, while the values of its group stay as they were.
void EnviornmentLightingHandler::ChangeEnviornmentLighting(const LightingScriptable* _rendereLight) {
  if (!_rendereLight) {
    Log::Error("ChangeEnviornmentLighting() no lighting preset given; lighting left unchanged");
    return;
  }
  const LightingScriptable& light = *_rendereLight;
  Log::Info("Scriptable Lighting Object is : ", light.name);

  // An unset skybox or sun means no change, not removal: the renderer keeps the one it had.
  if (light._skyBoxMaterial) {
    RenderSettings::SetSkybox(light._skyBoxMaterial);
    const auto& sky = RenderSettings::skybox();
    Report("ChangeEnviornmentLighting() Skybox Material : ", sky ? std::string_view(sky->name) : std::string_view("None"));
  }
  if (light._sunSource) RenderSettings::SetSun(light._sunSource);
  RenderSettings::SetSubtractiveShadowColor(light._realtimeShadowColor);

  // Modes go to the renderer as authored numbers; the branches test the preset's own fields.
  RenderSettings::SetAmbientMode(static_cast<engine::AmbientMode>(light._enviornementLightingSource));
  Report("ChangeEnviornmentLighting() Environement Light Source mode : ", ToText(static_cast<int>(RenderSettings::ambientMode())));
  // Mode 3 takes a single colour, mode 1 takes three (sky, equator and ground) and mode 0 takes an
  // intensity. Any other mode sets none of them.
  if (light._enviornementLightingSource == 3) {
    RenderSettings::SetAmbientLight(light._ambientColor);
    Report("ChangeEnviornmentLighting() _ambientColor : ", ToText(RenderSettings::ambientLight()));
  } else if (light._enviornementLightingSource == 1) {
    RenderSettings::SetAmbientSkyColor(light._skyColor);
    Report("ChangeEnviornmentLighting() _skyColor : ", ToText(RenderSettings::ambientSkyColor()));
    RenderSettings::SetAmbientEquatorColor(light._equatorColor);
    Report("ChangeEnviornmentLighting() _equatorColor : ", ToText(RenderSettings::ambientEquatorColor()));
    RenderSettings::SetAmbientGroundColor(light._groundColor);
    Report("ChangeEnviornmentLighting() _groundColor : ", ToText(RenderSettings::ambientGroundColor()));
  } else if (light._enviornementLightingSource == 0) {
    RenderSettings::SetAmbientIntensity(light._intensityMultiplier);
    Report("ChangeEnviornmentLighting() _intensityMultiplier : ", ToText(RenderSettings::ambientIntensity()));
  }

  RenderSettings::SetDefaultReflectionMode(
      static_cast<engine::DefaultReflectionMode>(light._environmentReflectionsSource));
  Report("ChangeEnviornmentLighting() Reflection mode : ", ToText(static_cast<int>(RenderSettings::defaultReflectionMode())));
  // Source 1 brings its own cubemap and source 0 needs a resolution. With source 1 and no cubemap
  // the mode has already changed, and the custom texture stays the one the renderer held.
  if (light._environmentReflectionsSource == 1) {
    if (light._cubemapTexture) {
      RenderSettings::SetCustomReflection(light._cubemapTexture);
      const auto& cube = RenderSettings::customReflection();
      Report("ChangeEnviornmentLighting() Reflection custom Texture : ", cube ? std::string_view(*cube) : std::string_view("None"));
    }
  } else if (light._environmentReflectionsSource == 0) {
    RenderSettings::SetDefaultReflectionResolution(light._reflectionResolution);
    Report("ChangeEnviornmentLighting() Reflection resolution : ", ToText(RenderSettings::defaultReflectionResolution()));
  }
  // Intensity and bounces apply to either source, so they stand outside the branches.
  RenderSettings::SetReflectionIntensity(light._reflectionIntensityMultiplier);
  Report("ChangeEnviornmentLighting() reflectionIntensity : ", ToText(RenderSettings::reflectionIntensity()));
  RenderSettings::SetReflectionBounces(light._reflectionBounces);
  Report("ChangeEnviornmentLighting() reflectionBounces : ", ToText(RenderSettings::reflectionBounces()));

  // Fog costs too much on weak devices; halo and flares keep whatever they were.
  if (GenericVariables::isLowEndDevice) {
    Log::Info("Fog will not apply on Low End Device");
    // Switched off explicitly, because these settings outlast the call and fog may still be on
    // from before.
    RenderSettings::SetFog(false);
    return;
  }

  RenderSettings::SetFog(light._enableFog);
  Report("ChangeEnviornmentLighting() Fog is : ", ToText(RenderSettings::fog()));
  // The renderer's own answer is tested. With fog off, its mode, colour and distances are left
  // untouched.
  if (RenderSettings::fog()) {
    RenderSettings::SetFogMode(static_cast<engine::FogMode>(light._fogMode));
    Report("ChangeEnviornmentLighting() Fog mode is : ", ToText(static_cast<int>(RenderSettings::fogMode())));
    RenderSettings::SetFogColor(light._fogColor);
    Report("ChangeEnviornmentLighting() fogColor is : ", ToText(RenderSettings::fogColor()));
    // Modes 2 and 3 are governed by a density, mode 1 by a start and an end distance. In mode 3, a
    // squared density of 0.05 is used as it is, while 0 falls back to _fogDensity, say 0.02.
    if (light._fogMode == 2) {
      RenderSettings::SetFogDensity(light._fogDensity);
      Report("ChangeEnviornmentLighting() fogDensity is : ", ToText(RenderSettings::fogDensity()));
    } else if (light._fogMode == 3) {
      // The squared-mode density has its own authored field, so an author can tune it without
      // touching the exponential value. A preset that leaves it at 0 (no fog at all, never what
      // someone switching squared fog on means) keeps using _fogDensity as it always did.
      RenderSettings::SetFogDensity(light._fogDensitySquared != 0.0f ? light._fogDensitySquared : light._fogDensity);
      Report("ChangeEnviornmentLighting() fogDensity is : ", ToText(RenderSettings::fogDensity()));
    } else if (light._fogMode == 1) {
      RenderSettings::SetFogStartDistance(light._fogStart);
      Report("ChangeEnviornmentLighting() fogStartDistance is : ", ToText(RenderSettings::fogStartDistance()));
      RenderSettings::SetFogEndDistance(light._fogEnd);
      Report("ChangeEnviornmentLighting() fogEndDistance is : ", ToText(RenderSettings::fogEndDistance()));
    }
  }

  // Reached with fog on or off, since only the low-end return above skips it.
  RenderSettings::SetHaloStrength(light._HaloStrength);
  Report("ChangeEnviornmentLighting() Fog haloStrength : ", ToText(RenderSettings::haloStrength()));
  RenderSettings::SetFlareFadeSpeed(light._FlareFadeSpeed);
  Report("ChangeEnviornmentLighting() Fog flareFadeSpeed : ", ToText(RenderSettings::flareFadeSpeed()));
  RenderSettings::SetFlareStrength(light._FlareStrength);
  Report("ChangeEnviornmentLighting() Fog flareStrength : ", ToText(RenderSettings::flareStrength()));
}

}  // namespace game
