/*
 * Gives rendering tests a stage to draw on and the means to measure the result. The context and
 * renderer sit in function-local statics that the suite creates and drops, while each SetUp puts
 * their size and options and the static render settings back to a known state, since an earlier
 * test may have changed them. A test then adds meshes, calls Frame to draw and read back, and
 * samples the bitmap by pixel or by world point.
 */
#pragma once
// Small scenes drawn offscreen at 160x90 through the real renderer, then read back. One context
// and renderer serve a whole suite; each test brings its own engine, camera and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace ka_test {

using namespace engine;

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 90;

  static void SetUpTestSuite() {
    Log::SetEcho(false);
    context() = OffscreenContext::Create(kW, kH);
    if (!context()) return;
    renderer() = std::make_unique<Renderer>();
    // A failed Init leaves a null renderer, which SetUp turns into a skip.
    if (!renderer()->Init(kW, kH)) renderer().reset();
  }
  static void TearDownTestSuite() {
    // The renderer goes first, while the context it was initialised under still exists.
    renderer().reset();
    context().reset();
  }
  static std::unique_ptr<OffscreenContext>& context() {
    static std::unique_ptr<OffscreenContext> c;
    return c;
  }
  static std::unique_ptr<Renderer>& renderer() {
    static std::unique_ptr<Renderer> r;
    return r;
  }

  void SetUp() override {
    if (!context() || !renderer()) GTEST_SKIP() << "no OpenGL ES 3.0 through EGL here; rendering tests skipped";
    Log::SetEcho(false);
    context()->Resize(kW, kH);
    context()->Bind();
    renderer()->Resize(kW, kH);
    renderer()->options() = RenderOptions{};
    Camera::SetScreenSize(kW, kH);
    // A plain stage: black background, sun from the default angle, no fog.
    RenderSettings::ResetToDefaults();
    RenderSettings::SetSkybox(std::nullopt);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
  }

  static Material Unlit(Color c) {
    Material m;
    m.color = c;
    m.unlit = true;
    return m;
  }
  static Material Lit(Color c) {
    Material m;
    m.color = c;
    return m;
  }

  GameObject* AddMesh(const char* name, MeshData mesh, const Material& m, Vec3 at, Vec3 euler = Vec3(0)) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(at);
    g->transform().SetEulerAngles(euler);
    g->AddComponent<MeshFilter>(std::make_shared<const MeshData>(std::move(mesh)));
    g->AddComponent<MeshRenderer>(m);
    return g;
  }

  Bitmap Frame() {
    renderer()->Render();
    return Screenshot::Read(kW, kH);
  }
  // The pixel a world point lands on.
  Color At(const Bitmap& b, Vec3 world) const {
    // Screen y counts up from the bottom and bitmap rows count down from the top, so y 0.5 is row
    // 89. Nothing here checks bounds, so the point must be in view.
    Vec3 s = camera->WorldToScreenPoint(world);
    return b.ColorAt(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
  }
  // The largest difference in a colour channel; alpha is ignored.
  static float Diff(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
  }
  static float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

  // Declared before the engine, which takes its address at construction and is destroyed first.
  ManualClock clock;
  Engine engine{&clock};
  Camera* camera = nullptr;
};

}  // namespace ka_test
