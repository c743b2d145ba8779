/*
 * Keeps one set of scene lighting values for the whole process and turns values into text for
 * logs. Every getter and setter goes through Env(), so a write is seen by the next read from
 * anywhere, including the renderer, which reads these values while it draws. Setters store what
 * they get without checking ranges, and nothing here locks, so calls from several threads need
 * their own ordering. The ToText functions write into a fixed buffer returned by value, and the
 * ToString functions copy that buffer into a string.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// The member initialisers are the defaults themselves: ResetToDefaults assigns a fresh object, so
// a field added here is reset without further code.
struct Environment {
  // Only the name is given, so the colours keep the defaults declared in SkyMaterial. An empty
  // optional means no sky, and the renderer then clears to the camera's background colour.
  std::optional<SkyMaterial> skybox = SkyMaterial{"Default-Skybox"};
  std::optional<SunLight> sun = SunLight{"Directional Light"};
  Color subtractiveShadowColor{0.42f, 0.478f, 0.627f, 1.0f};

  // The three gradient colours below light the scene in Trilight mode, or in Skybox mode when no
  // skybox is set; ambientLight is read in Flat mode.
  AmbientMode ambientMode = AmbientMode::Skybox;
  float ambientIntensity = 1.0f;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};

  DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
  int defaultReflectionResolution = 128;
  std::optional<std::string> customReflection;
  float reflectionIntensity = 1.0f;
  int reflectionBounces = 1;

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  float haloStrength = 0.5f;
  float flareFadeSpeed = 3.0f;
  float flareStrength = 1.0f;
};

// The local static is built on the first call, so code running during static initialisation
// elsewhere can already use the settings.
Environment& Env() {
  static Environment e;
  return e;
}

}  // namespace

// References handed out by skybox(), sun() and customReflection() stay bound to the same optionals
// and read the new values after this. A pointer to the value inside an optional may not survive
// it.
void RenderSettings::ResetToDefaults() { Env() = Environment{}; }

// Returns a reference into the shared settings, so a caller who needs the value to outlast a later
// SetSkybox must copy it.
const std::optional<SkyMaterial>& RenderSettings::skybox() { return Env().skybox; }
void RenderSettings::SetSkybox(std::optional<SkyMaterial> m) { Env().skybox = std::move(m); }
const std::optional<SunLight>& RenderSettings::sun() { return Env().sun; }
void RenderSettings::SetSun(std::optional<SunLight> l) { Env().sun = std::move(l); }
Color RenderSettings::subtractiveShadowColor() { return Env().subtractiveShadowColor; }
void RenderSettings::SetSubtractiveShadowColor(const Color& c) { Env().subtractiveShadowColor = c; }

AmbientMode RenderSettings::ambientMode() { return Env().ambientMode; }
// The value is stored even when it matches no enumerator; the renderer lights such a mode as
// Skybox.
void RenderSettings::SetAmbientMode(AmbientMode m) { Env().ambientMode = m; }
float RenderSettings::ambientIntensity() { return Env().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float v) { Env().ambientIntensity = v; }
Color RenderSettings::ambientLight() { return Env().ambientLight; }
void RenderSettings::SetAmbientLight(const Color& c) { Env().ambientLight = c; }
Color RenderSettings::ambientSkyColor() { return Env().ambientSkyColor; }
void RenderSettings::SetAmbientSkyColor(const Color& c) { Env().ambientSkyColor = c; }
Color RenderSettings::ambientEquatorColor() { return Env().ambientEquatorColor; }
void RenderSettings::SetAmbientEquatorColor(const Color& c) { Env().ambientEquatorColor = c; }
Color RenderSettings::ambientGroundColor() { return Env().ambientGroundColor; }
void RenderSettings::SetAmbientGroundColor(const Color& c) { Env().ambientGroundColor = c; }

DefaultReflectionMode RenderSettings::defaultReflectionMode() { return Env().defaultReflectionMode; }
void RenderSettings::SetDefaultReflectionMode(DefaultReflectionMode m) { Env().defaultReflectionMode = m; }
int RenderSettings::defaultReflectionResolution() { return Env().defaultReflectionResolution; }
void RenderSettings::SetDefaultReflectionResolution(int v) { Env().defaultReflectionResolution = v; }
const std::optional<std::string>& RenderSettings::customReflection() { return Env().customReflection; }
void RenderSettings::SetCustomReflection(std::optional<std::string> c) { Env().customReflection = std::move(c); }
float RenderSettings::reflectionIntensity() { return Env().reflectionIntensity; }
void RenderSettings::SetReflectionIntensity(float v) { Env().reflectionIntensity = v; }
int RenderSettings::reflectionBounces() { return Env().reflectionBounces; }
void RenderSettings::SetReflectionBounces(int v) { Env().reflectionBounces = v; }

bool RenderSettings::fog() { return Env().fog; }
void RenderSettings::SetFog(bool on) { Env().fog = on; }
FogMode RenderSettings::fogMode() { return Env().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { Env().fogMode = m; }
Color RenderSettings::fogColor() { return Env().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { Env().fogColor = c; }
float RenderSettings::fogDensity() { return Env().fogDensity; }
void RenderSettings::SetFogDensity(float v) { Env().fogDensity = v; }
float RenderSettings::fogStartDistance() { return Env().fogStartDistance; }
void RenderSettings::SetFogStartDistance(float v) { Env().fogStartDistance = v; }
float RenderSettings::fogEndDistance() { return Env().fogEndDistance; }
void RenderSettings::SetFogEndDistance(float v) { Env().fogEndDistance = v; }

float RenderSettings::haloStrength() { return Env().haloStrength; }
void RenderSettings::SetHaloStrength(float v) { Env().haloStrength = v; }
float RenderSettings::flareFadeSpeed() { return Env().flareFadeSpeed; }
void RenderSettings::SetFlareFadeSpeed(float v) { Env().flareFadeSpeed = v; }
float RenderSettings::flareStrength() { return Env().flareStrength; }
void RenderSettings::SetFlareStrength(float v) { Env().flareStrength = v; }

ValueText ToText(const Color& c) {
  ValueText t;
  int n = std::snprintf(t.text, sizeof t.text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  // snprintf reports the length it wanted, which for huge components can exceed the buffer, so the
  // size is capped at the 95 characters that fit before the terminator. A negative result is an
  // error and gives empty text.
  t.size = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof t.text - 1);
  return t;
}

ValueText ToText(float v) {
  ValueText t;
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale. It adds no terminator, so the text is valid only together with its size.
  auto [end, ec] = std::to_chars(t.text, t.text + sizeof t.text, v);
  t.size = ec == std::errc() ? static_cast<std::size_t>(end - t.text) : 0;
  return t;
}

ValueText ToText(int v) {
  ValueText t;
  // The longest int, -2147483648, takes 11 characters, well within the buffer.
  auto [end, ec] = std::to_chars(t.text, t.text + sizeof t.text, v);
  t.size = ec == std::errc() ? static_cast<std::size_t>(end - t.text) : 0;
  return t;
}

ValueText ToText(bool v) {
  ValueText t;
  const std::string_view s = v ? "true" : "false";
  // copy adds no terminator either; the size marks the end.
  s.copy(t.text, s.size());
  t.size = s.size();
  return t;
}

// The temporary buffer lives until the end of the full expression, so the string has its own copy
// before the view goes away.
std::string ToString(const Color& c) { return std::string(std::string_view(ToText(c))); }
std::string ToString(float v) { return std::string(std::string_view(ToText(v))); }
std::string ToString(int v) { return std::string(std::string_view(ToText(v))); }
std::string ToString(bool v) { return std::string(std::string_view(ToText(v))); }

}  // namespace engine
