// What a mask hides is not drawn: a scrolled list shows only the part of each item inside its
// window, and a button carrying two labels (an ad's title and kind) shows both where placed.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/uidraw/UIDrawFixture.h"

namespace ka_test {
namespace {

class MaskDraw : public UIDrawFixture {};

TEST_F(MaskDraw, ItemsUnderAMaskAreCutAtItsEdges) {
  GameObject* canvas = NewCanvas();
  // A 120x60 window at (100..220, 60..120); a row of red items runs past both its sides.
  GameObject* view = MakeRect(canvas, "View", UILayout::At({0, 0}, {100, 60}, {120, 60}, {0, 0}));
  view->AddComponent<RectMask>();
  for (int i = 0; i < 4; ++i)
    MakeImage(view, "Item" + std::to_string(i), UILayout::At({0, 0}, {-50.0f + i * 70, 10}, {60, 40}, {0, 0}), "", {1, 0, 0, 1});
  Bitmap shown = Frame();
  Rect lit = LitBounds(shown);
  EXPECT_EQ(lit, (Rect{100, 70, 120, 40})) << lit.x << " " << lit.y << " " << lit.width << " " << lit.height;

  view->GetComponent<RectMask>()->SetEnabled(false);
  Rect unmasked = LitBounds(Frame());
  EXPECT_LT(unmasked.x, 100);
  EXPECT_GT(unmasked.xMax(), 220);
}

TEST_F(MaskDraw, AButtonWithTwoLabelsDrawsEachInItsOwnPlace) {
  GameObject* canvas = NewCanvas();
  Button* b = MakeButton(canvas, "Ad", UILayout::Centered({200, 140}), "", [] {}, {0.1f, 0.1f, 0.1f, 1});
  MakeLabel(&b->gameObject(), "Title", UILayout::At({0.5f, 1}, {0, -10}, {180, 30}, {0.5f, 1}), "Title", 20,
            TextAlignment::MiddleCenter, {1, 1, 1, 1});
  MakeLabel(&b->gameObject(), "Kind", UILayout::At({0.5f, 0}, {0, 10}, {180, 30}, {0.5f, 0}), "Kind", 20,
            TextAlignment::MiddleCenter, {1, 1, 1, 1});
  Bitmap bm = Frame();
  auto white = [](Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; };
  // The face spans y 20..160; the title's text sits in its top band, the kind's in its bottom one.
  EXPECT_GT(Count(bm, Rect{60, 120, 200, 40}, true, white), 10);
  EXPECT_GT(Count(bm, Rect{60, 20, 200, 40}, true, white), 10);
}

}  // namespace
}  // namespace ka_test
