#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/uidraw/UIRenderer.h"
#include "tests/engine/uidraw/UIDrawFixture.h"

namespace ka_test {
namespace {


bool Ink(Color p) { return p.r < 0.3f && p.g < 0.3f && p.b < 0.35f; }  // dark marks on a light face

class ButtonDraw : public UIDrawFixture {
 protected:
  // A canvas on a mid-grey ground, so neither the ground nor the shadow reads as ink.
  GameObject* GreyCanvas() {
    GameObject* canvas = NewCanvas();
    MakePanel(canvas, "Ground", UILayout::Fill(), {0.5f, 0.5f, 0.5f, 1});
    return canvas;
  }
};

// Every icon name draws marks in ink on a white button; an unknown name leaves the face plain.
TEST_F(ButtonDraw, EveryIconDrawsOnItsFaceAndAnUnknownOneDrawsNothing) {
  std::vector<std::string> names = UIRenderer::IconNames();
  ASSERT_GE(names.size(), 20u);
  names.push_back("no-such-icon");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameObject* canvas = GreyCanvas();
    Button* b = MakeButton(canvas, "B", UILayout::Centered({120, 120}, {0, 0}), "", [] {});
    b->icon = name;
    Bitmap bm = Frame();
    const int ink = Count(bm, {100, 30, 120, 120}, true, Ink);
    if (UIRenderer::HasIcon(name))
      EXPECT_GT(ink, 60);
    else
      EXPECT_EQ(ink, 0);
    canvas->SetActive(false);
  }
}

// The face sits on its shadow: a dark band under it, which the face covers while pressed.
TEST_F(ButtonDraw, APressedFaceSinksOntoItsShadow) {
  GameObject* canvas = GreyCanvas();
  Button* b = MakeButton(canvas, "B", UILayout::Centered({200, 100}, {0, 0}), "", [] {}, {0.9f, 0.9f, 0.9f, 1});
  b->pressedColor = {1, 1, 1, 1};
  auto faceRows = [&](const Bitmap& bm) {
    // Rows of the middle column lit like the face, from the bottom edge of the rect up.
    int rows = 0;
    for (int y = 40; y < 140; ++y) rows += At(bm, kW / 2, y).r > 0.8f ? 1 : 0;
    return rows;
  };
  int up = faceRows(Frame());
  b->OnPointerDown();
  int down = faceRows(Frame());
  EXPECT_GT(up, 70);
  EXPECT_LT(up, down + 1);  // never less face while pressed
  EXPECT_LT(Count(Frame(), {kW / 2 - 5.0f, 40, 10, 4}, true, [](Color p) { return p.r > 0.8f; }), 40);
}

// A long word on a small button shrinks to one line instead of wrapping.
TEST_F(ButtonDraw, AButtonWordStaysOnOneLine) {
  GameObject* canvas = GreyCanvas();
  Button* b = MakeButton(canvas, "B", UILayout::Centered({120, 120}, {0, 0}), "Vibration", [] {});
  b->icon = "vibration";
  Bitmap bm = Frame();
  // Ink rows of the word, under the icon: one line of text is at most a third of the button.
  int rows = 0;
  for (int y = 30; y < 70; ++y) {
    bool any = false;
    for (int x = 100; x < 220 && !any; ++x) any = Ink(At(bm, x, y));
    rows += any ? 1 : 0;
  }
  EXPECT_GT(rows, 3);
  EXPECT_LT(rows, 40);
}

}  // namespace
}  // namespace ka_test
