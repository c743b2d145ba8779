// A list's window clips what scrolls out of it: presses outside the mask pass by the items under
// it, and masks under masks leave only their overlap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRaycaster.h"

using namespace engine;

namespace {

constexpr int W = 1000, H = 1000;

class RectMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Canvas", 0, {W, H});
    MakePanel(canvas, "Ground", UILayout::Fill(), {0, 0, 0, 1});
    // A 400x200 window above the centre (300..700 across, 600..800 up), a row of items wider
    // than it.
    view = MakePanel(canvas, "View", UILayout::Centered({400, 200}, {0, 200}), {1, 1, 1, 0.1f});
    view->AddComponent<RectMask>();
    GameObject* content = MakeRect(view, "Content", UILayout::Centered({10, 200}));
    for (int i = 0; i < 5; ++i)
      items[i] = &MakeImage(content, "Item" + std::to_string(i), UILayout::Centered({150, 150}, {i * 200.0f, 0}), "")->gameObject();
  }
  // The front-most object under a point given with y up, as UI rects are.
  std::string FrontAt(Vec2 bottomUp) {
    auto hits = UIRaycaster::RaycastAll(PointerToBottomUp(bottomUp, H), W, H);
    return hits.empty() || !hits.front().gameObject ? "" : hits.front().gameObject->name();
  }

  ManualClock clock;
  Engine engine{&clock};
  GameObject* canvas = nullptr;
  GameObject* view = nullptr;
  GameObject* items[5] = {};
};

TEST_F(RectMaskTest, PressesOnlyReachWhatLiesInsideTheWindow) {
  struct Case {
    Vec2 at;
    const char* front;
  } cases[] = {
      {{500, 700}, "Item0"},   // inside, on the first item
      {{690, 700}, "Item1"},   // item 1 (625..775) where it is still inside the window
      {{750, 700}, "Ground"},  // item 1 past the window's right edge
      {{900, 700}, "Ground"},  // item 2, wholly outside
      {{500, 820}, "Ground"},  // above the window
      {{610, 700}, "View"},    // inside, between two items
  };
  for (const Case& c : cases) EXPECT_EQ(FrontAt(c.at), c.front) << c.at.x << "," << c.at.y;
}

TEST_F(RectMaskTest, NestedMasksClipToTheirOverlapAndADisabledOneClipsNothing) {
  Rect clip;
  ASSERT_TRUE(RectMask::ClipFor(*items[1], W, H, &clip));
  EXPECT_EQ(clip, (Rect{300, 600, 400, 200}));
  GameObject* inner = MakeRect(view, "Inner", UILayout::At({1, 0.5f}, {0, 0}, {300, 100}, {0.5f, 0.5f}));
  inner->AddComponent<RectMask>();
  GameObject* deep = MakeRect(inner, "Deep", UILayout::Fill());
  ASSERT_TRUE(RectMask::ClipFor(*deep, W, H, &clip));
  EXPECT_EQ(clip, (Rect{550, 650, 150, 100}));  // the inner 550..850 cut at the window's 700

  view->GetComponent<RectMask>()->SetEnabled(false);
  inner->GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_FALSE(RectMask::ClipFor(*deep, W, H, &clip));
  EXPECT_EQ(FrontAt({900, 700}), "Item2");
}

}  // namespace
