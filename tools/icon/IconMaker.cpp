// The game's icon, drawn by the interface's own painters: the football on a pitch-green plate,
// rendered offscreen and written as PNG files at the sizes a desktop asks for.
//   kickabout_icon OUT_DIR [SIZE...]    writes OUT_DIR/kickabout-SIZE.png (default 256)
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UILayout.h"
#include "engine/uidraw/UIRenderer.h"

// Returns 2 for bad arguments and 1 when rendering or writing fails. Sizes are checked as the loop
// reaches them, so "64 2000" writes the 64 icon before it stops at 2000.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kickabout_icon OUT_DIR [SIZE...]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::vector<int> sizes;
  // Text that is not a number becomes 0 here, which the range check below rejects.
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes.push_back(256);
  for (int size : sizes) {
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "kickabout_icon: size %d is not 16 to 1024\n", size);
      return 2;
    }
    // Declared before the engine and the renderer so that it is destroyed after them, as GL calls
    // need a live context.
    auto context = engine::OffscreenContext::Create(size, size);
    if (!context) return 1;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    engine::Canvas::SetScreenSize(size, size);
    const float s = static_cast<float>(size);
    engine::GameObject* canvas = engine::MakeCanvas("Icon", 0, {s, s});
    // Insets scale with the size to keep the proportions: at 256 the plate gets 10.24 and the ball
    // 40.96.
    engine::MakeImage(canvas, "Plate", engine::UILayout::Fill(s * 0.04f), "plate", {0.13f, 0.55f, 0.25f, 1});
    engine::MakeImage(canvas, "Ball", engine::UILayout::Fill(s * 0.16f), "football");
    engine::UIRenderer ui;
    if (!ui.Init()) return 1;
    engine.Step(1.0 / 60);
    // Alpha 0 leaves pixels that nothing covers fully transparent in the frame.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(size, size);
    // Waits for the drawing to complete before the screenshot is taken.
    glFinish();
    const std::string path = out + "/kickabout-" + std::to_string(size) + ".png";
    if (!engine::Screenshot::WritePng(path, size, size)) return 1;
    ui.Shutdown();
  }
  return 0;
}
