/*
 * Checks how anchors, pivots, offsets and parent scale turn into rectangles, and how a canvas
 * scales with the screen. Elements are built from a UILayout, then read back through WorldRect in
 * canvas units or ScreenRect in pixels, both with y up and with the screen size passed in.
 * Contains differs, as it takes pointer positions with y down. Tables hold the cases that differ
 * in numbers alone, while single tests cover canvases and elements with unusual settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.width, expected.width, tol) << "width";
  EXPECT_NEAR(actual.height, expected.height, tol) << "height";
}

// A 1000x2000 canvas on a 1000x2000 screen: one canvas unit is one pixel.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { Canvas::SetScreenSize(1000, 2000); }
  // Members are built in this order and destroyed in reverse: the engine takes the clock's
  // address, and the canvas is made once an engine exists. SetUp runs after all three.
  ManualClock clock;
  Engine engine{&clock};
  GameObject* canvas = MakeCanvas("Canvas", 0, {1000, 2000});
};

// A child placed in a parent on the canvas; expected is the child's rectangle after parentScale
// has been applied to the parent.
struct AnchorCase {
  const char* name;
  UILayout parent;
  float parentScale;
  UILayout child;
  Rect expected;  // canvas space, y up
};

// These two stand ahead of kAnchorCases because the table copies them during static
// initialisation, which follows the order of definition within a file.
const UILayout kFull = UILayout::Fill();
const UILayout kMiddle400 = UILayout::Centered({400, 400});  // 300..700 x 800..1200

// An At without a pivot uses its anchor as the pivot here: TopRightCorner has its right edge at
// 1000 - 10 and its top at 2000 - 20, so it starts at 890, 1930. Stretch offsets move the edges:
// 1000 - 10 - 30 = 960 wide. In the half-scaled panel, 400..600 x 900..1100, an inset of 10 counts
// as 5, giving 405 and 190.
const AnchorCase kAnchorCases[] = {
    {"BottomLeftCorner", kFull, 1, UILayout::At({0, 0}, {10, 20}, {100, 50}), {10, 20, 100, 50}},
    {"TopRightCorner", kFull, 1, UILayout::At({1, 1}, {-10, -20}, {100, 50}), {890, 1930, 100, 50}},
    {"TopLeftAnchorCentrePivot", kFull, 1, UILayout::At({0, 1}, {60, -60}, {100, 100}, {0.5f, 0.5f}),
     {10, 1890, 100, 100}},
    {"Centre", kFull, 1, UILayout::Centered({200, 100}), {400, 950, 200, 100}},
    {"CentreTopLeftPivot", kFull, 1, UILayout::At({0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 1}), {500, 900, 200, 100}},
    {"Stretched", kFull, 1, UILayout::Fill(), {0, 0, 1000, 2000}},
    {"StretchedWithOffsets", kFull, 1, UILayout::Stretch({0, 0}, {1, 1}, {10, 20}, {-30, -40}), {10, 20, 960, 1940}},
    {"TopBarStretchedAcross", kFull, 1, UILayout::Stretch({0, 1}, {1, 1}, {10, -105}, {-10, -5}),
     {10, 1895, 980, 100}},
    {"HalfAnchors", kFull, 1, UILayout::Stretch({0.25f, 0.5f}, {0.75f, 1}), {250, 1000, 500, 1000}},
    {"StretchedInPanel", kMiddle400, 1, UILayout::Fill(10), {310, 810, 380, 380}},
    {"CornerInPanel", kMiddle400, 1, UILayout::At({1, 0}, {-10, 10}, {50, 50}), {640, 810, 50, 50}},
    // A half-scaled parent shrinks about its pivot and takes the child's offsets with it.
    {"StretchedInScaledPanel", kMiddle400, 0.5f, UILayout::Fill(10), {405, 905, 190, 190}},
    {"CornerInScaledPanel", kMiddle400, 0.5f, UILayout::At({1, 1}, {-10, -10}, {50, 50}), {570, 1070, 25, 25}},
};

class AnchorTable : public LayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, RectInCanvasSpace) {
  const AnchorCase& c = GetParam();
  GameObject* parent = MakeRect(canvas, "Parent", c.parent);
  parent->transform().SetLocalScale({c.parentScale, c.parentScale, 1});
  GameObject* child = MakeRect(parent, "Child", c.child);
  ExpectRect(child->GetComponent<RectTransform>()->WorldRect(1000, 2000), c.expected);
  // The same rect in pixels at twice the resolution.
  const Rect& e = c.expected;
  ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(2000, 4000), {e.x * 2, e.y * 2, e.width * 2, e.height * 2});
}

INSTANTIATE_TEST_SUITE_P(Layout, AnchorTable, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, RootCanvasRectIsTheScreenInCanvasUnits) {
  auto* rt = canvas->GetComponent<RectTransform>();
  rt->anchoredPosition = {300, 300};  // the canvas drives its own rect
  canvas->transform().SetLocalScale({3, 3, 3});
  // At half the size the scale is 0.5, and 500 / 0.5 = 1000 units: the rectangle in canvas units
  // stays the same, and the position and scale set above have no effect.
  ExpectRect(rt->WorldRect(500, 1000), {0, 0, 1000, 2000});
  ExpectRect(rt->ScreenRect(500, 1000), {0, 0, 500, 1000});
}

TEST_F(LayoutTest, ContainsTakesPointerPositionsFromTheTopLeft) {
  auto* topRight = MakeRect(canvas, "TopRight", UILayout::At({1, 1}, {0, 0}, {100, 100}))->GetComponent<RectTransform>();
  auto* bottomLeft = MakeRect(canvas, "BottomLeft", UILayout::At({0, 0}, {0, 0}, {100, 100}))->GetComponent<RectTransform>();
  // y counts down from the top here: the pointer at y 50 is at 1950 in canvas space, inside the
  // top element's 1900..2000.
  const Vec2 nearTopRight{950, 50}, nearBottomLeft{50, 1950};
  EXPECT_TRUE(topRight->Contains(nearTopRight, 1000, 2000));
  EXPECT_FALSE(topRight->Contains(nearBottomLeft, 1000, 2000));
  EXPECT_TRUE(bottomLeft->Contains(nearBottomLeft, 1000, 2000));
  EXPECT_FALSE(bottomLeft->Contains(nearTopRight, 1000, 2000));
  // Scaled screen: the same element covers 50x50 pixels in the corner.
  EXPECT_TRUE(topRight->Contains({460, 40}, 500, 1000));
  // The element spans x 450..500 here, so 440 is just outside.
  EXPECT_FALSE(topRight->Contains({440, 40}, 500, 1000));
  // The default screen size is used when none is given.
  EXPECT_TRUE(topRight->Contains(nearTopRight));
}

TEST_F(LayoutTest, SetSizeWithCurrentAnchorsKeepsAnchors) {
  auto* rt = MakeRect(canvas, "Bar", UILayout::Stretch({0, 0.5f}, {1, 0.5f}, {0, -20}, {0, 20}))
                 ->GetComponent<RectTransform>();
  // The anchors span the whole width of 1000, yet 600 is the final size, not an addition to the
  // span. It is kept about the centre, hence x 500 - 300 = 200.
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 600);
  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 80);
  EXPECT_EQ(rt->anchorMin, Vec2(0, 0.5f));
  EXPECT_EQ(rt->anchorMax, Vec2(1, 0.5f));
  ExpectRect(rt->WorldRect(1000, 2000), {200, 960, 600, 80});
  rt->SetAnchoredPosition({50, 10});
  ExpectRect(rt->WorldRect(1000, 2000), {250, 970, 600, 80});
}

TEST_F(LayoutTest, OffsetsRoundTrip) {
  // The off-centre pivot has to be allowed for both when offsets are set and when they are read
  // back. The side edges lie at 500 - 100 = 400 and 500 + 200 = 700.
  auto* rt = MakeRect(canvas, "R", UILayout::At({0.5f, 0.5f}, {0, 0}, {10, 10}, {0.2f, 0.7f}))
                 ->GetComponent<RectTransform>();
  rt->SetOffsets({-100, -50}, {200, 150});
  EXPECT_NEAR(rt->offsetMin().x, -100, 1e-4);
  EXPECT_NEAR(rt->offsetMin().y, -50, 1e-4);
  EXPECT_NEAR(rt->offsetMax().x, 200, 1e-4);
  EXPECT_NEAR(rt->offsetMax().y, 150, 1e-4);
  ExpectRect(rt->WorldRect(1000, 2000), {400, 950, 300, 200});
}

TEST_F(LayoutTest, ElementWithoutAnyCanvasUsesItsOwnOffsets) {
  GameObject* loose = GameObject::Create("Loose");
  // Without a parent rectangle the anchors have nothing to span, so the element is placed about
  // the origin: x 10 - 50 = -40, y 20 - 20 = 0.
  UILayout::At({0.5f, 0.5f}, {10, 20}, {100, 40}).ApplyTo(*loose->AddComponent<RectTransform>());
  ExpectRect(loose->GetComponent<RectTransform>()->WorldRect(1000, 2000), {-40, 0, 100, 40});
}

TEST_F(LayoutTest, WorldSpaceCanvasHasItsOwnRectAndNoScreenRect) {
  canvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // In world space sizeDelta gives the canvas its size, centred on the origin. There are no pixels
  // to map to, so ScreenRect is empty and Contains fails even for the middle of the screen.
  canvas->GetComponent<RectTransform>()->sizeDelta = {4, 2};
  auto* rt = MakeRect(canvas, "Child", UILayout::Fill())->GetComponent<RectTransform>();
  ExpectRect(rt->WorldRect(1000, 2000), {-2, -1, 4, 2});
  EXPECT_EQ(rt->ScreenRect(1000, 2000), Rect{});
  EXPECT_FALSE(rt->Contains({500, 1000}, 1000, 2000));
}

struct ScaleCase {
  float match;
  int w, h;
  float expected;
};

class ScaleFactorTable : public LayoutTest, public ::testing::WithParamInterface<ScaleCase> {};

// With match m the factor is (w / 1080)^(1 - m) * (h / 1920)^m, so 0 follows the width and 1 the
// height. For 1080x2340 at 0.5 that is sqrt(1 * 1.21875) = 1.104. An empty screen gives 1.
TEST_P(ScaleFactorTable, LogBlendOfWidthAndHeight) {
  const ScaleCase& c = GetParam();
  auto* cv = MakeCanvas("C", 0, {1080, 1920}, c.match)->GetComponent<Canvas>();
  const float s = cv->ScaleFactor(c.w, c.h);
  EXPECT_NEAR(s, c.expected, 1e-4);
  if (c.w > 0 && c.h > 0) {
    // The canvas covers the screen in its own units: at 1080x2340 and match 1 it is 1080 / 1.21875
    // = 886.15 wide and 1920 high.
    EXPECT_NEAR(cv->CanvasSize(c.w, c.h).x, c.w / c.expected, 1e-2);
    EXPECT_NEAR(cv->CanvasSize(c.w, c.h).y, c.h / c.expected, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(Canvas, ScaleFactorTable,
                         ::testing::Values(ScaleCase{0.5f, 1080, 1920, 1.0f}, ScaleCase{0.5f, 540, 960, 0.5f},
                                           ScaleCase{0.5f, 2160, 3840, 2.0f}, ScaleCase{0.0f, 1080, 2340, 1.0f},
                                           ScaleCase{1.0f, 1080, 2340, 1.21875f},
                                           ScaleCase{0.5f, 1080, 2340, 1.1039701f},
                                           // Landscape at 0.5: the ratios cancel in log space (a plain
                                           // average would give 1.17).
                                           ScaleCase{0.5f, 1920, 1080, 1.0f}, ScaleCase{0.0f, 1920, 1080, 1.7777778f},
                                           ScaleCase{1.0f, 1920, 1080, 0.5625f},
                                           ScaleCase{0.25f, 1536, 2048, 1.3235269f},
                                           ScaleCase{2.0f, 1080, 2340, 1.21875f},  // match clamps to 1
                                           ScaleCase{0.5f, 0, 0, 1.0f}));

TEST_F(LayoutTest, ScaleFactorSurvivesDegenerateReferences) {
  auto* cv = canvas->GetComponent<Canvas>();
  // There is no ratio to a reference of zero size, so the factor falls back to 1.
  cv->referenceResolution = {0, 0};
  EXPECT_EQ(cv->ScaleFactor(1080, 1920), 1.0f);
  cv->referenceResolution = {1080, 1920};
  cv->matchWidthOrHeight = NAN;
  EXPECT_NEAR(cv->ScaleFactor(2160, 1920), 2.0f, 1e-5);  // NaN match reads as 0
  cv->renderMode = RenderMode::WorldSpace;
  EXPECT_EQ(cv->ScaleFactor(2160, 3840), 1.0f);
}

// The game's portrait canvas on phones and tablets in both orientations.
class AspectTable : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  ManualClock clock;
  Engine engine{&clock};
};

TEST_P(AspectTable, CornersStayOnScreenAndStretchFills) {
  const auto [w, h] = GetParam();
  GameObject* canvas = MakeCanvas("Canvas", 0, {1080, 1920}, 0.5f);
  const float s = canvas->GetComponent<Canvas>()->ScaleFactor(w, h);
  const Rect screen{0, 0, float(w), float(h)};

  struct Corner {
    Vec2 anchor, position;
  };
  for (Corner c : {Corner{{0, 0}, {20, 20}}, Corner{{1, 0}, {-20, 20}}, Corner{{0, 1}, {20, -20}},
                   Corner{{1, 1}, {-20, -20}}}) {
    Rect r = MakeRect(canvas, "Corner", UILayout::At(c.anchor, c.position, {300, 120}))
                 ->GetComponent<RectTransform>()
                 ->ScreenRect(w, h);
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
    EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max()));
    // 20 units in from the corner on both axes, in pixels at this scale.
    const Vec2 corner = c.anchor * Vec2(w, h);
    // The edges of the element that face its corner: right for anchor x 1, left for 0, and
    // likewise top and bottom. The offsets point inwards with differing signs, hence fabs below.
    const Vec2 near = Vec2(c.anchor.x ? r.xMax() : r.xMin(), c.anchor.y ? r.yMax() : r.yMin());
    EXPECT_NEAR(std::fabs(near.x - corner.x), 20 * s, 1e-2);
    EXPECT_NEAR(std::fabs(near.y - corner.y), 20 * s, 1e-2);
    EXPECT_NEAR(r.width, 300 * s, 1e-2);
  }

  GameObject* full = MakeRect(canvas, "Full", UILayout::Fill());
  ExpectRect(full->GetComponent<RectTransform>()->ScreenRect(w, h), screen, 1e-2f);
  GameObject* inset = MakeRect(full, "Inset", UILayout::Fill(10));
  // 10 units on each side take 20 * s pixels off the width and the height.
  ExpectRect(inset->GetComponent<RectTransform>()->ScreenRect(w, h), {10 * s, 10 * s, w - 20 * s, h - 20 * s}, 1e-2f);
  Rect centred = MakeRect(full, "Centre", UILayout::Centered({200, 200}))->GetComponent<RectTransform>()->ScreenRect(w, h);
  EXPECT_NEAR(centred.center().x, w / 2.0f, 1e-2);
  EXPECT_NEAR(centred.center().y, h / 2.0f, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectTable,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1920, 1080},  // 16:9
                                           std::pair{1536, 2048}, std::pair{2048, 1536},  // 4:3
                                           std::pair{1080, 2340}, std::pair{2340, 1080},  // 19.5:9
                                           std::pair{720, 1280}),
                         [](const auto& info) {
                           // Width and height together keep the names unique, as googletest
                           // requires; 1080 alone occurs twice.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
