/*
 * Injects pointer, key and stick events and checks what game code then reads from Input: touches
 * with their phases, a mouse view of the primary pointer, axes and key presses. Injected events
 * wait in a queue until the next Step, so a test injects, steps and then reads. Input's functions
 * are static and answer for the current engine, so creating a second engine changes what they
 * return. Two tables drive the phase and axis checks; single tests cover timing, screen size and
 * reset.
 */
#include <cmath>
#include <limits>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "tests/engine/input/InputTestUtil.h"

using namespace engine;
using namespace inputtest;

namespace {

// The switch has no default, so a compiler can warn when a phase is added but not named here. The
// "?" is reached only by a value outside the listed phases.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// This frame's touches, then the mouse view: D went down, H held, U released, - none of them.
std::string Summary() {
  // A frame with two fingers reads like "0 Ended 10,20; 1 Stationary 30,40 | U", and one without
  // touches like " | -". Positions print in the stream's default format, so the tables use whole
  // numbers that come out short.
  std::ostringstream s;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    s << (i ? "; " : "") << t.fingerId << ' ' << PhaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y;
  }
  std::string mouse;
  // The letters are not exclusive: in the frame of a press the button is both down and held, which
  // gives "DH". In the frame of a release it is no longer held, which gives "U" alone.
  if (Input::GetMouseButtonDown(0)) mouse += 'D';
  if (Input::GetMouseButton(0)) mouse += 'H';
  if (Input::GetMouseButtonUp(0)) mouse += 'U';
  s << " | " << (mouse.empty() ? "-" : mouse);
  return s.str();
}

// Stands for a broken coordinate from a device. NaN compares false with everything, so a plain
// range check would not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One scripted finger sequence. The two lists run in parallel, and an empty inner list is a frame
// in which nothing is injected.
struct PhaseCase {
  const char* name;
  bool multiTouch;
  std::vector<std::vector<PointerEvent>> frames;  // events injected before each frame
  std::vector<std::string> expected;              // Summary() after each frame
};
// Lets GoogleTest show the case by name in a failure, in place of the bytes of the struct.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class TouchPhases : public InputFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhases, FrameByFrame) {
  const PhaseCase& c = GetParam();
  // An assertion, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(c.frames.size(), c.expected.size());
  // Set before the first event, since it decides whether a second finger is taken in at all.
  Input::SetMultiTouchEnabled(c.multiTouch);
  // Stays open over all frames, so the check at the end covers every event of the case.
  Log::Capture log;
  for (std::size_t f = 0; f < c.frames.size(); ++f) {
    for (const auto& e : c.frames[f]) Input::Inject(e);
    engine.Step(kDt);
    // The summary is read after the step: until then the events are only queued. Frames are
    // numbered from 1 in the message, as the engine counts them.
    EXPECT_EQ(Summary(), c.expected[f]) << "frame " << f + 1;
  }
  EXPECT_TRUE(log.lines().empty()) << "bad input is absorbed quietly";
}

// A finger shows one phase per frame, so a release that arrives along with a press or a move
// waits: Down and Up in frame 1 read as Began in frame 1 and Ended in frame 2. Several moves in
// one frame collapse to the last. Positions are clamped to the 1000 by 2000 screen, so 1e30,-1e30
// becomes 1000,0. A press or move with NaN is dropped, but a release with NaN still ends the
// touch, at its last good place; dropping it too would leave the finger stuck down.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"DownHoldMoveHoldUp", true,
                  {{Down(0, 10, 20)}, {}, {Move(0, 15, 25)}, {}, {Up(0, 15, 25)}, {}},
                  {"0 Began 10,20 | DH", "0 Stationary 10,20 | H", "0 Moved 15,25 | H", "0 Stationary 15,25 | H",
                   "0 Ended 15,25 | U", " | -"}},
        PhaseCase{"DownAndUpInOneFrameStillBegins", true,
                  {{Down(0, 10, 20), Up(0, 10, 20)}, {}, {}},
                  {"0 Began 10,20 | DH", "0 Ended 10,20 | U", " | -"}},
        PhaseCase{"MovesInOneFrameCollapseToTheLast", true,
                  {{Down(0, 10, 20)}, {Move(0, 11, 21), Move(0, 12, 22), Move(0, 13, 23)}},
                  {"0 Began 10,20 | DH", "0 Moved 13,23 | H"}},
        PhaseCase{"MoveThenUpInOneFrameMovesFirst", true,
                  {{Down(0, 10, 20)}, {Move(0, 50, 60), Up(0, 55, 65)}, {}},
                  {"0 Began 10,20 | DH", "0 Moved 50,60 | H", "0 Ended 55,65 | U"}},
        PhaseCase{"MoveToTheSamePlaceIsStationary", true,
                  {{Down(0, 10, 20)}, {Move(0, 10, 20)}},
                  {"0 Began 10,20 | DH", "0 Stationary 10,20 | H"}},
        PhaseCase{"UpThenDownAgainInOneFrame", true,
                  {{Down(0, 10, 20)}, {Up(0, 10, 20), Down(0, 70, 80)}, {}},
                  {"0 Began 10,20 | DH", "0 Ended 10,20 | U", "0 Began 70,80 | DH"}},
        PhaseCase{"CancelReadsCanceled", true,
                  {{Down(0, 10, 20)}, {Cancel(0, 10, 20)}, {}},
                  {"0 Began 10,20 | DH", "0 Canceled 10,20 | U", " | -"}},
        PhaseCase{"MoveAndUpBeforeDownIgnored", true,
                  {{Move(3, 10, 20), Up(3, 10, 20)}, {Down(3, 30, 40)}},
                  {" | -", "3 Began 30,40 | DH"}},
        PhaseCase{"SecondDownOfAHeldFingerIgnored", true,
                  {{Down(0, 10, 20)}, {Down(0, 90, 90)}, {Up(0, 10, 20)}},
                  {"0 Began 10,20 | DH", "0 Stationary 10,20 | H", "0 Ended 10,20 | U"}},
        PhaseCase{"NaNPressAndMoveDroppedButNaNReleaseLetsGo", true,
                  {{Down(0, kNaN, 5)}, {Down(0, 10, 20)}, {Move(0, 15, kNaN)}, {Up(0, kNaN, kNaN)}, {}},
                  {" | -", "0 Began 10,20 | DH", "0 Stationary 10,20 | H", "0 Ended 10,20 | U", " | -"}},
        PhaseCase{"OffScreenAndHugePositionsClamped", true,
                  {{Down(0, 1e30f, -1e30f)}, {Move(0, -kInf, kInf)}, {Up(0, -50, 5000)}},
                  {"0 Began 1000,0 | DH", "0 Moved 0,2000 | H", "0 Ended 0,2000 | U"}},
        // The primary pointer is the finger that went down alone; a finger that stays after it
        // lifts is still touch 0 for readers of touches but is not the mouse.
        PhaseCase{"TwoFingersWithMultitouch", true,
                  {{Down(0, 10, 20), Down(1, 30, 40)}, {Up(0, 10, 20)}, {}, {Down(2, 50, 60)}},
                  {"0 Began 10,20; 1 Began 30,40 | DH", "0 Ended 10,20; 1 Stationary 30,40 | U",
                   "1 Stationary 30,40 | -", "1 Stationary 30,40; 2 Began 50,60 | -"}},
        // A finger lifted between two held ones goes while the next still has a release queued;
        // the fingers after them start clean in the room the lifted ones leave.
        PhaseCase{"LiftedFingersMakeWayForNewOnes", true,
                  {{Down(0, 10, 20), Down(1, 30, 40), Down(2, 50, 60)},
                   {Up(1, 30, 40), Move(2, 51, 61), Up(2, 51, 61)},
                   {},
                   {Down(3, 70, 80), Move(3, 71, 81), Move(3, 72, 82)},
                   {},
                   {Up(0, 10, 20), Up(3, 72, 82)},
                   {},
                   {Down(4, 5, 5)}},
                  {"0 Began 10,20; 1 Began 30,40; 2 Began 50,60 | DH", "0 Stationary 10,20; 1 Ended 30,40; 2 Moved 51,61 | H",
                   "0 Stationary 10,20; 2 Ended 51,61 | H", "0 Stationary 10,20; 3 Began 70,80 | H",
                   "0 Stationary 10,20; 3 Moved 72,82 | H", "0 Ended 10,20; 3 Ended 72,82 | U", " | -", "4 Began 5,5 | DH"}},
        PhaseCase{"SecondFingerIgnoredWithoutMultitouch", false,
                  {{Down(0, 10, 20), Down(1, 30, 40)}, {Move(1, 35, 45), Up(0, 10, 20)}, {Move(1, 36, 46)}, {Down(1, 5, 5)}},
                  {"0 Began 10,20 | DH", "0 Ended 10,20 | U", " | -", "1 Began 5,5 | DH"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads before and after the step: an injected event counts as pending and changes no touch until
// the next frame takes it from the queue.
TEST_F(InputFixture, EventsTakeEffectInTheNextInputPhase) {
  Input::Inject(Down(0, 10, 20));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::pendingEventCount(), 1u);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::pendingEventCount(), 0u);
}

TEST_F(InputFixture, DeltasAndTimesBetweenSamples) {
  // Frames of 0.1 seconds keep the expected times easy to add up.
  Frame({Down(0, 100, 100)}, 0.1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));
  // A new touch has no earlier sample, so both its movement and its time start at zero.
  EXPECT_EQ(t.deltaTime, 0.0f);

  Frame({}, 0.1);  // stationary: the time since the last change keeps growing
  Frame({Move(0, 130, 60)}, 0.1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // From 100,100 to 130,60, measured from the last change and not from the frame before.
  EXPECT_EQ(t.deltaPosition, Vec2(30, -40));
  // Two frames of 0.1 have passed since the press, the stationary one included. The sum is
  // rounded, so it is compared with a tolerance.
  EXPECT_NEAR(t.deltaTime, 0.2, 1e-6);

  // A frame that takes no time still moves; readers must not divide by its deltaTime.
  Frame({Move(0, 140, 60)}, 0.0);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vec2(10, 0));
  EXPECT_EQ(t.deltaTime, 0.0f);

  Frame({Up(0, 150, 70)}, 0.1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  // The release brings its own position, and the step from 140,60 to 150,70 counts as movement
  // even though the phase is Ended.
  EXPECT_EQ(t.deltaPosition, Vec2(10, 10));
}

// Finger 4 is used on purpose: the mouse follows whichever finger is primary, not the one with id
// 0.
TEST_F(InputFixture, MouseViewFollowsThePrimaryPointerAndKeepsItsLastPlace) {
  EXPECT_EQ(Input::mousePosition(), Vec3(0, 0, 0));
  Frame({Down(4, 10, 20)});
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 20, 0));
  // A touch acts as button 0 alone; the other buttons stay up.
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  Frame({Move(4, 40, 50)});
  EXPECT_EQ(Input::mousePosition(), Vec3(40, 50, 0));
  // The release moves the mouse once more, to 45,55. It stays there in the next frame, when the
  // touch itself is gone.
  Frame({Up(4, 45, 55)});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(1));
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec3(45, 55, 0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// An index past the end gives a placeholder with finger -1 and phase Canceled, so a caller that
// ignores the log does not take it for a finger on the screen.
TEST_F(InputFixture, GetTouchOutOfRangeLogsAndReturnsAnEmptyTouch) {
  Log::Capture log;
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(InputFixture, EachEngineHasItsOwnState) {
  Frame({Down(0, 10, 20)});
  EXPECT_EQ(Input::touchCount(), 1);
  {
    // Declared before the engine that points to it, so that it is destroyed after that engine.
    ManualClock otherClock;
    Engine other(&otherClock);  // now the current engine
    EXPECT_EQ(Input::touchCount(), 0);
    // Finger 0 is still held in the fixture's engine. Were the state shared, this press would be
    // ignored as a second Down of a held finger.
    Input::Inject(Down(0, 1, 1));
    Input::Inject(Down(1, 2, 2));
    other.Step(kDt);
    EXPECT_EQ(Input::touchCount(), 2);
  }
  // The first engine's state is gone with it once it is destroyed; a new one starts clean.
  ManualClock thirdClock;
  // Becomes the current engine in turn. The finger held in the fixture's engine must not show up
  // here.
  Engine third(&thirdClock);
  third.Step(kDt);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The keys and the stick position held at the same time, with the two axis values they must give.
struct AxisCase {
  const char* name;
  std::vector<Key> held;
  float horizontal, vertical;
  // Centred by default, so rows about keys alone can leave it out.
  Vec2 stick{0, 0};  // a gamepad's stick at the same time
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class Axes : public InputFixture, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, FromKeys) {
  const AxisCase& c = GetParam();
  for (Key k : c.held) Input::InjectKey(k, true);
  // Reported even when centred, so each case also covers a stick that is connected and at rest.
  Input::InjectStick(c.stick);
  Frame();
  // Exact comparison works because keys give whole numbers and the stick values, such as 0.25 and
  // 0.75, are exact in binary.
  EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
  EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
  // The second half lets everything go and expects both axes back at zero. The stick needs a
  // report of its own for that, since it holds its last position.
  for (Key k : c.held) Input::InjectKey(k, false);
  Input::InjectStick({0, 0});
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Opposite keys cancel, so Left with D gives 0, while two keys in the same direction still give -1
// and not -2. The D-pad counts as keys: up on it cancels S. With Left held and the stick at
// 0.5,0.75, the key decides the horizontal axis and the stick the vertical one. A stick at 3,-7 is
// cut to 1,-1, and a NaN centres only its own axis.
INSTANTIATE_TEST_SUITE_P(Input, Axes,
                         ::testing::Values(AxisCase{"NoKeys", {}, 0, 0}, AxisCase{"Right", {Key::Right}, 1, 0},
                                           AxisCase{"A", {Key::A}, -1, 0}, AxisCase{"W", {Key::W}, 0, 1},
                                           AxisCase{"DownArrow", {Key::Down}, 0, -1},
                                           AxisCase{"LeftAndDCancel", {Key::Left, Key::D}, 0, 0},
                                           AxisCase{"SAndDownStayMinusOne", {Key::S, Key::Down}, 0, -1},
                                           AxisCase{"Diagonal", {Key::Up, Key::Right}, 1, 1},
                                           AxisCase{"DpadLeft", {Key::PadLeft}, -1, 0},
                                           AxisCase{"DpadUpAndSCancel", {Key::PadUp, Key::S}, 0, 0},
                                           AxisCase{"StickAlone", {}, 0.25f, -0.5f, {0.25f, -0.5f}},
                                           // A key on one axis wins there; the stick still reads on the other.
                                           AxisCase{"KeyOverStick", {Key::Left}, -1, 0.75f, {0.5f, 0.75f}},
                                           AxisCase{"StickClampedToOne", {}, 1, -1, {3, -7}},
                                           AxisCase{"StickNaNIsCentred", {}, 0, 0.5f, {NAN, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFixture, KeysApplyInTheNextInputPhaseAndUnknownAxesLogOnce) {
  Input::InjectKey(Key::D, true);
  // The key is still queued, so the axis does not see it yet.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::D));
  // Opened after the first frame, so only the two reads of the unknown axis are counted. Both
  // return 0 but only the first one logs, which keeps a read made every frame from flooding the
  // log.
  Log::Capture log;
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(InputFixture, ResetForgetsEverything) {
  // Switched away from its default, so that finding it on again below is the work of Reset.
  Input::SetMultiTouchEnabled(false);
  Frame({Down(0, 10, 20)});
  // This key and the move after it are left in the queue, so Reset has both a live touch and
  // waiting events to drop.
  Input::InjectKey(Key::W, true);
  Input::Inject(Move(0, 30, 30));
  Input::Reset();
  EXPECT_TRUE(Input::multiTouchEnabled());
  EXPECT_EQ(Input::pendingEventCount(), 0u);
  EXPECT_EQ(Input::touchCount(), 0);
  // Runs a frame after the reset: a key or move that had survived in the queue would show up now.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, ScreenSizeFollowsTheCanvasUntilSet) {
  // The fixture's constructor has already set a size; Reset drops it, so the screen follows the
  // canvas again.
  Input::Reset();
  EXPECT_EQ(Input::screenSize(), Vec2(Canvas::screenWidth(), Canvas::screenHeight()));
  Log::Capture log;
  // A width of zero is refused with one log line. Positions are clamped to the screen, so such a
  // size would leave no room for a touch.
  Input::SetScreenSize(0, 100);
  EXPECT_EQ(log.lines().size(), 1u);
  Input::SetScreenSize(640, 480);
  EXPECT_EQ(Input::screenSize(), Vec2(640, 480));
}

}  // namespace

TEST_F(InputFixture, EscapeReadsDownForOneFrameAndRecordsByName) {
  // Recordings store a key by its name, so the name has to lead back to the same key.
  EXPECT_EQ(ParseKey(KeyName(Key::Escape)), Key::Escape);
  Input::InjectKey(Key::Escape, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));  // held, not pressed again
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  // The key is held before and after this frame, so comparing the two states would miss the new
  // press; it has to come from the events themselves.
  Input::InjectKey(Key::Escape, false);
  Input::InjectKey(Key::Escape, true);  // released and pressed again within one frame: a press
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}
