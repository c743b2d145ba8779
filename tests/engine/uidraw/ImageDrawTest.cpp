/*
 * Draws images, panels and buttons into a bitmap and checks the result pixel by pixel, along with
 * the renderer's own counts. Most tests walk a table: build a canvas for the row, take a frame,
 * compare colours or count pixels, then deactivate the canvas so it cannot show in the next row's
 * frame. The button test instead keeps one button and changes its state step by step, and the
 * camera test draws the same scene several times. Probes and rects count y up from the bottom of a
 * 320x180 frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/uidraw/UIDrawFixture.h"

namespace ka_test {
namespace {

using ImageDraw = UIDrawFixture;

// What a pixel shows where no image reached it, in the tests that set up no camera.
const Color kBlack{0, 0, 0, 1};

TEST_F(ImageDraw, ShownPanelCoversExactlyItsRectInItsColour) {
  struct Case {
    const char* name;
    UILayout layout;
    Rect pixels;  // bottom-up
    Color color;
  };
  // The rects follow from anchor, offset and size. For the top-right block, x = 320 - 10 - 60 =
  // 250 and y = 180 - 20 - 40 = 120.
  const Case cases[] = {
      {"full screen", UILayout::Fill(), {0, 0, kW, kH}, {0.2f, 0.6f, 0.9f, 1}},
      {"block near the bottom-left", UILayout::At({0, 0}, {40, 30}, {100, 50}), {40, 30, 100, 50}, {0.9f, 0.5f, 0.1f, 1}},
      {"block at the top-right", UILayout::At({1, 1}, {-10, -20}, {60, 40}), {250, 120, 60, 40}, {0.3f, 0.9f, 0.3f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = NewCanvas();
    MakePanel(canvas, "Panel", c.layout, c.color);
    Bitmap b = Frame();
    const int area = static_cast<int>(c.pixels.width * c.pixels.height);
    // Matching the whole area, 100 * 50 = 5000 pixels for the second row, rules out gaps and soft
    // edges. The count outside the rect rules out spill.
    EXPECT_EQ(Count(b, c.pixels, true, [&](Color p) { return Diff(p, c.color) < 0.01f; }), area);
    EXPECT_EQ(Count(b, c.pixels, false, Lit), 0);
    EXPECT_EQ(ui()->stats().graphics, 1);
    canvas->SetActive(false);
  }
}

TEST_F(ImageDraw, HiddenOrEmptyImagesDrawNothing) {
  struct Case {
    const char* name;
    // Runs after the objects exist and before the frame is taken, so each row tests a change to a
    // live scene.
    std::function<void(GameObject* canvas, GameObject* group, Image* panel)> apply;
    bool drawn;
  };
  // The first row changes nothing and must draw; without it, a set-up that never drew would pass
  // all the others. Some rows act on the canvas or the group, so state and scale from above must
  // reach the image too.
  const Case cases[] = {
      {"shown (the control case)", [](GameObject*, GameObject*, Image*) {}, true},
      {"its object inactive", [](GameObject*, GameObject*, Image* p) { p->gameObject().SetActive(false); }, false},
      {"a parent inactive", [](GameObject*, GameObject* g, Image*) { g->SetActive(false); }, false},
      {"the image disabled", [](GameObject*, GameObject*, Image* p) { p->SetEnabled(false); }, false},
      {"the canvas disabled", [](GameObject* c, GameObject*, Image*) { c->GetComponent<Canvas>()->SetEnabled(false); }, false},
      {"a world-space canvas", [](GameObject* c, GameObject*, Image*) { c->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }, false},
      {"fully transparent", [](GameObject*, GameObject*, Image* p) { p->SetAlpha(0); }, false},
      {"zero size", [](GameObject*, GameObject*, Image* p) { p->rectTransform()->sizeDelta = {0, 50}; }, false},
      {"scaled to nothing", [](GameObject*, GameObject* g, Image*) { g->transform().SetLocalScale({0, 0, 1}); }, false},
      {"filled to 0", [](GameObject*, GameObject*, Image* p) { p->type = ImageType::Filled; p->SetFillAmount(0); }, false},
      {"off screen", [](GameObject*, GameObject*, Image* p) { p->rectTransform()->anchoredPosition = {1000, 0}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = NewCanvas();
    GameObject* group = MakeRect(canvas, "Group", UILayout::Fill());
    auto* panel = MakeImage(group, "Panel", UILayout::Centered({200, 100}), "", {1, 0.2f, 0.2f, 1});
    c.apply(canvas, group, panel);
    Bitmap b = Frame();
    const int lit = Count(b, {0, 0, kW, kH}, true, Lit);
    if (c.drawn) {
      EXPECT_EQ(lit, 200 * 100);
    } else {
      EXPECT_EQ(lit, 0);
      // Black pixels alone would not be enough: the image has to be left out before it adds to the
      // counts, not drawn invisibly.
      EXPECT_EQ(ui()->stats().graphics, 0);
      EXPECT_EQ(ui()->stats().vertices, 0);
    }
    canvas->SetActive(false);
  }
}

TEST_F(ImageDraw, HigherSortOrderIsDrawnInFront) {
  struct Case {
    int redOrder, greenOrder;  // red's canvas is made first
    Color front;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  // The third row shows that orders may be negative and are compared by value, since -5 lies in
  // front of -6. In the last row the orders are equal, and the canvas made later is in front.
  const Case cases[] = {{1, 0, red}, {0, 1, green}, {-5, -6, red}, {0, 0, green}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "red " << c.redOrder << ", green " << c.greenOrder);
    GameObject* first = NewCanvas(c.redOrder);
    MakePanel(first, "Red", UILayout::At({0, 0}, {0, 0}, {200, 120}), red);
    GameObject* second = NewCanvas(c.greenOrder);
    MakePanel(second, "Green", UILayout::At({1, 1}, {0, 0}, {200, 120}), green);
    Bitmap b = Frame();
    // Red covers 0..200 by 0..120 and green 120..320 by 60..180, so they share 120..200 by 60..120
    // with this probe at its middle. The next two probes lie where one panel is alone.
    EXPECT_LT(Diff(At(b, 160, 90), c.front), 0.01f) << "where they overlap";
    EXPECT_LT(Diff(At(b, 10, 10), red), 0.01f);
    EXPECT_LT(Diff(At(b, kW - 10, kH - 10), green), 0.01f);
    first->SetActive(false);
    second->SetActive(false);
  }
}

TEST_F(ImageDraw, FilledImageShowsOnlyItsFillAmount) {
  struct Case {
    const char* name;
    FillMethod method;
    // The number is read according to the method: 0 left and 1 right for horizontal, 0 bottom and
    // 1 top for vertical, and 0 bottom, 1 right, 2 top, 3 left for radial.
    int origin;
    bool clockwise;
    float amount;
    std::vector<std::pair<int, int>> lit, dark;  // bottom-up probes
  };
  // Straight fills are probed on both sides of the edge: half of 320 lights pixel 159 and leaves
  // 160 dark, a quarter ends between 79 and 80, and half of 180 ends between 89 and 90. Radial
  // fills turn about the centre (160, 90), so a clockwise quarter from the top is the upper right
  // quarter of the frame, and three quarters from the right leave just that quarter dark.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.5f, {{0, 90}, {159, 90}, {100, 5}}, {{160, 90}, {319, 90}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.5f, {{160, 90}, {319, 90}}, {{0, 90}, {159, 90}}},
      {"horizontal, a quarter", FillMethod::Horizontal, 0, true, 0.25f, {{79, 90}}, {{80, 90}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {{160, 0}, {160, 89}}, {{160, 90}, {160, 179}}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {{160, 90}, {160, 179}}, {{160, 0}, {160, 89}}},
      {"radial from the top, clockwise quarter", FillMethod::Radial360, 2, true, 0.25f,
       {{240, 135}, {170, 170}, {310, 100}}, {{80, 135}, {80, 45}, {240, 45}}},
      {"radial from the bottom, counter-clockwise quarter", FillMethod::Radial360, 0, false, 0.25f,
       {{240, 45}}, {{80, 45}, {80, 135}, {240, 135}}},
      {"radial from the left, clockwise half", FillMethod::Radial360, 3, true, 0.5f,
       {{20, 170}, {160, 150}, {300, 170}}, {{20, 10}, {160, 30}, {300, 10}}},
      {"radial, three quarters from the right", FillMethod::Radial360, 1, true, 0.75f,
       {{240, 45}, {80, 45}, {80, 135}}, {{240, 135}}},
  };
  const Color blue{0.1f, 0.3f, 1.0f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = NewCanvas();
    // The image fills the frame and has no sprite name, so a dark probe can come from the fill
    // alone and not from a sprite's shape.
    Image* bar = MakeImage(canvas, "Bar", UILayout::Fill(), "", blue);
    bar->type = ImageType::Filled;
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillClockwise = c.clockwise;
    bar->SetFillAmount(c.amount);
    Bitmap b = Frame();
    for (auto [x, y] : c.lit) EXPECT_LT(Diff(At(b, x, y), blue), 0.01f) << "lit at " << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_LT(Diff(At(b, x, y), kBlack), 0.01f) << "dark at " << x << "," << y;
    canvas->SetActive(false);
  }
}

TEST_F(ImageDraw, ButtonTintFollowsItsState) {
  GameObject* canvas = NewCanvas();
  Button* button = MakeButton(canvas, "Play", UILayout::Fill(), "", [] {}, {1, 1, 1, 1});
  button->pressedColor = {1, 0.2f, 0.2f, 1};
  struct Step {
    const char* name;
    std::function<void()> act;
    Color expected;  // over black
  };
  // The steps share one button and must run in this order: the release needs the press before it.
  // The last colour comes from the button's default disabled tint, which this test does not set.
  const Step steps[] = {
      {"normal", [] {}, {1, 1, 1, 1}},
      {"pressed", [&] { button->OnPointerDown(); }, {1, 0.2f, 0.2f, 1}},
      {"released", [&] { button->OnPointerUp(true); }, {1, 1, 1, 1}},
      {"not interactable", [&] { button->SetInteractable(false); }, {0.39f, 0.39f, 0.39f, 1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    Bitmap b = Frame();
    EXPECT_LT(Diff(At(b, 160, 90), s.expected), 0.015f);
  }
}

TEST_F(ImageDraw, UiLiesOverTheRenderedFrameFrameAfterFrame) {
  // These settings are static and outlive a single test, so they are reset first. With the skybox
  // removed, the camera's plain blue background is what lies behind the panel.
  RenderSettings::ResetToDefaults();
  RenderSettings::SetSkybox(std::nullopt);
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  GameObject* canvas = NewCanvas();
  MakePanel(canvas, "Corner", UILayout::At({0, 0}, {0, 0}, {50, 50}), {1, 1, 0, 1});
  // Repeating the frame would reveal state that the scene pass or the UI pass leaves behind for
  // the other, which a single frame could hide.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Bitmap b = Frame();
    EXPECT_LT(Diff(At(b, 25, 25), {1, 1, 0, 1}), 0.01f);
    EXPECT_LT(Diff(At(b, 200, 120), {0, 0, 1, 1}), 0.01f);
  }
}

TEST_F(ImageDraw, SpritesAreDrawnFromTheirNames) {
  struct Case {
    const char* sprite;
    bool centreLit, cornerLit;
    int minColours;  // distinct colours among the lit pixels
  };
  // The corner column separates sprites that fill their square from those with rounded or
  // free-standing shapes. An empty name gives a plain square, while an unknown name still draws
  // something.
  const Case cases[] = {
      {"", true, true, 1},
      {"button_green", true, false, 1},  // unknown names: a rounded rect
      {"coin", true, false, 2},
      {"joystick_handle", true, false, 1},
      {"football_7", true, false, 2},
      {"flag_3", true, true, 2},
      {"key", true, false, 1},
      {"gift", true, false, 2},
      {"gradient_panel", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    GameObject* canvas = NewCanvas();
    MakeImage(canvas, "Icon", UILayout::At({0, 0}, {100, 40}, {100, 100}), c.sprite);
    Bitmap b = Frame();
    // Must match the layout above, as must the centre probe (150, 90), the corner probe (100, 40)
    // and the loops below.
    const Rect box{100, 40, 100, 100};
    EXPECT_EQ(Lit(At(b, 150, 90)), c.centreLit);
    EXPECT_EQ(Lit(At(b, 100, 40)), c.cornerLit);
    EXPECT_EQ(Count(b, box, false, Lit), 0);
    // Colours are grouped in steps of one eighth per channel, so 0.5 becomes 4 and 1.0 becomes 8.
    // A pixel counts when it nearly equals its right and upper neighbours; this keeps blended edge
    // pixels from passing as extra colours.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 40; y < 140; ++y)
      for (int x = 100; x < 200; ++x)
        if (Color p = At(b, x, y); Lit(p) && Diff(p, At(b, x + 1, y)) < 0.01f && Diff(p, At(b, x, y + 1)) < 0.01f)
          colours.insert({static_cast<int>(p.r * 8), static_cast<int>(p.g * 8), static_cast<int>(p.b * 8)});
    EXPECT_GE(static_cast<int>(colours.size()), c.minColours);
    EXPECT_GT(Count(b, box, true, Lit), 500);
    canvas->SetActive(false);
  }

  // The joystick's ring is see-through: the frame shows through its middle.
  GameObject* canvas = NewCanvas();
  MakeImage(canvas, "Base", UILayout::Centered({120, 120}), "joystick_background");
  Bitmap b = Frame();
  const Color middle = At(b, 160, 90);
  EXPECT_TRUE(Lit(middle));
  // No camera is set up, so the ground is black: a middle that is lit but below 0.5 is partly
  // see-through.
  EXPECT_LT(middle.r, 0.5f);
}

}  // namespace
}  // namespace ka_test
