/*
 * Checks that a UI renderer with no GL context current fails Init with a single log line, and that
 * attaching it, stepping frames and calling Draw then count no graphics and no draw commands.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIBuilder.h"
#include "engine/uidraw/UIRenderer.h"

namespace ka_test {
namespace {

using namespace engine;

// No fixture here: nothing has made a GL context current in this test.
TEST(UIRendererWithoutContext, InitFailsWithOneLineAndDrawingDoesNothing) {
  Log::SetEcho(false);
  ManualClock clock;
  Engine engine(&clock);
  MakePanel(MakeCanvas("Canvas", 0), "Panel", UILayout::Fill(), {1, 0, 0, 1});
  Log::Capture log;
  UIRenderer ui;
  EXPECT_FALSE(ui.Init());
  EXPECT_FALSE(ui.initialized());
  EXPECT_EQ(log.Count("UIRenderer: no current GL context; the UI will not be drawn"), 1u);

  ui.Attach(engine);
  engine.StepFrames(2, 1.0 / 60);
  ui.Draw(320, 180);
  EXPECT_EQ(ui.stats().graphics, 0);
  EXPECT_EQ(ui.stats().drawCommands, 0);
  // Shutdown must also work after a failed Init, and twice over.
  ui.Shutdown();
  ui.Shutdown();
}

}  // namespace
}  // namespace ka_test
