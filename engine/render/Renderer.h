#pragma once
// The forward renderer (OpenGL ES 3.0). It draws the scene of the current engine through a
// camera into whatever framebuffer is bound when Render runs: the window's, or an offscreen one.
// Every object with a MeshFilter and an enabled MeshRenderer is drawn with its material, lit by
// the sun and ambient light of RenderSettings, over the sky, fogged as RenderSettings say; then
// Label3D text and ParticleSystem particles as camera-facing quads.
//
// Init, Render and the destructor need the GL context current. Objects sharing mesh data (or
// equal data) and material pattern are drawn as one instanced batch.
#include <array>
#include <memory>
#include <string>

namespace engine {

class Camera;
class Engine;

struct RenderOptions {
  bool shadows = true;          // the sun casts shadows of MeshRenderers with castShadows
  int shadowMapSize = 2048;
  float shadowDistance = 40.0f;  // metres in front of the camera that receive shadows
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Waits for the GPU after each pass and keeps its time in RenderStats::passMs (measuring only:
  // the waits make the frame slower).
  bool timePasses = false;
  // Below 1, the 3D view is drawn at this share of the target's width and height and scaled up
  // to it (the interface stays sharp): fewer pixels to shade on a slow machine.
  float resolutionScale = 1.0f;
};

// The passes of a frame, in the order they run.
// Gather is the CPU part: culling, batching and the upload of instances.
enum class RenderPass { Gather, Shadow, Clear, Opaque, Sky, Transparent, Sprites, Count };
inline constexpr const char* kRenderPassNames[] = {"gather", "shadow", "clear", "opaque", "sky", "transparent", "sprites"};

struct RenderStats {
  int drawCalls = 0;   // including the shadow pass and the sky
  int triangles = 0;
  int objects = 0;     // meshes drawn after culling
  int culled = 0;      // meshes outside the camera's view
  int particles = 0;
  int glyphs = 0;
  std::array<double, static_cast<int>(RenderPass::Count)> passMs{};  // with RenderOptions::timePasses
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  // "vendor | renderer | version" of the GL driver (after Init), for the log's header.
  static std::string DriverInfo();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the programs and shared textures on the current context. False, with one error line,
  // when there is no usable context. Options are read here (shadow map size, font) and per frame.
  bool Init(int width, int height);
  bool initialized() const;
  // The size of the target in pixels (the window's drawable size, or the offscreen frame). Give
  // Camera::SetScreenSize the same size, so screen points and the drawn frame agree.
  void Resize(int width, int height);
  int width() const;
  int height() const;

  // One frame through Camera::main(); without a camera the target is cleared to black.
  void Render();
  void Render(const Camera* camera);
  // Waits until the GPU has finished everything drawn so far (frame timing, benchmarks).
  void Finish();

  // Calls Render() from the engine's render phase until Detach (or destruction).
  void Attach(Engine& engine);
  void Detach();

  RenderOptions& options();
  const RenderStats& stats() const;  // of the last frame

  // Frees every GL object now; the context must still be current. The destructor does the same.
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
