// The keyboard and a gamepad play the game through the one input path: a level is won and the
// panels after it are left with keys alone; the kick charges, aims, passes and bends; the pause
// menu stops time and its buttons do what they say; a key that presses a panel's button never
// reaches the pitch.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/ui/Selectable.h"
#include "game/ball/RollTheBallController.h"
#include "game/menus/PauseMenuPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PanelFocusHandler.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::Input;
using engine::Key;
using engine::Vec2;
using engine::Vec3;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {

// One way of holding the controls: the keyboard, or a gamepad with its stick.
struct Controls {
  const char* name;
  Key confirm, back, kick;
  bool stick;        // dribble with the stick (else with Up)
};
void PrintTo(const Controls& c, std::ostream* os) { *os << c.name; }

class KeyControls : public flow::Flow {
 protected:
  game::RollTheBallController* Ball() { return game::RollTheBallController::Instance.get(); }
  PopUpsHandler* Reg() { return PopUpsHandler::Instance.get(); }
  Vec3 Velocity() { return Ball()->_rigidBody->velocity(); }
  void Tap(Key k) {
    Input::InjectKey(k, true);
    Step();
    Input::InjectKey(k, false);
    Step();
  }
  void Hold(Key k, double seconds) {
    Input::InjectKey(k, true);
    StepSeconds(seconds);
    Input::InjectKey(k, false);
    Step();
  }
  // Play starts by itself on the fixture's first level; the ball sits on its marker.
  void PlayLevel() {
    Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
    ASSERT_NE(Ball(), nullptr);
    ASSERT_FALSE(Ball()->stopBall);
  }
  bool Shown(engine::Ref<engine::GameObject> PopUpsHandler::*field) {
    engine::GameObject* g = (Reg()->*field).get();
    return g && g->activeInHierarchy();
  }
  engine::Selectable* Focused() {
    auto* f = Reg()->gameObject().GetComponent<game::PanelFocusHandler>();
    return f ? f->focused() : nullptr;
  }
};

class KeyControlsWin : public KeyControls, public ::testing::WithParamInterface<Controls> {};

TEST_P(KeyControlsWin, ALevelIsWonAndItsPanelsLeftWithoutAPointer) {
  const Controls& c = GetParam();
  testing_support::HarnessOptions o;
  o.mainMenu = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1);
  ASSERT_TRUE(Shown(&PopUpsHandler::_mainMenuPopUp));
  // The first press shows the focus on the menu's main button, the second presses it.
  Tap(c.confirm);
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->gameObject().name(), "PlayButton");
  Tap(c.confirm);
  StepSeconds(0.5);
  ASSERT_FALSE(Shown(&PopUpsHandler::_mainMenuPopUp));
  ASSERT_FALSE(Ball()->stopBall);
  // Dribble a little towards the goal, then a full-strength shot straight ahead.
  const float startZ = Ball()->transform().position().z;
  if (c.stick) Input::InjectStick({0, 0.6f});
  else Input::InjectKey(Key::Up, true);
  StepSeconds(0.4);
  if (c.stick) Input::InjectStick({0, 0});
  else Input::InjectKey(Key::Up, false);
  Step();
  EXPECT_GT(Ball()->transform().position().z, startZ + 0.5f) << "the ball did not dribble forward";
  EXPECT_TRUE(Ball()->firstTouch);
  Hold(c.kick, 0.7);
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
  ASSERT_TRUE(GM()->_levelPassedCheck);
  EXPECT_TRUE(H().log().ContainsPart("Shoot Speed :"));
  // The panels after the goal, left by pressing what has the focus and by Back, until the next
  // level is in play.
  game::GameplayManager* first = GM();
  for (int i = 0; i < 60 && GM() == first; ++i) {
    StepSeconds(0.5);
    Tap(i % 3 == 2 ? c.back : c.confirm);
  }
  EXPECT_NE(GM(), first) << "still on the won level; open: " << testing::PrintToString(H().app().OpenPanels());
  EXPECT_EQ(GenericVariables::getLevelNumber(), 1);
  EXPECT_EQ(H().app().levelsEnded(), 1);
}

INSTANTIATE_TEST_SUITE_P(Flow, KeyControlsWin,
                         ::testing::Values(Controls{"Keyboard", Key::Return, Key::Escape, Key::Space, false},
                                           Controls{"Gamepad", Key::PadA, Key::PadB, Key::PadA, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the kick does by how long it is held and which way is held at its release.
struct KickCase {
  const char* name;
  double hold;       // seconds
  Vec2 direction;    // held when it is let go (x right, y up)
  bool shot;         // a rising shot (else a ground pass)
  float minSpeed, maxSpeed;  // of the ball just after, m/s
};
void PrintTo(const KickCase& c, std::ostream* os) { *os << c.name; }

class KeyKicks : public KeyControls, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KeyKicks, HoldAndDirectionChooseTheKick) {
  const KickCase& c = GetParam();
  PlayLevel();
  Input::InjectKey(Key::Space, true);
  StepSeconds(c.hold);
  Input::InjectStick(c.direction);
  Step();
  Input::InjectKey(Key::Space, false);
  Step();
  Input::InjectStick({0, 0});
  Vec3 v = Velocity();
  float speed = glm::length(v);
  EXPECT_GE(speed, c.minSpeed);
  EXPECT_LE(speed, c.maxSpeed);
  if (c.shot) {
    EXPECT_EQ(Ball()->_ballStates, game::BallStates::shootState);
    EXPECT_GT(v.y, 0.5f);
  } else {
    EXPECT_EQ(Ball()->_ballStates, game::BallStates::dragState);
    EXPECT_NEAR(v.y, 0.0f, 0.3f);
  }
  // The camera looks down the pitch: screen right is world +x, screen up is world +z.
  if (c.direction.x > 0.5f) EXPECT_GT(v.x, 1.0f);
  if (c.direction.x < -0.5f) EXPECT_LT(v.x, -1.0f);
  if (c.direction.y < -0.5f) EXPECT_LT(v.z, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Flow, KeyKicks,
                         ::testing::Values(KickCase{"TapIsASoftShotAhead", 0.02, {0, 0}, true, 6, 10},
                                           KickCase{"HeldIsAFullShot", 0.8, {0, 0}, true, 21, 23},
                                           KickCase{"UpwardDirectionAimsTheShot", 0.8, {0.4f, 0.9f}, true, 21, 23},
                                           KickCase{"SidewaysIsAPass", 0.3, {1, 0}, false, 10, 16.5f},
                                           KickCase{"BackwardsIsAPassTowardsTheCamera", 0.3, {0, -1}, false, 10, 16.5f},
                                           KickCase{"DiagonalIsAPassAsASwipeWouldBe", 0.3, {-0.7f, 0.7f}, false, 10, 16.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyControls, ADirectionHeldWhileTheShotFliesBendsIt) {
  PlayLevel();
  Hold(Key::Space, 0.8);
  ASSERT_EQ(Ball()->_ballStates, game::BallStates::shootState);
  const float straightX = Velocity().x;
  Input::InjectKey(Key::Right, true);
  StepSeconds(0.3);
  Input::InjectKey(Key::Right, false);
  EXPECT_GT(Velocity().x, straightX + 1.0f);
}

TEST_F(KeyControls, KeysDoNotReachThePitchUnderAPanel) {
  PlayLevel();
  Reg()->TutorialPopUpEnableDisable(true);
  Step();
  const Vec3 at = Ball()->transform().position();
  // Held under the panel and let go after it has gone: no kick, no dribble, no first touch.
  Input::InjectKey(Key::Space, true);
  Input::InjectKey(Key::Up, true);
  StepSeconds(0.5);
  Input::InjectKey(Key::Up, false);
  Step();
  Reg()->TutorialPopUpEnableDisable(false);
  StepSeconds(0.3);
  Input::InjectKey(Key::Space, false);
  StepSeconds(0.3);
  EXPECT_FALSE(Ball()->firstTouch);
  EXPECT_FALSE(H().log().ContainsPart("Key kick held"));
  EXPECT_LT(glm::length(Ball()->transform().position() - at), 0.05f);
}

TEST_F(KeyControls, EscapeOpensThePauseMenuWhichStopsTimeAndResumes) {
  PlayLevel();
  Tap(Key::Escape);
  ASSERT_TRUE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double gameTime = engine::Time::time();
  StepSeconds(1);
  EXPECT_EQ(engine::Time::time(), gameTime);
  Tap(Key::Escape);  // its close: resume
  EXPECT_FALSE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Start opens and closes it too; Resume by focus and A.
  Tap(Key::PadStart);
  ASSERT_TRUE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  Tap(Key::PadStart);
  EXPECT_FALSE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  Tap(Key::PadBack);
  ASSERT_TRUE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  Tap(Key::PadA);
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->gameObject().name(), "ResumeButton");
  Tap(Key::PadA);
  EXPECT_FALSE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(KeyControls, FocusMovesThroughThePauseMenuAndStopsAtItsEnds) {
  PlayLevel();
  Tap(Key::Escape);
  Tap(Key::Down);  // the first key shows the focus
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->gameObject().name(), "ResumeButton");
  const char* order[] = {"SettingsButton", "MainMenuButton", "QuitButton", "QuitButton"};
  for (const char* name : order) {
    Tap(Key::Down);
    EXPECT_EQ(Focused()->gameObject().name(), name);
  }
  Tap(Key::Up);
  EXPECT_EQ(Focused()->gameObject().name(), "MainMenuButton");
  // A press of the mouse takes the ring away.
  Input::Inject({0, engine::PointerAction::Down, {5, 5}});
  Step();
  Input::Inject({0, engine::PointerAction::Up, {5, 5}});
  Step();
  EXPECT_EQ(Focused(), nullptr);
}

TEST_F(KeyControls, PauseMenusMainMenuReopensTheLevelUnderTheMenu) {
  PlayLevel();
  game::GameplayManager* level = GM();
  Tap(Key::Escape);
  game::PauseMenuPopUpHandler::Instance->OnClickMainMenu();
  for (int i = 0; i < 120 && GM() == level; ++i) Step();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  EXPECT_NE(GM(), level);
  EXPECT_TRUE(Shown(&PopUpsHandler::_mainMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 0);
}

TEST_F(KeyControls, PauseMenusQuitEndsTheRunAndSaves) {
  PlayLevel();
  GenericVariables::addCoins(37);
  const int coins = GenericVariables::getCoins();
  Tap(Key::Escape);
  Tap(Key::Up);  // focus on, then up to the end: Quit is the last one
  for (int i = 0; i < 4; ++i) Tap(Key::Down);
  ASSERT_EQ(Focused()->gameObject().name(), "QuitButton");
  EXPECT_FALSE(H().app().Finished());
  Tap(Key::Return);
  EXPECT_TRUE(H().app().Finished());
  H().app().Shutdown();
  auto saved = engine::Store::Open(H().dataDir());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetInt("_coins", -1), coins);
}

TEST_F(KeyControls, EscapeDoesNotPauseOnceTheLevelHasEnded) {
  PlayLevel();
  Hold(Key::Space, 0.8);
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck; ++i) Step();
  ASSERT_TRUE(GM()->_levelPassedCheck);
  Tap(Key::Escape);
  EXPECT_FALSE(Shown(&PopUpsHandler::_pauseMenuPopUp));
}

}  // namespace
