/*
 * Plays the game headless through injected pointer events and checks what the ball, the level
 * state, the log and the store show afterwards. The fixture keeps one finger position: a press
 * sets it, moves shift it a share per frame and the lift happens wherever it has got to, with a
 * frame stepped after each event. Tests start a level first, either as shipped or from a small
 * JSON level written to a temporary directory, then swipe and step until the level is decided or a
 * time limit runs out. Parameterised suites repeat the same swipe with different lengths, timings
 * or ball states. Tests that need several runs reset the harness in between, so nothing carries
 * over from the previous level.
 */
#include <cmath>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/RollTheBallController.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::Input;
using engine::PointerAction;
using engine::Vec2;
using engine::Vec3;
using game::GenericVariables;

namespace {

// Gestures are built from Press, MoveBy and Release, which have to be called in that order because
// they share finger_. Tests call them singly when something must be checked while the finger is
// still down.
class BallFlow : public flow::Flow {
 protected:
  // Looked up on each call instead of being kept, so it refers to the current run's ball even
  // after a test has reset the harness and started again.
  game::RollTheBallController* Ball() { return game::RollTheBallController::Instance.get(); }
  // Half the width across and a quarter of the height up. Screen y grows upwards here, so a
  // positive y in a swipe means towards the goal.
  Vec2 Home() const { return {engine::Camera::pixelWidth() * 0.5f, engine::Camera::pixelHeight() * 0.25f}; }
  void Press(Vec2 p) {
    finger_ = p;
    Input::Inject({0, PointerAction::Down, p});
    Step();
  }
  // Spreads the vector evenly, one move event per frame: {0, 300} over 6 frames gives six moves of
  // 50 pixels, about 0.1 s at 60 frames a second. The frame count therefore sets the speed of the
  // swipe as well as its duration.
  void MoveBy(Vec2 d, int frames) {
    for (int i = 0; i < frames; ++i) {
      finger_ += d / static_cast<float>(frames);
      Input::Inject({0, PointerAction::Move, finger_});
      Step();
    }
  }
  void Release() {
    // The lift repeats the last position, so it adds no distance to the swipe.
    Input::Inject({0, PointerAction::Up, finger_});
    Step();
  }
  // A swipe of the given screen vector over the given frames, lifted right after the last move.
  void Swipe(Vec2 d, int frames) {
    Press(Home());
    MoveBy(d, frames);
    Release();
  }
  // The level plays and the ball sits on its marker.
  void PlayLevel(testing_support::HarnessOptions o = {}) {
    Start(o);
    ASSERT_TRUE(UntilGameplay());
    // Gives the ball time to come to rest before a test measures positions or swipes.
    StepSeconds(0.7);
    ASSERT_NE(Ball(), nullptr);
    ASSERT_FALSE(Ball()->stopBall);
  }
  Vec3 BallVelocity() { return Ball()->_rigidBody->velocity(); }
  // Last position sent for finger 0, in screen pixels. Events that a test injects directly do not
  // update it.
  Vec2 finger_{0};
};

// Builds a level with a single piece of ground centred on z = -16, the ball at z = -30 and the
// goal at z = 4. The flags and openings are pasted inside their brackets, so they come without
// them; markers follow the ball entry, so a non-empty value must begin with a comma. Openings are
// placed relative to the ground piece: z = -8 there is z = -24 in the world.
std::string OneLevel(const std::string& flags, const std::string& openings, const std::string& markers,
                     const char* size = "[20, 0, 44]") {
  return std::string(R"({"levelName": "Test", "lighting": "Day", "flags": {)") + flags +
         R"(}, "ground": [{"shape": "plane", "position": [0, 0, -16], "size": )" + size + R"(, "openings": [)" + openings +
         R"(]}], "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30])" + markers + "}}";
}

// Writes the same level under three file names, so the first three levels are all identical.
testing_support::HarnessOptions WithLevel(const testing_support::TempDir& dir, const std::string& level) {
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
  return o;
}

}  // namespace

TEST_F(BallFlow, AnUpwardSwipeFromTheMarkerScoresOnTheFirstLevel) {
  PlayLevel();
  Swipe({0, 300}, 6);
  EXPECT_TRUE(H().log().ContainsPart("Shoot Speed :"));
  EXPECT_GT(BallVelocity().z, 10.0f);
  // Stops as soon as the level is passed and gives up after 6 s; the expectation after the loop
  // turns a timeout into a failure.
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
  EXPECT_TRUE(GM()->_levelPassedCheck);
  EXPECT_TRUE(H().log().Contains("Ball Hit inside the Goal post and Level Passed------------- "));
  EXPECT_EQ(GenericVariables::getPerfectGoalDetailsProgress(), 1);  // nobody touched the ball
}

TEST_F(BallFlow, AGroundPassIntoAHoleFailsTheLevel) {
  testing_support::TempDir dir;
  // The opening lies at world (8, -24). A swipe of 300 by 240 climbs 0.8 in z for each unit of x,
  // so from (0, -30) its line is at z = -23.6 when x reaches 8, inside the opening.
  PlayLevel(WithLevel(dir, OneLevel("", R"({"x": 8, "z": -8, "width": 4, "depth": 4})", "")));
  Swipe({300, 240}, 6);  // wider than high: a ground pass, to the front right
  EXPECT_TRUE(H().log().ContainsPart("Swipe Speed :"));
  EXPECT_NEAR(BallVelocity().y, 0.0f, 1e-3);
  for (int i = 0; i < 5 * 60 && !GM()->_levelFailCheck; ++i) {
    Step();
  }
  EXPECT_TRUE(H().log().Contains("Hit with a hole"));
  EXPECT_TRUE(GM()->_levelFailCheck);
  EXPECT_TRUE(Ball()->stopBall);
}

struct SwipeCase {
  const char* name;
  float length;   // pixels, upwards
  int frames;     // of movement
  int holdFrames; // still before lifting
  // Whether the lift must produce a shot, judged by the shot's log line.
  bool kicks;
};

class Swipes : public BallFlow, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, OnlyQuickLongSwipesKick) {
  PlayLevel();
  const SwipeCase& c = GetParam();
  Press(Home());
  MoveBy({0, c.length}, c.frames);
  // The finger stays down with no new events, so only time passes: 30 frames are half a second.
  for (int i = 0; i < c.holdFrames; ++i) Step();
  Release();
  EXPECT_EQ(H().log().ContainsPart("Shoot Speed :"), c.kicks);
  // Expected in every case, which shows that a swipe without a kick was still measured and then
  // turned down, not missed.
  EXPECT_TRUE(H().log().ContainsPart("Distance Coverd :"));
}

// The held case differs from the first only in its 30 still frames. The short swipe covers 40
// pixels at 400 pixels a second and the just long enough one 70 pixels at 1400, so those two
// differ in speed as well as length.
INSTANTIATE_TEST_SUITE_P(BallFlow, Swipes,
                         ::testing::Values(SwipeCase{"quick_and_long", 300, 6, 0, true},
                                           SwipeCase{"too_short", 40, 6, 0, false},
                                           SwipeCase{"held_too_long_before_lifting", 300, 6, 30, false},
                                           SwipeCase{"just_long_enough", 70, 3, 0, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BallFlow, AShotBendsTowardsASidewaysDrag) {
  auto shootAndDrag = [&](float drag) {
    // Each shot gets a fresh harness, so the second drag does not start from the ball and level
    // state the first one left.
    h.reset();
    timed.clear();
    PlayLevel();
    Swipe({0, 300}, 6);
    // Wait until the ball is off the ground: a finger held on a grounded ball stops it.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(Ball()->Grounded());
    Press(Home());
    MoveBy({drag, 0}, 20);
    // Read while the finger is still down, so it is the drag's effect that is measured and not
    // anything the lift does.
    float vx = BallVelocity().x;
    Release();
    return vx;
  };
  float right = shootAndDrag(400);
  float left = shootAndDrag(-400);
  EXPECT_GT(right, 2.0f);
  EXPECT_LT(left, -2.0f);
}

TEST_F(BallFlow, ATouchThatStartsOnAButtonDoesNotPlay) {
  PlayLevel();
  auto* header = game::HeaderBarHandler::Instance.get();
  ASSERT_NE(header, nullptr);
  // The button is found by its name in the scene, so renaming it there breaks this test at the
  // assertion below.
  engine::Transform* settings = header->transform().Find("SettingButton");
  ASSERT_NE(settings, nullptr);
  engine::Rect r = settings->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(
      engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  Vec3 before = Ball()->transform().position();
  Press(r.center());
  // The same movement that scores when it starts at Home, so only the starting point can explain
  // why the ball stays put.
  MoveBy({0, 300}, 6);
  Release();
  StepSeconds(0.5);
  EXPECT_FALSE(Ball()->firstTouch);
  // Shows that the touch was seen and rejected; without this line the test would also pass if the
  // input never arrived.
  EXPECT_TRUE(H().log().ContainsPart("First element is NOT in the UI layer: UI"));
  EXPECT_NEAR(glm::length(Ball()->transform().position() - before), 0.0f, 0.05f);
}

TEST_F(BallFlow, TheFirstTouchWakesTheDefendersOnce) {
  testing_support::HarnessOptions o;
  // Holds the app back so that the level number can be set first; the app is started by hand
  // afterwards.
  o.start = false;
  Start(o);
  GenericVariables::setLevelNumber(1);  // one defender
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.7);
  ASSERT_EQ(GM()->_enemiesSpawn.size(), 1u);
  auto* defender = GM()->_enemiesSpawn[0]->GetComponent<game::EnemyController>();
  EXPECT_FALSE(defender->_enemyInPlayMode);
  Press(Home());
  Release();
  Press(Home());
  Release();
  EXPECT_TRUE(defender->_enemyInPlayMode);
  EXPECT_EQ(H().log().Count("Ball first touch happened"), 1u);
  // Both presses reached the touch area, so the single first-touch line above is not due to a lost
  // second press.
  EXPECT_EQ(H().log().Count("First element is in the UI layer: TouchArea"), 2u);
}

TEST_F(BallFlow, DribblingThroughPickupsStoresThem) {
  testing_support::TempDir dir;
  // The flags and the marker positions are given together. All three pickups lie on x = 0 at z =
  // -27, -24 and -21, straight ahead of the ball at z = -30.
  PlayLevel(WithLevel(dir, OneLevel(R"("coins": true, "key": true, "gift": true)", "",
                                    R"(, "coins": [[0, 0.5, -27]], "key": [0, 0.5, -24], "gift": [0, 0.5, -21])")));
  Press(Home());
  MoveBy({0, 100}, 5);  // hold the joystick forward
  for (int i = 0; i < 3 * 60; ++i) Step();
  Release();
  EXPECT_TRUE(H().log().Contains("Coin Collected"));
  EXPECT_TRUE(H().log().Contains("Key Collected"));
  EXPECT_TRUE(H().log().Contains("Gift Collected"));
  EXPECT_EQ(GenericVariables::getCoins(), 1);
  EXPECT_EQ(GenericVariables::getKeys(), 1);
  EXPECT_EQ(GenericVariables::getCollectedRewardKeys(0), 1);
  EXPECT_EQ(GenericVariables::getCollectedRewardGift(0), 1);
  EXPECT_TRUE(game::PopUpsHandler::Instance->_claimGiftPopUp->activeSelf());
  // The only coin must be gone from the scene as well as counted.
  EXPECT_EQ(engine::GameObject::FindWithTag("Coin"), nullptr);
}

TEST_F(BallFlow, LeavingTheGroundAreaFailsTheLevelOnce) {
  testing_support::TempDir dir;
  // The pitch is 8 wide instead of the default 20, so its edge is only 4 units to the right of the
  // ball.
  PlayLevel(WithLevel(dir, OneLevel("", "", "", "[8, 0, 44]")));
  Swipe({300, -100}, 6);  // a ground pass off the right edge
  // Runs well past the moment of leaving, so a second loss would have time to show up in the event
  // count.
  StepSeconds(3);
  EXPECT_TRUE(GM()->_levelFailCheck);
  EXPECT_EQ(H().store().GetInt("firebaselvllost0"), 1);
  EXPECT_EQ(engine::Analytics::CountOf("Levels"), 2u);  // started, then lost once
}

TEST_F(BallFlow, GarbageInputLeavesTheBallValid) {
  PlayLevel();
  Input::Inject({0, PointerAction::Move, Home()});  // before any press
  // Lifts a finger that was never pressed.
  Input::Inject({3, PointerAction::Up, Home()});
  Step();
  Press(Home());
  Input::Inject({1, PointerAction::Down, {100, 100}});  // a second finger
  Input::Inject({0, PointerAction::Move, {NAN, NAN}});
  Input::Inject({0, PointerAction::Move, {1e30f, -1e30f}});
  Step();
  Input::Inject({0, PointerAction::Move, finger_});  // no time between samples
  // Queued in the same frame as the move above and far outside the screen.
  Input::Inject({0, PointerAction::Up, {-5000, 99999}});
  // A bad value taken from the input would have a second of physics steps to spread into the
  // position and velocity checked below.
  StepSeconds(1);
  Vec3 p = Ball()->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  Vec3 v = BallVelocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(BallFlow, AReplayEndsWithTheSameStoreByteForByte) {
  testing_support::TempDir dir;
  auto runFor = [&](testing_support::HarnessOptions o) {
    h.reset();
    Start(o);
    for (int i = 0; i < 25 * 60; ++i) H().StepFrames(1);
    // The app is shut down before the harness goes, and the stores are read back from their
    // directories only after both runs have ended.
    H().app().Shutdown();
    h.reset();
  };
  testing_support::HarnessOptions live;
  live.autoplay = true;
  live.seed = 7;
  live.recordFile = dir / "input.rec";
  live.dataDir = dir / "live";
  runFor(live);
  testing_support::HarnessOptions replay;
  // The replay gets neither autoplay nor the live run's seed, and it writes to its own directory,
  // so the two stores can be compared.
  replay.replayFile = dir / "input.rec";
  replay.dataDir = dir / "replay";
  runFor(replay);
  auto a = engine::Store::Open(dir / "live")->Entries();
  auto b = engine::Store::Open(dir / "replay")->Entries();
  // Two empty stores would compare equal, so the live run must have saved something.
  ASSERT_FALSE(a.empty());
  EXPECT_GE(engine::Store::Open(dir / "live")->GetInt("_levelNumber"), 1);  // the bot passed a level
  // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].key, b[i].key);
    EXPECT_TRUE(a[i].value == b[i].value) << a[i].key;
  }
}

// The first press of a level is taken by the physics step that follows it, which lands in the
// press's own frame or, when that frame has no step, in the next one; the kick must not care.
// The first levels as shipped leave room for a player's first swipes: a plain flick of 250 px
// upwards, quick or a little slower (83 or 117 ms), scores on each of them instead of dribbling
// the ball into a hole before it goes.
TEST_F(BallFlow, APlainFirstFlickScoresOnEachOfTheFirstLevels) {
  testing_support::TempDir dir;
  testing_support::HarnessOptions o;
  o.contentDir = testing_support::CopyProjectContent(dir);
  o.start = false;
  for (int level : {0, 1, 2})
    for (int frames : {5, 7}) {
      SCOPED_TRACE("level " + std::to_string(level) + ", over " + std::to_string(frames) + " frames");
      // Each combination of level and speed starts from a new harness, while the copied content is
      // shared by all six runs.
      h.reset();
      Start(o);
      GenericVariables::setLevelNumber(level);
      GenericVariables::SetFreeStrength("YES");
      GenericVariables::SetFreeMagnet("YES");
      H().app().Start();
      ASSERT_TRUE(UntilGameplay());
      StepSeconds(0.7);
      ASSERT_FALSE(Ball()->stopBall);
      // Presses on the ball itself, projected to the screen, instead of at the fixed Home point.
      engine::Vec3 at = Ball()->mainCamera->WorldToScreenPoint(Ball()->transform().position());
      Press({at.x, at.y});
      MoveBy({0, 250}, frames);
      Release();
      for (int i = 0; i < 8 * 60 && !GM()->_levelPassedCheck && !GM()->_levelFailCheck; ++i) Step();
      // Both flags are checked because a timeout leaves both of them false.
      EXPECT_FALSE(GM()->_levelFailCheck);
      EXPECT_TRUE(GM()->_levelPassedCheck);
    }
}

struct FirstSwipeCase {
  const char* name;
  bool stepInPressFrame;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const FirstSwipeCase& c, std::ostream* os) { *os << c.name; }

class FirstSwipe : public BallFlow, public ::testing::WithParamInterface<FirstSwipeCase> {};

TEST_P(FirstSwipe, IsMeasuredFromWhereThePressLandedWithOrWithoutAPhysicsStepInItsFrame) {
  const FirstSwipeCase& c = GetParam();
  // Frames of 1/60 s against steps of 0.02 s: one frame in six has no step; try start offsets
  // until the press frame is of the kind this case wants.
  bool found = false;
  // The pattern repeats every six frames, so twelve offsets cover it twice. Each try restarts the
  // level, because the press has already used up its first touch. When the loop ends with a match
  // the finger is still down, and the swipe below continues from that press.
  for (int offset = 0; offset < 12 && !found; ++offset) {
    h.reset();
    PlayLevel();
    for (int i = 0; i < offset; ++i) Step();
    Press(Home());
    found = (H().engine().fixedStepsLastFrame() > 0) == c.stepInPressFrame;
  }
  ASSERT_TRUE(found);
  MoveBy({0, 300}, 6);
  Release();
  EXPECT_NEAR(Ball()->distance, 300.0f, 0.01f) << "measured from the press, not from the screen corner";
  // 300 pixels in 6 frames of 1/60 s is 0.1 s, or 3000 pixels a second.
  EXPECT_NEAR(Ball()->swipeSpeed, 300.0f / (6.0f / 60.0f), 1.0f);
  Vec3 v = BallVelocity();
  EXPECT_GT(v.z, 10.0f);
  EXPECT_NEAR(v.x, 0.0f, 0.05f);
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
  EXPECT_TRUE(GM()->_levelPassedCheck) << "the same swipe scores either way";
}

INSTANTIATE_TEST_SUITE_P(BallFlow, FirstSwipe,
                         ::testing::Values(FirstSwipeCase{"press_frame_with_a_step", true},
                                           FirstSwipeCase{"press_frame_without_a_step", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stopped ball ignores the finger, not gravity or its own momentum.
struct StoppedBallCase {
  const char* name;
  Vec3 offset;    // from the kick-off marker, where the stopped ball is put
  Vec3 velocity;  // what it is doing when it is stopped
  // Chooses both the starting point and which expectations apply.
  bool overHole;
};
void PrintTo(const StoppedBallCase& c, std::ostream* os) { *os << c.name; }

class StoppedBall : public BallFlow, public ::testing::WithParamInterface<StoppedBallCase> {};

TEST_P(StoppedBall, KeepsFallingAndRolling) {
  const StoppedBallCase& c = GetParam();
  testing_support::TempDir dir;
  // The opening is placed relative to its piece of pitch: it lies at world z = -20.
  PlayLevel(WithLevel(dir, OneLevel("", R"({"x": 0, "z": -4, "width": 4, "depth": 4})", "")));
  Ball()->StopBall();
  // Over the hole the start is (0, 0.8, -20), with the marker's height of 0.3 plus the offset of
  // 0.5. The other case starts 2 units above where the ball was resting.
  Vec3 start = (c.overHole ? Vec3(0, 0.3f, -20) : Ball()->transform().position()) + c.offset;
  Ball()->transform().SetPosition(start);
  // Set after the stop, so the speed belongs to a ball that is already stopped.
  Ball()->_rigidBody->SetVelocity(c.velocity);
  StepSeconds(1);
  Vec3 p = Ball()->transform().position();
  if (c.overHole) {
    EXPECT_LT(p.y, -0.5f) << "it drops through the opening";
  } else {
    EXPECT_LT(p.y, start.y - 0.5f) << "it falls back onto the pitch";
    // At 4 units a second for one second there is ample room above this limit, even if the landing
    // slows the ball.
    EXPECT_GT(p.z - start.z, 1.0f) << "it rolls on";
  }
}

INSTANTIATE_TEST_SUITE_P(BallFlow, StoppedBall,
                         ::testing::Values(StoppedBallCase{"dropped_while_rolling", {0, 2, 0}, {0, 0, 4}, false},
                                           StoppedBallCase{"over_a_hole", {0, 0.5f, 0}, {0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallFlow, AScoredBallThatRollsOnIntoAHoleLeavesTheLevelPassed) {
  testing_support::TempDir dir;
  // The opening is well to the side of the straight line to the goal at x = 0, so the shot cannot
  // fall in before it scores.
  PlayLevel(WithLevel(dir, OneLevel("", R"({"x": 8, "z": 14, "width": 4, "depth": 4})", "")));  // world (8, -2)
  Swipe({0, 300}, 6);
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
  ASSERT_TRUE(GM()->_levelPassedCheck);
  Ball()->transform().SetPosition({8, 0.5f, -2});
  // Clears the speed left from the shot, which could otherwise carry the ball past the opening
  // before it drops.
  Ball()->_rigidBody->SetVelocity(Vec3(0));
  StepSeconds(1);
  EXPECT_LT(Ball()->transform().position().y, 0.0f) << "it still drops through";
  EXPECT_FALSE(GM()->_levelFailCheck) << "but the level stays passed";
}
