/*
 * Draws labels offscreen and judges them from the pixels read back: where the lit ones fall, how
 * large their bounding box is and what colour they have. Tests lay out a canvas, take a Frame()
 * and measure it with Count and LitBounds in bottom-up pixels. On the black ground lit pixels can
 * only be text, so the loops that build a canvas per case deactivate it before the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Label.h"
#include "engine/core/ProjectTree.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine/uidraw/UIDrawFixture.h"

namespace ka_test {
namespace {

using LabelDraw = UIDrawFixture;

// Offsets up to and including the dead zone count as centred: with 6, an offset of 5 gives 0 and
// -8 gives -1.
int Sign(float v, float deadZone) { return v > deadZone ? 1 : v < -deadZone ? -1 : 0; }

TEST_F(LabelDraw, TextLandsInItsRectOnlyWhereItsAlignmentSays) {
  struct Case {
    const char* name;
    const char* text;
    TextAlignment alignment;
    Rect rect;   // bottom-up pixels
    int dx, dy;  // where the ink sits against the rect's centre: -1 left/below, 0 centred, 1 right/above
    bool severalLines;
  };
  const Case cases[] = {
      {"upper left", "Kick 42", TextAlignment::UpperLeft, {40, 40, 240, 100}, -1, 1, false},
      {"centred", "Kick 42", TextAlignment::MiddleCenter, {40, 40, 240, 100}, 0, 0, false},
      {"lower right", "Kick 42", TextAlignment::LowerRight, {40, 40, 240, 100}, 1, -1, false},
      {"wrapped in a narrow rect", "one two three four", TextAlignment::MiddleCenter, {100, 10, 120, 160}, 0, 0, true},
  };
  const Color red{1, 0.25f, 0.2f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = NewCanvas();
    Label* label = MakeLabel(canvas, "Label", UILayout::At({0, 0}, c.rect.min(), c.rect.size()), c.text, 36, c.alignment, red);
    label->bold = true;
    Bitmap b = Frame();

    EXPECT_EQ(Count(b, c.rect, false, Lit), 0) << "ink outside the rect";
    // Without this an empty frame would pass the check above.
    EXPECT_GT(Count(b, c.rect, true, Lit), 150);
    // Glyph edges blend with the black ground and miss the 0.03 tolerance, so this counts fully
    // covered pixels.
    EXPECT_GT(Count(b, c.rect, true, [&](Color p) { return Diff(p, red) < 0.03f; }), 50) << "solid strokes in the label's colour";

    const Rect ink = LitBounds(b);
    // The first rect's centre is (160, 90), so upper-left ink must centre left of x 154 and above
    // y 96.
    const Vec2 off = ink.center() - c.rect.center();
    EXPECT_EQ(Sign(off.x, 6), c.dx) << "ink centre x offset " << off.x;
    EXPECT_EQ(Sign(off.y, 6), c.dy) << "ink centre y offset " << off.y;
    if (c.severalLines) EXPECT_GT(ink.height, 60);
    else EXPECT_LT(ink.height, 36);
    canvas->SetActive(false);
  }
}

TEST_F(LabelDraw, TextScalesWithTheCanvasAndTheScalesAboveIt) {
  struct Case {
    const char* name;
    Vec2 reference;
    float parentScale;
    float ratio;  // ink width against the unscaled label
  };
  // A 640x360 reference on the 320x180 screen makes one canvas unit half a pixel, hence 0.5.
  const Case cases[] = {
      {"as laid out", {kW, kH}, 1, 1},
      {"parent scaled to half", {kW, kH}, 0.5f, 0.5f},
      {"canvas at half scale", {kW * 2, kH * 2}, 1, 0.5f},
      {"canvas at double scale", {kW / 2, kH / 2}, 1, 2},
  };
  // Zero means not measured yet; the first case sets the baseline, so the unscaled one must stay
  // first.
  float baseWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = MakeCanvas("Canvas", 0, c.reference);
    GameObject* group = MakeRect(canvas, "Group", UILayout::Fill());
    group->transform().SetLocalScale({c.parentScale, c.parentScale, 1});
    MakeLabel(group, "Label", UILayout::Centered({150, 60}), "HHHH", 36);
    const float width = LitBounds(Frame()).width;
    if (baseWidth == 0) baseWidth = width;
    // Stops before the division below when nothing was drawn.
    ASSERT_GT(baseWidth, 40);
    EXPECT_NEAR(width / baseWidth, c.ratio, c.ratio * 0.12f);
    canvas->SetActive(false);
  }
}

TEST_F(LabelDraw, AFontThatCannotBeReadIsLoggedAndTextStillShows) {
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"/nonexistent/DejaVuSans.ttf", "cannot be read"},
      {engine::ProjectTree::Path("CMakeLists.txt"), "is not a TrueType font"},
  };
  GameObject* canvas = NewCanvas();
  MakeLabel(canvas, "Label", UILayout::Fill(), "Level 3", 36);
  // The suite's renderer would draw the text itself and hide a fallback that shows nothing.
  ui()->Detach();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Log::Capture log;
    UIRenderer fallback;
    // Both paths are set before Init, and the message must be logged by the time it returns.
    fallback.options().fontPath = c.path;
    fallback.options().boldFontPath = c.path;
    ASSERT_TRUE(fallback.Init());
    EXPECT_TRUE(log.ContainsPart(c.path + " " + c.why));
    fallback.Resize(kW, kH);
    fallback.Attach(engine);
    EXPECT_GT(Count(Frame(), {0, 0, kW, kH}, true, Lit), 50);
  }
}

// A heading too wide for its band stays on its one line, inside the band, where a plain label
// would wrap and lose its second line; a shadow darkens the ground beside the glyphs.
TEST_F(LabelDraw, AShrinkingHeadingKeepsToOneLineInsideItsRect) {
  GameObject* canvas = NewCanvas();
  const Rect band{60, 70, 200, 40};
  Label* title = MakeLabel(canvas, "Title", UILayout::At({0, 0}, {band.x, band.y}, {band.width, band.height}, {0, 0}),
                           "Choose Your Country Now", 30, TextAlignment::MiddleCenter, {1, 1, 1, 1});
  title->shrinkToFit = true;
  Rect lit = LitBounds(Frame());
  EXPECT_GE(lit.x, band.x - 1);
  EXPECT_LE(lit.xMax(), band.xMax() + 1);
  EXPECT_GT(lit.width, band.width * 0.8f) << "the whole line, not its first word";

  title->shrinkToFit = false;
  Rect plain = LitBounds(Frame());
  EXPECT_LT(plain.width, lit.width) << "a plain label wraps and keeps only its first line";

  title->shrinkToFit = true;
  // Made after the title, the panel would cover it; index 0 puts it underneath. Its 0.5 grey is
  // above the dark limit of 0.3, so the count starts at zero.
  MakePanel(canvas, "Ground", UILayout::Fill(), {0.5f, 0.5f, 0.5f, 1})->transform().SetSiblingIndex(0);
  auto dark = [](Color c) { return c.r < 0.3f; };
  EXPECT_EQ(Count(Frame(), band, true, dark), 0);
  // At full strength this blends the grey down to about 0.1, which counts as dark.
  title->shadow = {0, 0, 0, 0.8f};
  EXPECT_GT(Count(Frame(), band, true, dark), 10);
}

}  // namespace
}  // namespace ka_test
