/*
 * Draws one camera's view of the engine it belongs to, using OpenGL ES 3.0 with instanced meshes,
 * one shadow map, a procedural sky and textured quads for 3D text and particles. A frame first
 * computes the camera and light matrices, then gathers enabled mesh renderers into draw items and
 * shadow casters, because culling and the casters' bounds need those matrices. The instances of
 * the whole frame go into one buffer whose order matches the sorted lists, so passes address them
 * by index. Passes then run as shadow map, opaque meshes, sky, blended meshes, labels and
 * particles, each relying on GL state the previous one left or restored. Init must have succeeded
 * with a current GL context before anything is drawn, and a reduced resolution wraps the same
 * frame in a smaller framebuffer that is stretched onto the caller's target.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlyphAtlas.h"
#include "engine/render/internal/MeshCache.h"
#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/TextureCache.h"
#include "engine/ui/Label3D.h"

namespace engine {

namespace {
constexpr Color kReservedStrip{0.05f, 0.06f, 0.08f, 1};

// Bits are combined into DrawItem::variant. The whole value takes part in batching, but only the
// low three bits select a program: kLit | kTex | kShadow is 11, and masked with 7 it selects
// program 3.
enum Variant : int { kLit = 1, kTex = 2, kCutout = 4, kShadow = 8, kFog = 16 };
// Shadows and fog are switched by uniforms inside one program: a program costs the driver far more
// memory than the branch costs a pixel, and zones differ only in those two.
constexpr int kProgramBits = kLit | kTex | kCutout;
// The largest masked value is 7, so eight slots let the masked variant index the program array
// directly.
constexpr int kPrograms = kProgramBits + 1;

// Uploaded to the GPU byte for byte: 24 floats, 96 bytes. PointInstances describes the same layout
// to GL (matrix columns at 0, 16, 32 and 48, colours at 64 and 80), so a change here needs one
// there too.
struct Instance {
  float model[16];
  float color[4];
  float color2[4];
};

// Also uploaded as is, four vertices to a quad. Init declares the three attributes from these
// offsets.
struct SpriteVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

// One mesh to draw this frame, with everything that decides which batch it joins.
struct DrawItem {
  int variant = 0;
  GLuint texture = 0;
  // Borrowed from the mesh cache for the length of the frame, which is why the cache is collected
  // only after the last pass.
  GpuMesh* mesh = nullptr;
  bool doubleSided = false;
  float emission = 0;
  float shine = 0;
  int mapping = 0;
  Vec4 uvTransform{1, 1, 0, 0};
  Vec3 lineColor{1};
  Instance instance;
  float depth = 0;  // view depth of its centre, for back-to-front order
};

// The batching key: whatever DrawMeshes sets per draw rather than per instance. Items with equal
// keys share one draw call that takes its uniforms from the first of them, so a new per-draw
// uniform has to be added here or the rest of the batch would be drawn with the wrong value.
// Matrix and colours are left out because they travel in the instance. The tuple holds references
// into the item.
auto BatchTie(const DrawItem& d) {
  return std::tie(d.variant, d.texture, d.mesh, d.doubleSided, d.emission, d.shine, d.mapping, d.uvTransform.x, d.uvTransform.y,
                  d.uvTransform.z, d.uvTransform.w, d.lineColor.x, d.lineColor.y, d.lineColor.z);
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

void FillInstance(Instance& inst, const Mat4& m, const Color& c, const Color& c2) {
  // glm stores matrices column by column in 16 consecutive floats, so each group of four is one
  // column for the vertex attributes.
  std::copy(&m[0][0], &m[0][0] + 16, inst.model);
  inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
  inst.color2[0] = c2.r, inst.color2[1] = c2.g, inst.color2[2] = c2.b, inst.color2[3] = c2.a;
}

// The length of the longest basis vector, used to grow a bounding sphere. A scale of (1, 3, 2)
// gives 3, so a radius of 0.5 becomes 1.5 and still covers the mesh in any rotation. Comparing
// squares needs just one root.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& vp) {
    // glm indexes a matrix as [column][row], so a row has to be collected across the four columns.
    auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    // A point is in view when -w <= x, y, z <= w in clip space. Each inequality becomes a plane
    // made from the matrix's last row plus or minus another row, with its normal pointing inwards.
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Unit normals make the plane equation a distance in metres, which Sees compares with a
    // radius.
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere that lies entirely behind one plane. One just outside a corner of the frustum
  // can pass, which costs a draw but never loses something visible.
  bool Sees(const Vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

struct Renderer::Impl {
  RenderOptions options;
  RenderStats stats;
  bool ready = false;
  int width = 1, height = 1;
  std::int64_t frames = 0;

  Engine* engine = nullptr;
  int hook = 0;

  MeshCache meshes;
  TextureCache textures;
  GlyphAtlas font;
  // Filled by MeshProgram when a variant is first needed, except the lit textured one, which Init
  // builds.
  std::array<std::unique_ptr<GlProgram>, kPrograms> meshPrograms;
  GlProgram depthProgram, skyProgram, spriteProgram;
  GLuint instanceBuffer = 0;
  GLuint spriteVao = 0, spriteBuffer = 0, spriteIndices = 0;
  // Number of quads the sprite index buffer already has indices for; FlushSprites extends it when
  // a batch is larger.
  std::size_t spriteIndexQuads = 0;
  GLuint emptyVao = 0;
  GLuint fontTexture = 0, particleTexture = 0, whiteTexture = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  // The smaller frame of RenderOptions::resolutionScale.
  GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;
  int scaledW = 0, scaledH = 0;
  // Height of the frame being drawn over the full height. It converts the banner strip from screen
  // pixels to frame pixels and is 1 except inside a scaled render.
  float reservedScale = 1.0f;

  // Per-frame scratch, kept to avoid reallocating.
  std::vector<DrawItem> opaque, transparent;
  // Kept apart from the draw items because an object outside the view can still throw a shadow
  // into it.
  std::vector<std::pair<GpuMesh*, Instance>> casters;
  std::vector<Instance> instances;
  std::vector<SpriteVertex> sprites;

  // Frame values.
  Mat4 view{1}, proj{1}, viewProj{1}, lightViewProj{1};
  Vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  float tanHalfFov = 0.577f;
  bool shadowsOn = false;
  // Size of one shadow map texel in uv units, 1/2048 for a 2048 map.
  float shadowTexel = 0;
  // Where this frame's casters fall on the shadow map (uv; min > max when none): only that part
  // is cleared and drawn, and only there does a pixel look up its shadow. Everywhere else the
  // lookups could only find the cleared far depth, so they would all say "lit".
  Vec2 casterMin{1, 1}, casterMax{0, 0};
  Vec2 lightScale{0, 0};
  // The region to clear and draw, as x, y, width and height in texels.
  std::array<int, 4> shadowScissor{0, 0, 0, 0};
  // The region where pixels look up shadows, as minimum uv then maximum uv.
  Vec4 shadowRect{1, 1, 0, 0};

  ~Impl() { Release(); }

  // Deletes GL objects, so the context that made them must be current. It does nothing until Init
  // has run to its end, and nothing on a second call. The loaded font stays, so a later Init can
  // upload its bitmap again without reading the file.
  void Release() {
    if (!ready) return;
    meshes.Clear();
    textures.Clear();
    for (auto& p : meshPrograms) p.reset();
    depthProgram.Reset();
    skyProgram.Reset();
    spriteProgram.Reset();
    GLuint buffers[] = {instanceBuffer, spriteBuffer, spriteIndices};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {spriteVao, emptyVao};
    glDeleteVertexArrays(2, vaos);
    GLuint tex[] = {fontTexture, particleTexture, whiteTexture, shadowTexture};
    glDeleteTextures(4, tex);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    ReleaseScaled();
    instanceBuffer = spriteBuffer = spriteIndices = spriteVao = emptyVao = 0;
    fontTexture = particleTexture = whiteTexture = shadowTexture = shadowFbo = 0;
    // Forgetting these two sizes makes the next Init's first frames allocate the shadow map and
    // fill the sprite indices again instead of trusting buffers that are gone.
    shadowSize = 0;
    spriteIndexQuads = 0;
    ready = false;
  }

  // Returns the program for the variant's low bits, building it on first use. After a failed build
  // the slot stays occupied, so the build is not repeated every frame; callers get null and must
  // skip the draw.
  GlProgram* MeshProgram(int variant) {
    variant &= kProgramBits;
    auto& p = meshPrograms[static_cast<std::size_t>(variant)];
    if (!p) {
      // GLSL wants the version directive before anything else, so the defines follow it and the
      // shader text comes last.
      std::string defines = "#version 300 es\n";
      if (variant & kLit) defines += "#define LIT\n";
      if (variant & kTex) defines += "#define TEX\n";
      if (variant & kCutout) defines += "#define CUTOUT\n";
      p = std::make_unique<GlProgram>();
      if (p->Build("mesh", defines + shaders::kMeshVertex, defines + shaders::kMeshFragment)) {
        p->Use();
        // Sampler units are stored in the program, so setting them once after the build is enough.
        // DrawMeshes binds the material's texture to unit 0 and the shadow map to unit 1.
        p->Set("uTex", 0);
        p->Set("uShadowMap", 1);
      }
    }
    return p->valid() ? p.get() : nullptr;
  }

  // May be called again to start over, since it releases the previous objects first. On failure
  // `ready` stays false and later frames return without drawing.
  bool Init(int w, int h) {
    Release();
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
      Log::Error("Renderer: no current GL context; nothing will be drawn");
      return false;
    }
    // A window reported as 0 by 0 becomes 1 by 1, so the aspect ratio never divides by zero.
    width = std::max(1, w);
    height = std::max(1, h);
    const std::string es = "#version 300 es\n";
    // Building the common lit textured program here makes a driver that rejects the mesh shader
    // fail at Init rather than in the first frame.
    if (!depthProgram.Build("depth", es + shaders::kDepthVertex, es + shaders::kDepthFragment) ||
        !skyProgram.Build("sky", es + shaders::kSkyVertex, es + shaders::kSkyFragment) ||
        !spriteProgram.Build("sprite", es + shaders::kSpriteVertex, es + shaders::kSpriteFragment) ||
        !MeshProgram(kLit | kTex)) {
      return false;
    }
    spriteProgram.Use();
    spriteProgram.Set("uTex", 0);

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteBuffer);
    glGenBuffers(1, &spriteIndices);
    // The vertex array records the attribute layout and the source buffer, so FlushSprites needs
    // no more than to bind it again.
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    // The index buffer binding belongs to the bound vertex array, so this has to happen before the
    // array is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndices);
    glBindVertexArray(0);

    particleTexture = TextureCache::Upload(ProceduralTexture::ParticleSheet(), true, false);
    Bitmap white(1, 1, 1);
    white.Set(0, 0, 255);
    whiteTexture = TextureCache::Upload(white, false, false);
    // A font that does not load is no failure of Init: fontTexture stays 0, DrawLabels returns
    // early and the rest is still drawn.
    if (font.loaded() || font.Load(options.fontPath)) fontTexture = TextureCache::Upload(font.bitmap(), true, false);
    ready = true;
    return true;
  }

  // Called each frame with shadows on; it does work only when the clamped size changes, for
  // example an option of 100 gives a 256 map. It leaves the shadow framebuffer bound, so the
  // caller must bind its own target again.
  void EnsureShadowMap() {
    int size = std::clamp(options.shadowMapSize, 256, 8192);
    if (shadowSize == size) return;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16 bits of depth over the light's short range are finer than the bias: half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With depth comparison on, linear filtering blends the results of four neighbouring
    // comparisons instead of the depths, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns a comparison instead of a depth: 1 where the reference depth is less than
    // or equal to the stored one, so the pixel is lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so colour output and reading are turned off for
    // it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Renderer: the shadow map framebuffer is incomplete; shadows are off");
      // Switches the caller's option off; RenderScene reads it again straight after this call and
      // goes on without shadows.
      options.shadows = false;
    }
    shadowSize = size;
  }

  // ---- gathering -------------------------------------------------------------------------

  void Gather(Engine& e, const Frustum& frustum, bool fog) {
    // Clearing keeps the vectors' capacity, so a steady scene stops allocating after its first
    // frames.
    opaque.clear();
    transparent.clear();
    casters.clear();
    // The start values are inverted, so any caster that reaches into the map's uv range of 0 to 1
    // pulls both ends to its own square.
    casterMin = Vec2(1, 1);
    casterMax = Vec2(0, 0);
    e.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* mr) { GatherOne(mr, frustum, fog); });
    // Needs the bounds of every caster, so it runs after the whole walk.
    FitShadowRect();
  }

  // The casters' square in texels, with room for the lookups' reach: a pixel looks 0.75 texel
  // each way and each look filters the 2x2 texels round it, so within three texels of a caster
  // it may see one, and its looks stay within six. The map is cleared and drawn over the wider
  // square; pixels look up shadows only inside the narrower one.
  void FitShadowRect() {
    constexpr int kLookPad = 3, kDrawPad = 6;
    // Besides an empty list, this catches casters whose combined square lies wholly off one side
    // of the map.
    if (casters.empty() || casterMin.x > casterMax.x || casterMin.y > casterMax.y || casterMax.x < 0 ||
        casterMax.y < 0 || casterMin.x > 1 || casterMin.y > 1) {
      shadowScissor = {0, 0, 0, 0};
      shadowRect = Vec4(1, 1, 0, 0);  // holds nothing
      return;
    }
    const float size = static_cast<float>(shadowSize);
    // Rounds outwards: down for a lower edge (round is -1), up for an upper one, so partly covered
    // texels are included.
    auto texel = [&](float uv, float round) { return static_cast<int>(round < 0 ? std::floor(uv * size) : std::ceil(uv * size)); };
    // With a 2048 map and casters from uv 0.25 to 0.5, the edges are texels 512 and 1024. Padding
    // by 6 gives a drawn square from 506 to 1030, which is 524 wide, and lookups are then allowed
    // from 509/2048 to 1027/2048.
    int x0 = std::max(0, texel(casterMin.x, -1) - kDrawPad), y0 = std::max(0, texel(casterMin.y, -1) - kDrawPad);
    int x1 = std::min(shadowSize, texel(casterMax.x, 1) + kDrawPad), y1 = std::min(shadowSize, texel(casterMax.y, 1) + kDrawPad);
    shadowScissor = {x0, y0, x1 - x0, y1 - y0};
    // At the map's own edges the lookups clamp to texels inside the square: no narrowing there.
    const int look = kDrawPad - kLookPad;
    auto narrowed = [&](int edge, int by, int limit) { return static_cast<float>(edge == limit ? edge : edge + by) / size; };
    shadowRect = Vec4(narrowed(x0, look, 0), narrowed(y0, look, 0), narrowed(x1, -look, shadowSize), narrowed(y1, -look, shadowSize));
  }

  // Turns one renderer into at most one shadow caster and at most one draw item. It reads this
  // frame's view, light matrix and shadowsOn, so those must be set before Gather.
  void GatherOne(MeshRenderer* mr, const Frustum& frustum, bool fog) {
      if (!mr->enabled()) return;
      auto* mf = mr->GetComponent<MeshFilter>();
      if (!mf || !mf->hasGeometry()) return;
      GpuMesh* gm = meshes.Get(mf->mesh);
      if (!gm) return;
      const Material& mat = mr->material;
      Mat4 model = mr->transform().localToWorldMatrix();
      // See-through surfaces (nets, glass) would cast solid shadows; they cast none.
      bool solid = mat.color.a >= 0.999f && mat.texture != TextureKind::Net;
      Vec3 centre = Vec3(model * Vec4(gm->centre, 1.0f));
      // Comes before the frustum test on purpose: culling first would make shadows vanish as soon
      // as their casters leave the screen.
      if (mr->castShadows && shadowsOn && solid) {
        casters.emplace_back(gm, Instance{});
        FillInstance(casters.back().second, model, mat.color, mat.color2);
        // The light's projection is orthographic: a bounding sphere maps to a square.
        Vec4 c = lightViewProj * Vec4(centre, 1.0f);
        float r = gm->radius * MaxScale(model);
        // Clip space runs from -1 to 1 and uv from 0 to 1, so a position is halved and shifted
        // while an extent is just halved. A radius of 5 m at a light scale of 0.02 is 0.1 in clip
        // space and 0.05 in uv. An orthographic projection keeps w at 1, so no division is needed.
        Vec2 uv = Vec2(c) * 0.5f + 0.5f, half = Vec2(r * lightScale.x, r * lightScale.y) * 0.5f;
        casterMin = glm::min(casterMin, uv - half);
        casterMax = glm::max(casterMax, uv + half);
      }
      // Counts objects missing from the view, including those that were just recorded as casters.
      if (!frustum.Sees(centre, gm->radius * MaxScale(model))) {
        ++stats.culled;
        return;
      }
      DrawItem d;
      d.mesh = gm;
      d.doubleSided = mat.doubleSided;
      // Unlit materials keep zero emission and shine whatever they have stored, so differences
      // that have no effect do not split their batches.
      if (!mat.unlit) d.variant |= kLit;
      if (!mat.unlit && mat.emissive) d.emission = 1.0f;
      if (!mat.unlit) d.shine = Mathf::Clamp01(mat.shine);
      if (fog) d.variant |= kFog;
      if (mat.texture != TextureKind::None) {
        // The lengths of the matrix columns give the scale without the rotation, so turning an
        // object does not change the size its texture is requested for.
        Vec3 scale(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
        Vec3 size = (gm->boundsMax - gm->boundsMin) * scale;
        d.texture = textures.Get(mat.texture, mat.stripes, Vec2(size.x, size.z), mat.ball);
        // When the cache returns 0 the object is still drawn, in its plain colour, and the texture
        // fields keep their defaults so it batches with untextured items.
        if (d.texture) {
          d.variant |= kTex;
          d.mapping = static_cast<int>(mat.mapping);
          d.uvTransform = Vec4(mat.tiling, mat.offset);
          d.lineColor = Rgb(mat.lineColor);
          if (mat.texture == TextureKind::Net) d.variant |= kCutout;
        }
      }
      // Tests the kLit bit, so it has to follow the material checks above. Unlit surfaces take no
      // shadows.
      if (shadowsOn && mr->receiveShadows && (d.variant & kLit)) d.variant |= kShadow;
      FillInstance(d.instance, model, mat.color, mat.color2);
      // The camera looks along -z in view space, so the sign is turned to make depth grow with
      // distance in front of it.
      d.depth = -(view * Vec4(centre, 1.0f)).z;
      (mat.color.a < 0.999f ? transparent : opaque).push_back(d);
      ++stats.objects;
  }

  // ---- drawing ---------------------------------------------------------------------------

  void PointInstances(GpuMesh* m, std::size_t first) {
    // OpenGL ES 3.0 has no draw call that starts at a given instance, so the attribute pointers
    // are moved to the batch's first instance instead.
    glBindVertexArray(m->vao);
    // glVertexAttribPointer captures the buffer bound at the moment of the call, so this binding
    // must come first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // For first = 10 the base is 960 bytes, which puts the first colour at 960 + 64 = 1024.
    auto base = first * sizeof(Instance);
    // A matrix attribute takes four consecutive slots, one per column, 16 bytes apart.
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(MeshCache::kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + i * 16));
    glVertexAttribPointer(MeshCache::kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(MeshCache::kInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color2)));
  }

  // Draws `count` copies of the mesh, reading instances from index `first` of the shared buffer.
  // The caller must have bound the program and set its uniforms.
  void DrawInstanced(GpuMesh* m, std::size_t first, std::size_t count) {
    PointInstances(m, first);
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, m->indexType, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    // Ten instances of a mesh with 36 indices count as 120 triangles.
    stats.triangles += static_cast<int>(m->indexCount / 3 * count);
  }

  // Builds the light's view and projection for this frame. It uses cameraPos and divides by
  // shadowSize, so both must be up to date, and it has to run before Gather, which projects
  // casters with the result.
  void ComputeShadowMatrix(const Camera& cam, const Vec3& lightDir) {
    // Cover a sphere around the near part of the view; its radius does not change as the camera
    // turns, and its centre moves in whole texels, so shadow edges hold still.
    float n = cam.nearClipPlane, f = std::min(cam.farClipPlane, options.shadowDistance);
    float tanY = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f), tanX = tanY * width / height;
    // The sphere through both slice ends, centred on the view axis.
    float fx2 = f * f * (tanX * tanX + tanY * tanY), nx2 = n * n * (tanX * tanX + tanY * tanY);
    // The point on the view axis at equal distance from the near and far corners, solved from (z -
    // n)² + nx2 = (f - z)² + fx2. With n close to 0, f = 10 and tanX² + tanY² = 0.5, fx2 is 50, so
    // z and the radius are both about 7.5. A wide view would put the point beyond f; the clamp
    // stops it there, and the radius taken from the far corners still covers the near ones.
    float z = std::clamp((f * f + fx2 - n * n - nx2) / (2 * (f - n)), n, f);
    float radius = std::sqrt((f - z) * (f - z) + fx2);
    Vec3 forward = cam.transform().forward();
    Vec3 centre = cameraPos + forward * z;

    // lookAt fails when the up vector is parallel to the view direction, so a nearly vertical sun
    // uses the z axis instead.
    Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The light's view is a pure rotation about the world origin. That keeps the texel grid fixed
    // in the world while the camera moves, which the snapping below depends on.
    Mat4 lightView = glm::lookAt(Vec3(0), lightDir, up);
    Vec3 c = Vec3(lightView * Vec4(centre, 1.0f));
    float texel = 2 * radius / static_cast<float>(shadowSize);
    // With a radius of 51.2 m on a 1024 map a texel is 0.1 m, so a centre at 3.27 snaps to 3.2.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    float back = 60.0f;  // casters behind the covered sphere (towards the sun) still cast into it
    // The light also looks along -z, so the centre lies at distance -c.z, and the near plane is
    // pulled back by the extra range.
    Mat4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - back, -c.z + radius);
    lightViewProj = lightProj * lightView;
    shadowTexel = 1.0f / static_cast<float>(shadowSize);
    lightScale = Vec2(lightProj[0][0], lightProj[1][1]);  // clip units per metre across the light
  }

  // Draws the casters into the map; `base` is where their instances start in the buffer. When it
  // returns early the map keeps old contents, but shadowRect is then empty. It leaves the shadow
  // framebuffer and viewport set.
  void ShadowPass(std::size_t base) {
    if (casters.empty() || shadowScissor[2] <= 0 || shadowScissor[3] <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // glClear respects the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the clear as well as the draws, so the cost follows the area the casters
    // cover.
    glScissor(shadowScissor[0], shadowScissor[1], shadowScissor[2], shadowScissor[3]);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of each triangle are drawn, so open or single-sided meshes cast a shadow
    // whichever way they face the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do not
    // shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    depthProgram.Use();
    depthProgram.Set("uLightViewProj", lightViewProj);
    // Relies on UploadInstances having sorted casters by mesh. For meshes A A B this makes two
    // draws, two instances from index 0 and one from index 2.
    for (std::size_t i = 0; i < casters.size();) {
      std::size_t j = i;
      while (j < casters.size() && casters[j].first == casters[i].first) ++j;
      DrawInstanced(casters[i].first, base + i, j - i);
      i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
  }

  // Sets what mesh and sprite programs have in common. The program must be in use already.
  void SetFrameUniforms(GlProgram& p, bool fog) {
    p.Set("uViewProj", viewProj);
    p.Set("uView", view);
    p.Set("uCameraPos", cameraPos);
    p.Set("uFogOn", fog ? 1 : 0);
    if (fog) {
      // The mode number travels as a float in the first component, so all fog parameters fit in
      // one vector.
      p.Set("uFog", Vec4(static_cast<float>(static_cast<int>(RenderSettings::fogMode())), RenderSettings::fogDensity(),
                         RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()));
      p.Set("uFogColor", Rgb(RenderSettings::fogColor()));
    }
  }

  void SetLighting(GlProgram& p) {
    const auto& sun = RenderSettings::sun();
    // Without a sun the light is black and its direction points up, which keeps the direction a
    // valid unit vector.
    Vec3 sunColor(0), sunDir(0, 1, 0);
    if (sun) {
      sunColor = Rgb(sun->color) * sun->intensity;
      // The sun's direction is the way its light travels; the shader gets the opposite, pointing
      // towards the sun.
      sunDir = -V3::Normalized(sun->direction());
    }
    p.Set("uSunDir", sunDir);
    p.Set("uSunColor", sunColor);
    Vec3 sky, equator, ground;
    switch (RenderSettings::ambientMode()) {
      case AmbientMode::Flat:
        sky = equator = ground = Rgb(RenderSettings::ambientLight());
        break;
      case AmbientMode::Trilight:
        sky = Rgb(RenderSettings::ambientSkyColor());
        equator = Rgb(RenderSettings::ambientEquatorColor());
        ground = Rgb(RenderSettings::ambientGroundColor());
        break;
      case AmbientMode::Skybox:
      // Settings may hold mode numbers that have no case here, such as 2; they are treated as
      // Skybox.
      default: {
        // What a light probe of the gradient sky would give: each side sees mostly its own half,
        // and the sky is dimmer off its brightest band than its colours say.
        float k = RenderSettings::ambientIntensity() * 0.6f;
        if (const auto& s = RenderSettings::skybox()) {
          Vec3 top = Rgb(s->top), hor = Rgb(s->horizon), bot = Rgb(s->bottom);
          // With intensity 1, k is 0.6. A channel of 0.8 at the horizon and 0.4 at the top mixes
          // to 0.6, giving an ambient value of 0.36.
          sky = Mix(hor, top, 0.5f) * k;
          equator = Mix(hor, bot, 0.25f) * k;
          ground = Mix(hor, bot, 0.75f) * k;
        } else {
          sky = Rgb(RenderSettings::ambientSkyColor()) * k;
          equator = Rgb(RenderSettings::ambientEquatorColor()) * k;
          ground = Rgb(RenderSettings::ambientGroundColor()) * k;
        }
        break;
      }
    }
    p.Set("uAmbSky", sky);
    p.Set("uAmbEquator", equator);
    p.Set("uAmbGround", ground);
  }

  // Puts every instance of the frame in one buffer, in the order the passes draw them, and
  // returns where the opaque and blended ones start (the shadow casters come first).
  std::pair<std::size_t, std::size_t> UploadInstances() {
    instances.clear();
    // Puts equal meshes next to each other for ShadowPass. The order of the pointers themselves
    // has no meaning.
    std::sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& c : casters) instances.push_back(c.second);
    // The lists are sorted in place before their instances are copied, so item i of a list is
    // instance base + i. Nothing may reorder them after this.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return BatchTie(a) < BatchTie(b); });
    // Blending depends on what is already in the frame, so see-through surfaces are drawn from far
    // to near.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Three casters and five opaque items give an opaque base of 3 and a transparent base of 8.
    std::size_t opaqueBase = instances.size();
    for (auto& d : opaque) instances.push_back(d.instance);
    std::size_t transparentBase = instances.size();
    for (auto& d : transparent) instances.push_back(d.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Fresh storage each frame lets the driver leave the previous data alone while the GPU still
    // reads it, instead of waiting.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    return {opaqueBase, transparentBase};
  }

  // Draws a sorted list whose instances start at `base`. `blended` turns batching off, since
  // joining items could break their back-to-front order.
  void DrawMeshes(const std::vector<DrawItem>& items, std::size_t base, bool fog, bool blended) {
    if (items.empty()) return;
    // Shadow lookups read texture unit 1.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    // No variant is negative, so the first item always selects a program and sets its shadow
    // uniforms.
    int current = -1;
    GlProgram* p = nullptr;
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      if (!blended)
        while (j < items.size() && BatchTie(items[j]) == BatchTie(items[i])) ++j;
      const DrawItem& d = items[i];
      if (d.variant != current) {
        GlProgram* next = MeshProgram(d.variant);
        // Variants that differ just in shadow or fog map to the same program, and the camera, fog
        // and light uniforms are not sent again for them.
        if (next && next != p) {
          next->Use();
          SetFrameUniforms(*next, fog);
          SetLighting(*next);
        }
        p = next;
        current = d.variant;
        if (p) {
          // Set on every change of variant, even when the program stays the same, because the
          // shadow bit may be what changed.
          p->Set("uShadowOn", (d.variant & kShadow) ? 1 : 0);
          if (d.variant & kShadow) {
            p->Set("uLightViewProj", lightViewProj);
            p->Set("uShadowTexel", shadowTexel);
            p->Set("uShadowRect", shadowRect);
            // Grows with the shadow distance and shrinks with a finer map: 60 m on a 2048 map
            // gives 60 / 2048 * 1.5, about 0.044.
            p->Set("uNormalBias", shadowTexel * options.shadowDistance * 1.5f);
          }
        }
      }
      // A batch whose program could not be built is skipped, while the loop still moves on to the
      // next one.
      if (p) {
        if (d.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        p->Set("uEmission", d.emission);
        p->Set("uShine", d.shine);
        if (d.variant & kTex) {
          glBindTexture(GL_TEXTURE_2D, d.texture);
          p->Set("uMapping", d.mapping);
          p->Set("uUvTransform", d.uvTransform);
          p->Set("uLineColor", d.lineColor);
          Vec3 mn = d.mesh->boundsMin, mx = d.mesh->boundsMax;
          // Minimum x and z, then the extents. The small floor keeps the extents above zero for a
          // mesh that is flat along x or z.
          p->Set("uBounds", Vec4(mn.x, mn.z, std::max(mx.x - mn.x, 1e-4f), std::max(mx.z - mn.z, 1e-4f)));
        }
        DrawInstanced(d.mesh, base + i, j - i);
      }
      i = j;
    }
    // The last item may have been double-sided, and the passes that follow expect culling to be
    // on.
    glEnable(GL_CULL_FACE);
  }

  // Runs after the opaque meshes so that their depth can hide the sky behind them.
  void DrawSky(const SkyMaterial& sky, const Vec3& camPos) {
    skyProgram.Use();
    skyProgram.Set("uInvViewProj", glm::inverse(viewProj));
    skyProgram.Set("uCameraPos", camPos);
    skyProgram.Set("uTop", Rgb(sky.top));
    skyProgram.Set("uHorizon", Rgb(sky.horizon));
    skyProgram.Set("uBottom", Rgb(sky.bottom));
    const auto& sun = RenderSettings::sun();
    const bool disc = sun && sky.sunSize > 0;
    skyProgram.Set("uSunTo", disc ? -V3::Normalized(sun->direction()) : Vec3(0, 1, 0));
    skyProgram.Set("uSunColor", disc ? Rgb(sun->color) : Vec3(0));
    // The disc's edge as a cosine of half its width: 2 degrees across gives cos(1°), about
    // 0.99985. With no disc the limit is 2, which no cosine reaches.
    skyProgram.Set("uSunCos", disc ? std::cos(sky.sunSize * 0.5f * Mathf::Deg2Rad) : 2.0f);
    skyProgram.Set("uClouds", Mathf::Clamp01(sky.clouds));
    skyProgram.Set("uCloudColor", Rgb(sky.cloudColor));
    // Counts drawn frames at a nominal 60 per second rather than reading a clock, and wraps after
    // 6000 seconds so the float keeps its fine steps.
    skyProgram.Set("uTime", static_cast<float>(frames % 360000) / 60.0f);
    glDepthMask(GL_FALSE);
    // LEQUAL lets sky fragments at exactly the cleared far depth pass, which LESS would reject.
    // Depth writes are off so the sky never hides what comes later.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    // Three vertices without any buffer: the bound vertex array has no attributes enabled.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  // ---- sprites: 3D text and particles -----------------------------------------------------

  void Quad(const Vec3& origin, const Vec3& right, const Vec3& up, float x0, float y0, float x1, float y1, float s0,
            float t0, float s1, float t1, const Color& c) {
    auto v = [&](float x, float y, float s, float t) {
      Vec3 p = origin + right * x + up * y;
      sprites.push_back({{p.x, p.y, p.z}, {s, t}, {c.r, c.g, c.b, c.a}});
    };
    // The corners go round the quad, and FlushSprites joins them as triangles 0 1 2 and 0 2 3, so
    // their order must stay.
    v(x0, y0, s0, t0);
    v(x1, y0, s1, t0);
    v(x1, y1, s1, t1);
    v(x0, y1, s0, t1);
  }

  // Draws the collected quads in one call and empties the list. Since the call has one texture and
  // one blend mode, it must run before quads for another are added.
  void FlushSprites(GLuint texture, bool additive, bool fog) {
    if (sprites.empty()) return;
    std::size_t quads = sprites.size() / 4;
    glBindVertexArray(spriteVao);
    if (quads > spriteIndexQuads) {
      // At least doubles the buffer, so slowly growing counts rarely refill it: room for 100 quads
      // and a need for 120 gives 200.
      std::size_t want = std::max<std::size_t>(quads, spriteIndexQuads * 2);
      std::vector<std::uint32_t> idx;
      idx.reserve(want * 6);
      for (std::uint32_t q = 0; q < want; ++q)
        idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
      // The target is the index buffer recorded in spriteVao, which is why that array is bound
      // first.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
      spriteIndexQuads = want;
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
                 GL_STREAM_DRAW);
    spriteProgram.Use();
    SetFrameUniforms(spriteProgram, fog);
    spriteProgram.Set("uAdditive", additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Additive sprites keep the full background and add to it; the others cover it in proportion
    // to their alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(quads * 2);
    sprites.clear();
  }

  void DrawLabels(Engine& e, bool fog) {
    if (!fontTexture) return;
    // Glyph layout is in font pixels and fontSize is the height of one line. With 40 pixel lines
    // and a fontSize of 0.5, a pixel is 0.0125 units.
    float perPixel = 1.0f / std::max(font.lineHeight(), 1.0f);
    e.ForEachObjectOfType<Label3D>([&](Label3D* label) {
      if (!label->enabled() || label->text.empty() || label->color.a <= 0) return;
      GlyphAtlas::Layout layout = font.LayoutText(label->text);
      if (layout.quads.empty()) return;
      const Transform& t = label->transform();
      Vec3 scale = t.lossyScale();
      float k = label->fontSize * perPixel;
      const float distance = glm::length(t.position() - cameraPos);
      // A copy, so the fade does not change the label. Fading hides labels close to the camera:
      // with fadeNear 10 and fadeFar 30, a label at distance 15 keeps a quarter of its alpha.
      Color color = label->color;
      if (label->fadeFar > label->fadeNear)
        color.a *= Mathf::Clamp01((distance - label->fadeNear) / (label->fadeFar - label->fadeNear));
      // About one step of an 8-bit channel, below which nothing would show.
      if (color.a <= 0.004f) return;
      if (label->maxScreenHeight > 0 && distance > 1e-3f) {
        // A line's share of the screen height at this distance, kept under the cap.
        const float share = label->fontSize * scale.y / (2.0f * distance * tanHalfFov);
        // With fontSize 0.5, scale 1, distance 5 and tanHalfFov 0.5 the share is 0.1 of the screen
        // height; a cap of 0.05 halves the label.
        if (share > label->maxScreenHeight) k *= label->maxScreenHeight / share;
      }
      Vec3 right = (label->faceCamera ? cameraRight : t.right()) * (k * scale.x);
      Vec3 up = (label->faceCamera ? cameraUp : t.up()) * (k * scale.y);
      // Centred on the object: the block of lines straddles its position.
      float top = (layout.lines * font.lineHeight()) * 0.5f;
      // For one line of height 40 with an ascent of 30, the top is at 20 and the baseline at -10.
      float baseline = top - font.ascent();
      for (const auto& q : layout.quads)
        Quad(t.position(), right, up, q.x0, q.y0 + baseline, q.x1, q.y1 + baseline, q.s0, q.t0, q.s1, q.t1, color);
      stats.glyphs += static_cast<int>(layout.quads.size());
    });
    FlushSprites(fontTexture, false, fog);
  }

  void DrawParticles(Engine& e, bool fog) {
    struct Sprite {
      // Points into the system's own particle list, which holds because nothing updates the
      // simulation during this call.
      const ParticleSystem::Particle* p;
      float depth;
      bool square;
      bool streak;
    };
    std::vector<Sprite> alpha, additive;
    for (ParticleSystem* ps : e.FindObjectsOfType<ParticleSystem>()) {
      if (!ps->enabled() || ps->particleCount() == 0) continue;
      // The renderer component is optional: without an enabled one, particles are blended soft
      // discs.
      auto* pr = ps->GetComponent<ParticleRenderer>();
      bool add = pr && pr->enabled() && pr->blend == ParticleBlend::Additive;
      // Streaks also count as square, so they take the square cell of the sheet.
      bool square = pr && pr->enabled() && pr->shape != ParticleShape::SoftDisc;
      bool streak = pr && pr->enabled() && pr->shape == ParticleShape::Streak;
      for (const auto& p : ps->particles()) {
        if (p.color.a <= 0 || p.size <= 0) continue;
        float depth = -(view * Vec4(p.position, 1.0f)).z;
        if (depth < 0) continue;
        (add ? additive : alpha).push_back({&p, depth, square, streak});
      }
    }
    stats.particles = static_cast<int>(alpha.size() + additive.size());
    // Blended particles of every system are sorted together, so overlapping effects mix correctly.
    // Additive ones need no order because a sum does not depend on it.
    std::sort(alpha.begin(), alpha.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
    for (auto* list : {&alpha, &additive}) {
      for (const Sprite& s : *list) {
        float h = s.p->size * 0.5f;
        // The sheet holds two cells side by side: u from 0 to 0.5 is the soft disc, from 0.5 to 1
        // the square.
        float s0 = s.square ? 0.5f : 0.0f;
        const float speed = glm::length(s.p->velocity);
        // A particle that hardly moves has no usable direction and is drawn as an ordinary
        // camera-facing quad.
        if (s.streak && speed > 1e-4f) {
          // Along its flight, turned to face the camera as far as that lets it.
          const Vec3 along = s.p->velocity / speed;
          Vec3 side = glm::cross(along, cameraPos - s.p->position);
          const float sl = glm::length(side);
          // The cross product vanishes when the particle flies straight at the camera or away from
          // it, so the camera's right vector stands in.
          side = sl > 1e-5f ? side / sl : cameraRight;
          // A size of 0.1 gives h = 0.05, so the streak is 0.03 wide and 0.6 long.
          Quad(s.p->position, side, along, -h * 0.3f, -h * 6, h * 0.3f, h * 6, s0, 0, s0 + 0.5f, 1, s.p->color);
          continue;
        }
        Quad(s.p->position, cameraRight, cameraUp, -h, -h, h, h, s0, 0, s0 + 0.5f, 1, s.p->color);
      }
      // One flush per list, blended first, so additive light falls on top.
      FlushSprites(particleTexture, list == &additive, fog);
    }
  }

  // ---- the frame -------------------------------------------------------------------------

  // With timePasses: the time since the last mark, once the GPU has caught up, goes to a pass.
  std::chrono::steady_clock::time_point passMark;
  void PassDone(RenderPass pass) {
    if (!options.timePasses) return;
    // Waiting for the GPU makes the measured time belong to the pass, at the price of slowing the
    // frame while the option is on.
    glFinish();
    auto now = std::chrono::steady_clock::now();
    stats.passMs[static_cast<int>(pass)] += std::chrono::duration<double, std::milli>(now - passMark).count();
    passMark = now;
  }

  void ReleaseScaled() {
    if (scaledFbo) glDeleteFramebuffers(1, &scaledFbo);
    GLuint rbs[] = {scaledColor, scaledDepth};
    if (scaledColor || scaledDepth) glDeleteRenderbuffers(2, rbs);
    scaledFbo = scaledColor = scaledDepth = 0;
    scaledW = scaledH = 0;
  }

  // Keeps the framebuffer until the size changes. It may leave a different framebuffer bound, so
  // the caller has to bind the one it wants afterwards.
  bool EnsureScaled(int w, int h) {
    if (scaledFbo && scaledW == w && scaledH == h) return true;
    ReleaseScaled();
    glGenFramebuffers(1, &scaledFbo);
    GLuint rbs[2];
    glGenRenderbuffers(2, rbs);
    scaledColor = rbs[0];
    scaledDepth = rbs[1];
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    scaledW = w;
    scaledH = h;
    if (!complete) {
      Log::Error("Renderer: the scaled frame's framebuffer is incomplete; drawing at full size");
      // Makes later frames take the direct path instead of trying the same framebuffer again.
      options.resolutionScale = 1.0f;
      ReleaseScaled();
    }
    return complete;
  }

  // Draws straight to the caller's framebuffer at full scale, otherwise into a smaller one that is
  // then stretched over it.
  void Render(const Camera* cam) {
    const float scale = std::clamp(options.resolutionScale, 0.25f, 1.0f);
    if (!ready || !cam || scale >= 1.0f) {
      RenderScene(cam);
      return;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const int fullW = width, fullH = height;
    // Rounds to the nearest pixel and never below 1: 721 at half scale becomes 361.
    const int w = std::max(1, static_cast<int>(fullW * scale + 0.5f)), h = std::max(1, static_cast<int>(fullH * scale + 0.5f));
    if (!EnsureScaled(w, h)) {
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      RenderScene(cam);
      return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
    // RenderScene takes its size from these members, so they hold the small size during the call
    // and must be restored after it.
    width = w;
    height = h;
    // Uses the real ratio after rounding rather than the option's value.
    reservedScale = static_cast<float>(h) / static_cast<float>(fullH);
    RenderScene(cam);
    width = fullW;
    height = fullH;
    reservedScale = 1.0f;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // A scissor would clip the blit as well.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, fullW, fullH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, fullW, fullH);
  }

  void RenderScene(const Camera* cam) {
    // Reset before any early return, so the stats never show an older frame.
    stats = RenderStats{};
    if (!ready) return;
    if (options.timePasses) {
      glFinish();
      passMark = std::chrono::steady_clock::now();
    }
    ++frames;
    textures.SetFrame(frames);
    GLint target = 0;
    // The shadow pass binds its own framebuffer, so the caller's is remembered here and bound
    // again afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // The state the frame depends on is set explicitly, because other code may use the same
    // context between frames. The colour and depth masks matter already for the clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise seen from outside in engine space, which is left-handed: the
    // view matrix mirrors z, so on screen their outsides turn clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);

    if (!cam) {
      glViewport(0, 0, width, height);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return;
    }

    view = cam->viewMatrix();
    // The view sits above the strip the screen keeps for a banner.
    const int reserved = std::min(static_cast<int>(Camera::reservedBottom() * reservedScale + 0.5f), height / 2);
    // The aspect uses the height above the strip: 1080 by 1920 with 120 reserved gives 1080 / 1800
    // = 0.6. The strip is capped at half the height, so some view is left.
    proj = glm::perspective(cam->fieldOfView * Mathf::Deg2Rad, static_cast<float>(width) / (height - reserved),
                            cam->nearClipPlane, cam->farClipPlane);
    viewProj = proj * view;
    cameraPos = cam->transform().position();
    tanHalfFov = std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
    cameraRight = cam->transform().right();
    cameraUp = cam->transform().up();
    bool fog = RenderSettings::fog();
    const auto& sun = RenderSettings::sun();
    shadowsOn = options.shadows && sun && sun->intensity > 0;
    if (shadowsOn) {
      EnsureShadowMap();
      // EnsureShadowMap may just have switched the option off.
      shadowsOn = options.shadows;
    }
    if (shadowsOn) ComputeShadowMatrix(*cam, V3::Normalized(sun->direction()));

    // What the camera sees is what lives in its own engine.
    Engine& e = cam->engine();
    // Needs viewProj, and with shadows on also the light matrix, so both are computed above.
    Gather(e, Frustum(viewProj), fog);
    auto [opaqueBase, transparentBase] = UploadInstances();
    PassDone(RenderPass::Gather);
    if (shadowsOn) ShadowPass(0);
    PassDone(RenderPass::Shadow);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    const auto& sky = RenderSettings::skybox();
    Color clear = sky ? sky->horizon : cam->backgroundColor;
    if (reserved > 0) {
      // The banner's strip stays a plain dark band when no banner fills it.
      glClearColor(kReservedStrip.r, kReservedStrip.g, kReservedStrip.b, 1);
      // This clear fills the whole target, and the scissor then keeps the scene's clear out of the
      // strip.
      glClear(GL_COLOR_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, reserved, width, height - reserved);
    }
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, reserved, width, height - reserved);
    PassDone(RenderPass::Clear);

    DrawMeshes(opaque, opaqueBase, fog, false);
    PassDone(RenderPass::Opaque);
    // Drawn after the opaque meshes so the depth test can drop sky pixels they cover, and before
    // blended ones, which need it behind them.
    if (sky) DrawSky(*sky, cameraPos);
    PassDone(RenderPass::Sky);
    glEnable(GL_BLEND);
    // Blended surfaces are still tested against opaque depth but write none, so they do not hide
    // each other.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes(transparent, transparentBase, fog, true);
    PassDone(RenderPass::Transparent);
    // Text and particle quads can face either way, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    DrawLabels(e, fog);
    DrawParticles(e, fog);
    PassDone(RenderPass::Sprites);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    if (frames % 30 == 0) {
      // Done after the last pass, since the draw items still point at cached meshes until then.
      meshes.Collect();
      textures.Collect();
    }
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Removes the hook first, because it captured this renderer.
Renderer::~Renderer() { Detach(); }

bool Renderer::Init(int width, int height) { return impl_->Init(width, height); }

// Gives "?" for each part GL returns no string for, for example without a current context.
std::string Renderer::DriverInfo() {
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " | " + str(GL_RENDERER) + " | " + str(GL_VERSION);
}
bool Renderer::initialized() const { return impl_->ready; }
// Touches no GL objects; the next frame picks the size up, including its shadow and scaled
// framebuffers where they depend on it.
void Renderer::Resize(int width, int height) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
}
int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
// Without a current engine the camera is null, and an initialised renderer clears the target to
// black.
void Renderer::Render() { Render(Engine::HasCurrent() ? Camera::main() : nullptr); }
void Renderer::Render(const Camera* camera) { impl_->Render(camera); }
void Renderer::Finish() {
  if (impl_->ready) glFinish();
}

// Renders from the engine's Render phase from now on. The old hook goes first, so one renderer
// never has two. The hook keeps a pointer to this object, which therefore must stay at its address
// while attached.
void Renderer::Attach(Engine& engine) {
  Detach();
  impl_->engine = &engine;
  impl_->hook = engine.AddHook(Phase::Render, [this] { Render(); });
}

void Renderer::Detach() {
  // An engine that has gone away took its hooks with it.
  if (impl_->engine && Engine::HasCurrent() && &Engine::Current() == impl_->engine) impl_->engine->RemoveHook(impl_->hook);
  impl_->engine = nullptr;
  impl_->hook = 0;
}

// Changes take effect when a frame next reads them, except the font path, which is read in Init.
// The renderer itself writes to the options when a framebuffer turns out incomplete.
RenderOptions& Renderer::options() { return impl_->options; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
// Frees the GL objects while the context still exists; Init can bring the renderer back
// afterwards.
void Renderer::Shutdown() { impl_->Release(); }

}  // namespace engine
