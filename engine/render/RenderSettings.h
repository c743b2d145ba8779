#pragma once
// The scene-wide environment the renderer draws with: sky, sun, ambient light, reflections, fog,
// halo and lens flares. Plain data with static access, one set per run. The gameplay scene calls
// ResetToDefaults() when it loads, so anything a lighting preset leaves alone keeps the values of
// a freshly loaded scene. Everything set here reads back exactly as it was stored (mode numbers
// included, even ones the renderer does not know), so callers can log what the renderer holds.
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// A procedural sky: a vertical gradient through three colours, drifting clouds and the sun's disc
// where the sun light comes from.
struct SkyMaterial {
  std::string name;
  Color top{0.35f, 0.55f, 0.85f, 1.0f};
  Color horizon{0.75f, 0.82f, 0.9f, 1.0f};
  Color bottom{0.3f, 0.28f, 0.25f, 1.0f};
  float clouds = 0;              // 0 clear .. 1 overcast
  Color cloudColor{1, 1, 1, 1};
  float sunSize = 0;             // degrees across the disc; 0 draws none
  friend bool operator==(const SkyMaterial&, const SkyMaterial&) = default;
};

// The directional light used as the sun. Rotation is Euler degrees; the light shines along the
// rotated +z axis.
struct SunLight {
  std::string name;
  Vec3 eulerAngles{50.0f, -30.0f, 0.0f};
  Color color{1.0f, 0.956f, 0.839f, 1.0f};
  float intensity = 1.0f;
  Vec3 direction() const { return EulerQuat(eulerAngles) * Vec3(0, 0, 1); }
  friend bool operator==(const SunLight&, const SunLight&) = default;
};

enum class AmbientMode : int { Skybox = 0, Trilight = 1, Flat = 3 };
enum class DefaultReflectionMode : int { Skybox = 0, Custom = 1 };
enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  RenderSettings() = delete;

  // Back to the values a freshly loaded scene brings with it.
  static void ResetToDefaults();

  static const std::optional<SkyMaterial>& skybox();
  static void SetSkybox(std::optional<SkyMaterial> material);
  static const std::optional<SunLight>& sun();
  static void SetSun(std::optional<SunLight> light);
  static Color subtractiveShadowColor();
  static void SetSubtractiveShadowColor(const Color& c);

  static AmbientMode ambientMode();
  static void SetAmbientMode(AmbientMode mode);
  static float ambientIntensity();
  static void SetAmbientIntensity(float v);
  static Color ambientLight();  // the flat colour
  static void SetAmbientLight(const Color& c);
  static Color ambientSkyColor();
  static void SetAmbientSkyColor(const Color& c);
  static Color ambientEquatorColor();
  static void SetAmbientEquatorColor(const Color& c);
  static Color ambientGroundColor();
  static void SetAmbientGroundColor(const Color& c);

  static DefaultReflectionMode defaultReflectionMode();
  static void SetDefaultReflectionMode(DefaultReflectionMode mode);
  static int defaultReflectionResolution();
  static void SetDefaultReflectionResolution(int v);
  static const std::optional<std::string>& customReflection();  // cube map name
  static void SetCustomReflection(std::optional<std::string> cubeMap);
  static float reflectionIntensity();
  static void SetReflectionIntensity(float v);
  static int reflectionBounces();
  static void SetReflectionBounces(int v);

  static bool fog();
  static void SetFog(bool on);
  static FogMode fogMode();
  static void SetFogMode(FogMode mode);
  static Color fogColor();
  static void SetFogColor(const Color& c);
  static float fogDensity();
  static void SetFogDensity(float v);
  static float fogStartDistance();
  static void SetFogStartDistance(float v);
  static float fogEndDistance();
  static void SetFogEndDistance(float v);

  static float haloStrength();
  static void SetHaloStrength(float v);
  static float flareFadeSpeed();
  static void SetFlareFadeSpeed(float v);
  static float flareStrength();
  static void SetFlareStrength(float v);
};

// The textual form of render values in log lines, used everywhere so lines compare exactly:
// colours as "RGBA(1.000, 0.500, 0.250, 1.000)", floats in their shortest exact form ("0.0025",
// "1", "-3.5"), ints in decimal, bools as "true"/"false".
std::string ToString(const Color& c);
std::string ToString(float v);
std::string ToString(int v);
std::string ToString(bool v);
// The same texts written into a buffer the caller keeps (a line built in play allocates nothing).
struct ValueText {
  char text[96];
  std::size_t size = 0;
  operator std::string_view() const { return {text, size}; }
};
ValueText ToText(const Color& c);
ValueText ToText(float v);
ValueText ToText(int v);
ValueText ToText(bool v);

}  // namespace engine
