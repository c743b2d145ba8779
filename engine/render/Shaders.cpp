/*
 * Supplies the GLSL text of four shader pairs: lit meshes, depth seen from the light, the sky, and
 * sprites. No string has a #version line, so one has to be put in front before compiling, along
 * with any of the TEX, CUTOUT and LIT defines. TEX is tested in both mesh stages and has to be set
 * for both, or UVs reach the texture without their mapping and transform. Each pair is joined by
 * its out and in variables, whose names and types must match. Attribute locations 3 to 6 hold the
 * instance matrix in both mesh and depth shaders, starting at MeshCache::kInstanceAttrib.
 */
#include "engine/render/internal/Shaders.h"

namespace engine::shaders {

// Per-instance model matrix and two colours follow the mesh attributes. Normals use the inverse
// scale so stretched boxes still light correctly.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform mat4 uLightViewProj;
uniform int uMapping;
uniform vec4 uUvTransform;
uniform vec4 uBounds;
uniform float uNormalBias;
uniform highp int uShadowOn;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out float vDepth;
out vec3 vShadow;
out vec3 vWorld;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = m * vec4(aPos, 1.0);
  vec3 s2 = max(vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz)), vec3(1e-10));
  vec3 n = normalize(mat3(m) * (aNormal / s2));
  vNormal = n;
  vec2 uv = aUv;
#ifdef TEX
  if (uMapping == 1) {
    uv = (aPos.xz - uBounds.xy) / uBounds.zw;
  } else if (uMapping == 2) {
    vec3 p = aPos * sqrt(s2);
    vec3 an = abs(aNormal);
    uv = (an.x >= an.y && an.x >= an.z) ? p.zy : ((an.y >= an.z) ? p.xz : p.xy);
  }
  vUv = uv * uUvTransform.xy + uUvTransform.zw;
#else
  vUv = uv;
#endif
  vColor = iColor;
  vColor2 = iColor2;
  vDepth = -(uView * wp).z;
  vWorld = wp.xyz;
  vShadow = vec3(0.0);
  if (uShadowOn != 0) {
    vec4 sp = uLightViewProj * vec4(wp.xyz + n * uNormalBias, 1.0);
    vShadow = sp.xyz * 0.5 + 0.5;
  }
  gl_Position = uViewProj * wp;
}
)";

// Texture channels are masks, not colours: red blends vColor into vColor2, green lays uLineColor
// over that, alpha scales opacity. uFog.x picks the fog curve: below 1.5 linear from z to w, below
// 2.5 exponential with density y, above that exponential squared. The factor is the share of
// surface colour kept: with z = 10, w = 50 and depth 20 it is 30 / 40 = 0.75. Points outside
// uShadowRect or past the map's depth count as lit. uShadowOn is highp because the vertex stage
// declares it too, and a uniform shared by both stages must have the same precision to link.
const char* const kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in float vDepth;
in vec3 vShadow;
in vec3 vWorld;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLineColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform float uEmission;
uniform float uShine;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uShadowTexel;
uniform vec4 uShadowRect;  // the part of the map where casters may be seen (uv min, max)
uniform highp int uShadowOn;
uniform highp int uFogOn;
out vec4 fragColor;

float FogFactor(float d) {
  if (uFog.x < 1.5) return clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  float k = uFog.y * d;
  return uFog.x < 2.5 ? exp(-k) : exp(-k * k);
}

float Visibility() {
  if (uShadowOn == 0) return 1.0;
  if (vShadow.z >= 1.0 || any(lessThan(vShadow.xy, uShadowRect.xy)) || any(greaterThan(vShadow.xy, uShadowRect.zw))) return 1.0;
  float o = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vShadow + vec3(-o, -o, 0.0));
  s += texture(uShadowMap, vShadow + vec3(o, -o, 0.0));
  s += texture(uShadowMap, vShadow + vec3(-o, o, 0.0));
  s += texture(uShadowMap, vShadow + vec3(o, o, 0.0));
  return s * 0.25;
}

void main() {
  vec4 base = vColor;
#ifdef TEX
  vec4 t = texture(uTex, vUv);
  base = mix(vColor, vColor2, t.r);
  base.rgb = mix(base.rgb, uLineColor, t.g);
  base.a *= t.a;
#ifdef CUTOUT
  if (base.a < 0.5) discard;
  base.a = vColor.a;
#endif
#endif
  vec3 c = base.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
  float ndl = max(dot(n, uSunDir), 0.0);
  if (ndl > 0.0) ndl *= Visibility();
  vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
  c = base.rgb * (amb + uSunColor * ndl + vec3(uEmission));
  if (uShine > 0.0 && ndl > 0.0) {
    // A glossy finish: the sun's highlight, tighter and brighter the more it shines.
    vec3 h = normalize(uSunDir + normalize(uCameraPos - vWorld));
    c += uSunColor * uShine * pow(max(dot(n, h), 0.0), mix(8.0, 64.0, uShine));
  }
#endif
  if (uFogOn != 0) c = mix(uFogColor, c, FogFactor(vDepth));
  fragColor = vec4(c, base.a);
}
)";

// Places casters with the same uLightViewProj and instance matrices as kMeshVertex, so stored
// depths and later lookups share one space; change both together. The offset against
// self-shadowing is not applied here: kMeshVertex moves its lookup point along the normal by
// uNormalBias instead.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Writes no colour, as depth is stored by the fixed pipeline, but OpenGL ES needs a fragment stage
// to link the program.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle over the whole screen at the far plane; only pixels nothing else covered pass.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = w.xyz / w.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because interpolation changes its length. Branching on the
// sign of y keeps pow from getting a negative base, which is undefined. A uSunCos above 1 turns
// off the glow as well as the disc. uClouds sets the noise level where clouds begin: at 0.5 they
// fade in from 0.5 to 0.9, and the two noise weights sum to 1 to keep n within that scale. Adding
// 0.12 to y keeps the cloud coordinates finite at the horizon, where the last smoothstep has
// already faded them out.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunTo;      // towards the sun
uniform vec3 uSunColor;
uniform float uSunCos;    // cosine of the disc's radius; above 1 draws none
uniform float uClouds;
uniform vec3 uCloudColor;
uniform float uTime;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec3 d = normalize(vDir);
  float y = d.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.6));
  float toSun = dot(d, uSunTo);
  if (uSunCos <= 1.0) {
    // A soft glow round the sun and its disc.
    c += uSunColor * 0.35 * pow(max(toSun, 0.0), 24.0);
    c = mix(c, uSunColor * 1.4, smoothstep(uSunCos - 0.0004, uSunCos + 0.0002, toSun));
  }
  if (uClouds > 0.0 && y > 0.0) {
    // Clouds on a flat layer overhead, thinning towards the horizon.
    vec2 p = d.xz / (y + 0.12) * 1.6 + vec2(uTime * 0.01, uTime * 0.004);
    float n = Noise(p) * 0.65 + Noise(p * 2.7 + 7.1) * 0.35;
    float k = smoothstep(1.0 - uClouds, 1.15 - uClouds * 0.5, n) * smoothstep(0.0, 0.18, y);
    vec3 lit = uCloudColor * (0.85 + 0.3 * max(toSun, 0.0));
    c = mix(c, lit, k * 0.9);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Camera-facing quads built on the CPU: 3D text and particles. The texture is a coverage mask.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDepth = -(uView * vec4(aPos, 1.0)).z;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog uses the same formula as kMeshFragment, so change both together or sprites will fade
// differently from the meshes around them. Additive sprites lose alpha instead of turning towards
// the fog colour, which would add fog light to the frame. With f = 0.25 and alpha 0.8, an additive
// sprite keeps its colour at alpha 0.2, while a blended one stays at 0.8 with a quarter of its own
// colour.
const char* const kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform int uFogOn;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  float a = vColor.a * texture(uTex, vUv).r;
  if (a <= 0.002) discard;
  vec3 c = vColor.rgb;
  if (uFogOn != 0) {
    float f;
    if (uFog.x < 1.5) f = clamp((uFog.w - vDepth) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
    else { float k = uFog.y * vDepth; f = uFog.x < 2.5 ? exp(-k) : exp(-k * k); }
    if (uAdditive != 0) a *= f; else c = mix(uFogColor, c, f);
  }
  fragColor = vec4(c, a);
}
)";

}  // namespace engine::shaders
