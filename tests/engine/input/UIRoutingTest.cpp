/*
 * Feeds pointer events to a canvas holding one button and checks which sequences count as a click.
 * The fixture builds both before each test, and the button's callback raises a counter that the
 * tests compare after stepping frames. Points are in pixels from the bottom-left, so a flipped y
 * shows up as a missed button.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine/input/InputTestUtil.h"

using namespace engine;
using namespace inputtest;

namespace {

// A button in the top-left corner of a canvas the size of the screen: pixels (0..200, 1900..2000)
// from the bottom-left. A point read with y the wrong way round lands near the bottom and misses.
class UIRouting : public InputFixture {
 protected:
  UIRouting() {
    canvas = MakeCanvas("Hud", 0, {kW, kH});
    button = MakeButton(canvas, "Play", UILayout::At({0, 1}, {0, 0}, {200, 100}), "Play", [this] { ++clicks; });
  }
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

const Vec2 kOnButton{100, 1950};
const Vec2 kOffButton{100, 1700};
const Vec2 kMirrored{100, 50};  // where the button would be with y down

TEST_F(UIRouting, RaycastTakesBottomLeftPoints) {
  auto hits = Input::RaycastUI(kOnButton);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "Play");
  // The canvas covers this point as well, so an empty result also shows that a bare canvas is not
  // a hit.
  EXPECT_TRUE(Input::RaycastUI(kMirrored).empty());
}

struct ClickCase {
  const char* name;
  // One inner list per frame; an empty list steps a frame with no new events, as between press and
  // release in the first case.
  std::vector<std::vector<PointerEvent>> frames;
  int expectedClicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickRouting : public UIRouting, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRouting, PressAndReleaseDecide) {
  for (const auto& events : GetParam().frames) {
    // The whole list goes in before the step, so a Down and Up in one list share a frame.
    for (const auto& e : events) Input::Inject(e);
    engine.Step(kDt);
  }
  // Two idle frames give a late or repeated click time to show in the count.
  engine.StepFrames(2, kDt);
  EXPECT_EQ(clicks, GetParam().expectedClicks);
  EXPECT_FALSE(button->pressed());
}

INSTANTIATE_TEST_SUITE_P(
    Input, ClickRouting,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnIt", {{Down(0, 100, 1950)}, {}, {Up(0, 110, 1940)}}, 1},
        ClickCase{"TapWithinOneFrame", {{Down(0, 100, 1950), Up(0, 100, 1950)}}, 1},
        ClickCase{"DragOffAndBackBeforeRelease", {{Down(0, 100, 1950)}, {Move(0, 500, 500)}, {Move(0, 100, 1950)}, {Up(0, 100, 1950)}}, 1},
        ClickCase{"ReleasedElsewhere", {{Down(0, 100, 1950)}, {Move(0, 100, 1700)}, {Up(0, 100, 1700)}}, 0},
        ClickCase{"PressedElsewhereReleasedOnIt", {{Down(0, 100, 1700)}, {Move(0, 100, 1950)}, {Up(0, 100, 1950)}}, 0},
        ClickCase{"Cancelled", {{Down(0, 100, 1950)}, {Cancel(0, 100, 1950)}}, 0},
        ClickCase{"MirroredPointDoesNotHit", {{Down(0, 100, 50)}, {Up(0, 100, 50)}}, 0},
        // Only the primary pointer presses UI: a second finger tapping the button does nothing.
        ClickCase{"SecondFingerTap", {{Down(0, 800, 300)}, {Down(1, 100, 1950)}, {Up(1, 100, 1950)}, {Up(0, 800, 300)}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIRouting, ButtonShowsPressedWhileHeld) {
  Frame({Down(0, kOnButton.x, kOnButton.y)});
  EXPECT_TRUE(button->pressed());
  Frame({Up(0, kOnButton.x, kOnButton.y)});
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIRouting, PanelInFrontBlocksAndDisabledButtonSwallows) {
  // The popup's 10 against the Hud's 0 puts it in front, and the panel fills it, so the press does
  // not reach the button.
  GameObject* popup = MakeCanvas("Popup", 10, {kW, kH});
  MakePanel(popup, "Blocker", UILayout::Fill(), {0, 0, 0, 0.5f});
  Frame({Down(0, kOnButton.x, kOnButton.y)});
  Frame({Up(0, kOnButton.x, kOnButton.y)});
  EXPECT_EQ(clicks, 0);

  // With the popup out of the way, a count still at 0 has to come from the button being
  // non-interactable.
  popup->SetActive(false);
  button->SetInteractable(false);
  Frame({Down(0, kOnButton.x, kOnButton.y)});
  Frame({Up(0, kOnButton.x, kOnButton.y)});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UIRouting, ButtonDestroyedWhilePressedIsForgotten) {
  Frame({Down(0, kOnButton.x, kOnButton.y)});
  GameObject::Destroy(&button->gameObject());
  // One frame passes between destruction and release. After Destroy the test no longer touches
  // button, since the pointer may dangle.
  Frame();
  Frame({Up(0, kOnButton.x, kOnButton.y)});
  EXPECT_EQ(clicks, 0);
}

}  // namespace
