/*
 * Feeds pointer events to an on-screen joystick and checks where it appears, what values it
 * reports and when it lets go. Each frame helper call injects its events and then steps the engine
 * once, so results are read right after it. A press places the background, later moves of that
 * pointer set the direction as offset over radius, and a release hides it and zeroes the
 * direction. With the default radius of 120 units, a 60 px move on the unscaled canvas reads as
 * 0.5.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine/input/InputTestUtil.h"

using namespace engine;
using namespace inputtest;

namespace {

// A joystick filling a canvas the size of the screen, so one canvas unit is one pixel.
class Joystick : public InputFixture {
 protected:
  Joystick() {
    canvas = MakeCanvas("Controls", 0, {kW, kH});
    joystick = MakeFloatingJoystick(canvas, "Joystick", UILayout::Fill());
  }
  // Measures against the fixture's own screen size, so the scaled-canvas test works out its
  // rectangles itself.
  Vec2 ScreenCentre(Image* img) const { return img->rectTransform()->ScreenRect(kW, kH).center(); }

  GameObject* canvas = nullptr;
  FloatingJoystick* joystick = nullptr;
};

// Away from the canvas centre at 500, 1000, so a joystick that always opened in the middle would
// fail.
const Vec2 kPress{300, 400};

TEST_F(Joystick, AppearsWherePressedAndHidesOnRelease) {
  ASSERT_NE(joystick->background(), nullptr);
  ASSERT_NE(joystick->handle(), nullptr);
  // The parts exist before the first frame but stay hidden until a press.
  EXPECT_FALSE(joystick->background()->gameObject().activeSelf());

  Frame({Down(0, kPress.x, kPress.y)});
  EXPECT_TRUE(joystick->held());
  EXPECT_TRUE(joystick->background()->gameObject().activeInHierarchy());
  EXPECT_EQ(ScreenCentre(joystick->background()), kPress);
  // Twice the radius of 120 on each side.
  EXPECT_EQ(joystick->background()->rectTransform()->ScreenRect(kW, kH).size(), Vec2(240, 240));
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));

  Frame({Move(0, 300 + 500, 400)});  // far beyond the radius: the handle stops at its edge
  EXPECT_EQ(ScreenCentre(joystick->handle()), Vec2(300 + 120, 400));
  EXPECT_EQ(joystick->Horizontal(), 1.0f);

  Frame({Up(0, 800, 400)});
  EXPECT_FALSE(joystick->held());
  EXPECT_FALSE(joystick->background()->gameObject().activeSelf());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));

  // The next press appears at the new place.
  Frame({Down(0, 900, 1800)});
  EXPECT_EQ(ScreenCentre(joystick->background()), Vec2(900, 1800));
}

struct ValueCase {
  const char* name;
  Vec2 offset;  // from the press, in pixels (= canvas units here)
  // A fraction of the radius: 0.1 of 120 is 12 units. The offset 10, -5 is 11.2 long and reads as
  // zero, while 13 reads as 13/120, not rescaled to start from zero at the edge.
  float deadZone;
  // A snapped axis reads -1, 0 or 1; the other keeps its plain value.
  bool snapX, snapY;
  Vec2 expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class JoystickValues : public Joystick, public ::testing::WithParamInterface<ValueCase> {};

// The settings are written before the press, so the whole gesture runs with them.
TEST_P(JoystickValues, OffsetOverRadius) {
  const ValueCase& c = GetParam();
  joystick->deadZone = c.deadZone;
  joystick->snapX = c.snapX;
  joystick->snapY = c.snapY;
  Frame({Down(0, kPress.x, kPress.y)});
  Frame({Move(0, kPress.x + c.offset.x, kPress.y + c.offset.y)});
  EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-5);
  EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-5);
}

// Beyond the radius the length is cut to 1 and the direction kept: 300, 400 is 500 long and gives
// 0.6, 0.8. With X snapped, 20, 100 is close enough to vertical for X to read 0, while -60, 30
// gives -1 and leaves Y at 30/120. The case names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Input, JoystickValues,
    ::testing::Values(ValueCase{"Centre", {0, 0}, 0.1f, false, false, {0, 0}},
                      ValueCase{"HalfRight", {60, 0}, 0.1f, false, false, {0.5f, 0}},
                      ValueCase{"EdgeUp", {0, 120}, 0.1f, false, false, {0, 1}},
                      ValueCase{"BeyondRadiusClampedToOne", {0, -360}, 0.1f, false, false, {0, -1}},
                      ValueCase{"BeyondRadiusDiagonalKeepsDirection", {300, 400}, 0.1f, false, false, {0.6f, 0.8f}},
                      ValueCase{"InsideDeadZone", {10, -5}, 0.1f, false, false, {0, 0}},
                      ValueCase{"JustOutsideDeadZone", {13, 0}, 0.1f, false, false, {13.0f / 120, 0}},
                      ValueCase{"NoDeadZone", {3, 0}, 0.0f, false, false, {3.0f / 120, 0}},
                      ValueCase{"SnapXNearVerticalReadsZero", {20, 100}, 0.1f, true, false, {0, 100.0f / 120}},
                      ValueCase{"SnapXOtherwiseSign", {-60, 30}, 0.1f, true, false, {-1, 0.25f}},
                      ValueCase{"SnapYNearHorizontalReadsZero", {100, -20}, 0.1f, false, true, {100.0f / 120, 0}},
                      ValueCase{"SnapBothDiagonal", {-50, -50}, 0.1f, true, true, {-1, -1}},
                      ValueCase{"SnapInsideDeadZoneStaysZero", {5, 5}, 0.1f, true, true, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joystick, WorksInPixelsOnAScaledCanvas) {
  // Reference 1080x1920 on a 540x960 screen: half a pixel per canvas unit, so 60 px is the radius.
  Input::SetScreenSize(540, 960);
  // At this scale the 120-unit radius covers 60 px, so the 30 px move below reads 0.5 and the 60
  // px one reads 1. Dividing pixels by units without the scale would give half of that.
  canvas->GetComponent<Canvas>()->referenceResolution = {1080, 1920};
  Frame({Down(0, 200, 300)});
  EXPECT_EQ(joystick->background()->rectTransform()->ScreenRect(540, 960).center(), Vec2(200, 300));
  Frame({Move(0, 230, 300)});
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5);
  Frame({Move(0, 200, 360)});
  EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-5);
}

// Reads the joystick in FixedUpdate, where the ball controller dribbles.
class FixedReader : public Component {
 public:
  FloatingJoystick* joystick = nullptr;
  std::vector<float> seen;
  // Uses the pointer unchecked, so it must be set before the first frame is run.
  void FixedUpdate() override { seen.push_back(joystick->Horizontal()); }
};

TEST_F(Joystick, ValuesAreFreshForTheSameFramesFixedSteps) {
  auto* reader = GameObject::Create("Reader")->AddComponent<FixedReader>();
  reader->joystick = joystick;
  Frame({Down(0, kPress.x, kPress.y)}, 0.02);
  Frame({Move(0, kPress.x + 60, kPress.y)}, 0.02);
  ASSERT_FALSE(reader->seen.empty());
  // Input has to be handled before the fixed steps of its frame. Otherwise the last value seen
  // would still be the 0 from the press, not 60/120.
  EXPECT_NEAR(reader->seen.back(), 0.5f, 1e-5);
}

TEST_F(Joystick, ButtonInFrontTakesThePress) {
  int clicks = 0;
  // Centred at 500, 1000 and 200 wide and high, it covers x 400 to 600 and y 900 to 1100. The
  // press at 100, 100 misses it and reaches the joystick behind.
  MakeButton(canvas, "Pause", UILayout::Centered({200, 200}), "", [&] { ++clicks; });
  Frame({Down(0, 500, 1000)});
  EXPECT_FALSE(joystick->held());
  Frame({Up(0, 500, 1000)});
  EXPECT_EQ(clicks, 1);
  Frame({Down(0, 100, 100)});
  EXPECT_TRUE(joystick->held());
}

TEST_F(Joystick, DisablingWhileHeldLetsGo) {
  Frame({Down(0, kPress.x, kPress.y)});
  Frame({Move(0, kPress.x + 60, kPress.y)});
  // No frame is run before the checks, so letting go must happen inside this call. The finger is
  // still down, and its later move must not bring the direction back.
  joystick->gameObject().SetActive(false);
  EXPECT_FALSE(joystick->held());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  Frame({Move(0, kPress.x + 120, kPress.y)});
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
}

// Built on the plain input fixture, so the scene's joystick is the only one to receive the press.
TEST_F(InputFixture, JoystickBuiltInASceneBuilderHasItsPartsAtOnce) {
  FloatingJoystick* built = nullptr;
  engine.RegisterScene("Play", [&](Scene&) {
    GameObject* c = MakeCanvas("Controls", 0, {kW, kH});
    built = MakeFloatingJoystick(c, "Joystick", UILayout::Fill());
    ASSERT_NE(built->background(), nullptr);  // before Awake: the builder styles them here
    // Set after the parts were made, and must still take effect: a 30 px move then reads 0.5 and
    // the background is 120 px wide.
    built->radius = 60;
    built->backgroundColor = {1, 0, 0, 1};
  });
  engine.LoadScene("Play");
  // Runs a frame after the load and before the first press, so the joystick is in place when the
  // pointer goes down.
  Frame();
  Frame({Down(0, 500, 500)});
  Frame({Move(0, 530, 500)});
  ASSERT_TRUE(built->held());
  EXPECT_NEAR(built->Horizontal(), 0.5f, 1e-5);
  EXPECT_EQ(built->background()->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(built->background()->rectTransform()->ScreenRect(kW, kH).size(), Vec2(120, 120));
  EXPECT_EQ(built->gameObject().GetComponentsInChildren<Image>(true).size(), 3u) << "catcher, background, handle";
}

}  // namespace
