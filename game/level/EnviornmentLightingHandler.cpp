#include "game/level/EnviornmentLightingHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/level/LightingScriptable.h"
#include "game/player/GenericVariables.h"

namespace game {

using engine::Log;
using engine::RenderSettings;
using engine::ToString;

namespace {
void Report(const char* prefix, const std::string& value) { Log::Info(prefix + value); }
}  // namespace

void EnviornmentLightingHandler::Awake() {
  if (!Instance) Instance = this;
}

void EnviornmentLightingHandler::ChangeEnviornmentLighting(const LightingScriptable* _rendereLight) {
  if (!_rendereLight) {
    Log::Error("ChangeEnviornmentLighting() no lighting preset given; lighting left unchanged");
    return;
  }
  const LightingScriptable& light = *_rendereLight;
  Log::Info("Scriptable Lighting Object is : " + light.name);

  if (light._skyBoxMaterial) {
    RenderSettings::SetSkybox(light._skyBoxMaterial);
    const auto& sky = RenderSettings::skybox();
    Report("ChangeEnviornmentLighting() Skybox Material : ", sky ? sky->name : "None");
  }
  if (light._sunSource) RenderSettings::SetSun(light._sunSource);
  RenderSettings::SetSubtractiveShadowColor(light._realtimeShadowColor);

  // Modes go to the renderer as authored numbers; the branches test the preset's own fields.
  RenderSettings::SetAmbientMode(static_cast<engine::AmbientMode>(light._enviornementLightingSource));
  Report("ChangeEnviornmentLighting() Environement Light Source mode : ", ToString(static_cast<int>(RenderSettings::ambientMode())));
  if (light._enviornementLightingSource == 3) {
    RenderSettings::SetAmbientLight(light._ambientColor);
    Report("ChangeEnviornmentLighting() _ambientColor : ", ToString(RenderSettings::ambientLight()));
  } else if (light._enviornementLightingSource == 1) {
    RenderSettings::SetAmbientSkyColor(light._skyColor);
    Report("ChangeEnviornmentLighting() _skyColor : ", ToString(RenderSettings::ambientSkyColor()));
    RenderSettings::SetAmbientEquatorColor(light._equatorColor);
    Report("ChangeEnviornmentLighting() _equatorColor : ", ToString(RenderSettings::ambientEquatorColor()));
    RenderSettings::SetAmbientGroundColor(light._groundColor);
    Report("ChangeEnviornmentLighting() _groundColor : ", ToString(RenderSettings::ambientGroundColor()));
  } else if (light._enviornementLightingSource == 0) {
    RenderSettings::SetAmbientIntensity(light._intensityMultiplier);
    Report("ChangeEnviornmentLighting() _intensityMultiplier : ", ToString(RenderSettings::ambientIntensity()));
  }

  RenderSettings::SetDefaultReflectionMode(
      static_cast<engine::DefaultReflectionMode>(light._environmentReflectionsSource));
  Report("ChangeEnviornmentLighting() Reflection mode : ", ToString(static_cast<int>(RenderSettings::defaultReflectionMode())));
  if (light._environmentReflectionsSource == 1) {
    if (light._cubemapTexture) {
      RenderSettings::SetCustomReflection(light._cubemapTexture);
      const auto& cube = RenderSettings::customReflection();
      Report("ChangeEnviornmentLighting() Reflection custom Texture : ", cube ? *cube : "None");
    }
  } else if (light._environmentReflectionsSource == 0) {
    RenderSettings::SetDefaultReflectionResolution(light._reflectionResolution);
    Report("ChangeEnviornmentLighting() Reflection resolution : ", ToString(RenderSettings::defaultReflectionResolution()));
  }
  RenderSettings::SetReflectionIntensity(light._reflectionIntensityMultiplier);
  Report("ChangeEnviornmentLighting() reflectionIntensity : ", ToString(RenderSettings::reflectionIntensity()));
  RenderSettings::SetReflectionBounces(light._reflectionBounces);
  Report("ChangeEnviornmentLighting() reflectionBounces : ", ToString(RenderSettings::reflectionBounces()));

  // Fog costs too much on weak devices; halo and flares keep whatever they were.
  if (GenericVariables::isLowEndDevice) {
    Log::Info("Fog will not apply on Low End Device");
    RenderSettings::SetFog(false);
    return;
  }

  RenderSettings::SetFog(light._enableFog);
  Report("ChangeEnviornmentLighting() Fog is : ", ToString(RenderSettings::fog()));
  if (RenderSettings::fog()) {
    RenderSettings::SetFogMode(static_cast<engine::FogMode>(light._fogMode));
    Report("ChangeEnviornmentLighting() Fog mode is : ", ToString(static_cast<int>(RenderSettings::fogMode())));
    RenderSettings::SetFogColor(light._fogColor);
    Report("ChangeEnviornmentLighting() fogColor is : ", ToString(RenderSettings::fogColor()));
    if (light._fogMode == 2) {
      RenderSettings::SetFogDensity(light._fogDensity);
      Report("ChangeEnviornmentLighting() fogDensity is : ", ToString(RenderSettings::fogDensity()));
    } else if (light._fogMode == 3) {
      // The squared-mode density has its own authored field, so an author can tune it without
      // touching the exponential value. A preset that leaves it at 0 (no fog at all, never what
      // someone switching squared fog on means) keeps using _fogDensity as it always did.
      RenderSettings::SetFogDensity(light._fogDensitySquared != 0.0f ? light._fogDensitySquared : light._fogDensity);
      Report("ChangeEnviornmentLighting() fogDensity is : ", ToString(RenderSettings::fogDensity()));
    } else if (light._fogMode == 1) {
      RenderSettings::SetFogStartDistance(light._fogStart);
      Report("ChangeEnviornmentLighting() fogStartDistance is : ", ToString(RenderSettings::fogStartDistance()));
      RenderSettings::SetFogEndDistance(light._fogEnd);
      Report("ChangeEnviornmentLighting() fogEndDistance is : ", ToString(RenderSettings::fogEndDistance()));
    }
  }

  RenderSettings::SetHaloStrength(light._HaloStrength);
  Report("ChangeEnviornmentLighting() Fog haloStrength : ", ToString(RenderSettings::haloStrength()));
  RenderSettings::SetFlareFadeSpeed(light._FlareFadeSpeed);
  Report("ChangeEnviornmentLighting() Fog flareFadeSpeed : ", ToString(RenderSettings::flareFadeSpeed()));
  RenderSettings::SetFlareStrength(light._FlareStrength);
  Report("ChangeEnviornmentLighting() Fog flareStrength : ", ToString(RenderSettings::flareStrength()));
}

}  // namespace game
