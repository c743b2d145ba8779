#pragma once
// The UI drawn offscreen at 320x180 over the real renderer's frame, then read back. One context,
// renderer and UI renderer serve a suite; each test brings its own engine and canvases. Canvases
// made here have the screen as their reference resolution, so canvas units are pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "engine/uidraw/UIRenderer.h"

namespace ka_test {

using namespace engine;

class UIDrawFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;

  static void SetUpTestSuite() {
    Log::SetEcho(false);
    context() = OffscreenContext::Create(kW, kH);
    if (!context()) return;
    renderer() = std::make_unique<Renderer>();
    if (!renderer()->Init(kW, kH)) {
      renderer().reset();
      return;
    }
    ui() = std::make_unique<UIRenderer>();
    if (!ui()->Init()) ui().reset();
  }
  static void TearDownTestSuite() {
    ui().reset();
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
  static std::unique_ptr<UIRenderer>& ui() {
    static std::unique_ptr<UIRenderer> u;
    return u;
  }

  void SetUp() override {
    if (!context() || !renderer() || !ui()) GTEST_SKIP() << "no OpenGL ES 3.0 through EGL here; UI drawing tests skipped";
    Log::SetEcho(false);
    context()->Bind();
    renderer()->Resize(kW, kH);
    Camera::SetScreenSize(kW, kH);
    Canvas::SetScreenSize(kW, kH);
    ui()->Resize(kW, kH);
    // The order the app uses: the 3D frame (black here, there is no camera), then the UI.
    renderer()->Attach(engine);
    ui()->Attach(engine);
  }
  void TearDown() override {
    if (ui()) ui()->Detach();
    if (renderer()) renderer()->Detach();
  }

  GameObject* NewCanvas(int sortOrder = 0) {
    return MakeCanvas("Canvas", sortOrder, {static_cast<float>(kW), static_cast<float>(kH)});
  }

  // One engine frame, read back with the top row first.
  Bitmap Frame() {
    engine.Step(1.0 / 60);
    return Screenshot::Read(kW, kH);
  }

  // Pixel (x, y) with y up from the bottom, like UI rects.
  static Color At(const Bitmap& b, int x, int y) { return b.ColorAt(x, kH - 1 - y); }
  static float Diff(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
  }
  static bool Lit(Color c) { return std::max({c.r, c.g, c.b}) > 0.04f; }
  static bool InRect(int x, int y, const Rect& r) {
    return x >= r.x && x < r.xMax() && y >= r.y && y < r.yMax();
  }
  // Pixels matching pred, inside or outside r (bottom-up pixels).
  static int Count(const Bitmap& b, const Rect& r, bool inside, const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (InRect(x, y, r) == inside && pred(At(b, x, y))) ++n;
    return n;
  }
  // The bounding box of the lit pixels (bottom-up); empty when none.
  static Rect LitBounds(const Bitmap& b) {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Lit(At(b, x, y))) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
  }

  ManualClock clock;
  Engine engine{&clock};
};

}  // namespace ka_test
