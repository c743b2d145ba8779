/*
 * Plays small generated levels and checks how defenders and the goalkeeper react to the ball:
 * waiting, chasing, tackling, falling over, patrolling and diving. Each test builds a level text,
 * loads it through the fixture, then drives the ball with injected touches or places it by hand.
 * The outcome is read from the opponents' own state, the stored progress and, for some moves, the
 * log. Waits for an event are capped by a frame count, so one that never comes ends in a failed
 * check instead of a hang.
 */
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label3D.h"
#include "game/ball/BallCollidingController.h"
#include "game/ball/RollTheBallController.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "tests/flow/FlowFixture.h"

using engine::Input;
using engine::PointerAction;
using engine::Vec2;
using engine::Vec3;
using game::EnemyController;
using game::GenericVariables;

namespace {

class Opponents : public flow::Flow {
 protected:
  game::RollTheBallController* Ball() { return game::RollTheBallController::Instance.get(); }
  Vec2 Home() const { return {engine::Camera::pixelWidth() * 0.5f, engine::Camera::pixelHeight() * 0.25f}; }
  void Tap() {
    Input::Inject({0, PointerAction::Down, Home()});
    Step();
    Input::Inject({0, PointerAction::Up, Home()});
    Step();
  }
  // Spreads the drag over six frames so the game sees a moving finger and not a jump: {0, 260}
  // moves about 43 pixels a frame.
  void Swipe(Vec2 d) {
    Vec2 p = Home();
    Input::Inject({0, PointerAction::Down, p});
    Step();
    for (int i = 0; i < 6; ++i) {
      p += d / 6.0f;
      Input::Inject({0, PointerAction::Move, p});
      Step();
    }
    Input::Inject({0, PointerAction::Up, p});
    Step();
  }
  void PlayLevel(const std::string& level) {
    testing_support::HarnessOptions o;
    // The same level is written under three file names, so whichever of them the game loads, the
    // test gets its own layout.
    o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
    Start(o);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
  }
  // Gives null for an index past the spawned defenders, so a level that failed to spawn one is
  // caught by the caller's ASSERT_NE.
  EnemyController* Defender(std::size_t i = 0) {
    return i < GM()->_enemiesSpawn.size() ? GM()->_enemiesSpawn[i]->GetComponent<EnemyController>() : nullptr;
  }
  EnemyController* Keeper() { return GM()->_gkObject ? GM()->_gkObject->GetComponent<EnemyController>() : nullptr; }
  testing_support::TempDir dir;
};

// `flags` and `enemies` are pasted in as raw JSON, so they must be valid fragments. The ball
// starts at z -30 and the goal stands at z 4; a defender at z -24 is therefore 6 units in front of
// the ball.
std::string Level(const std::string& flags, const std::string& enemies) {
  return R"({"levelName": "Opp", "lighting": "Day", "flags": {)" + flags +
         R"(}, "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
           "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30], "enemies": [)" + enemies + "]}}";
}

}  // namespace

TEST_F(Opponents, ADefenderWaitsForTheFirstTouchThenChasesAndTackles) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -24]"));
  EnemyController* d = Defender();
  ASSERT_NE(d, nullptr);
  Vec3 start = d->transform().position();
  // Two seconds without a touch show that the defender stays put even with the ball near.
  StepSeconds(2);
  EXPECT_NEAR(glm::length(d->transform().position() - start), 0.0f, 0.05f);  // ignores the ball
  EXPECT_FALSE(d->_playerInSightRange);
  Tap();
  for (int i = 0; i < 4 * 60 && !d->_alreadyAttacked; ++i) Step();
  EXPECT_TRUE(d->_playerInSightRange);
  EXPECT_TRUE(d->_alreadyAttacked);
  // Both distances are measured to where the ball is now, so the ball rolling closer cannot pass
  // for the defender running.
  EXPECT_LT(glm::length(d->transform().position() - Ball()->transform().position()),
            glm::length(start - Ball()->transform().position()));  // it ran at the ball
  EXPECT_TRUE(H().log().Contains("Enemy Attacked The Player"));
  StepSeconds(1.0);
  EXPECT_EQ(game::GameplayHudHandler::Instance->scorePoints, 10);
  // The slide knocked the ball away: no perfect goal from here.
  EXPECT_TRUE(game::BallCollidingController::Instance->ballHitByEnemy);
  EXPECT_TRUE(Ball()->_checkIfBallHitByEnemy);
  EXPECT_EQ(GenericVariables::getPlayerTackelDetailsProgress(), 1);
}

TEST_F(Opponents, ADefenderWithLivesLeftGetsUpAndTacklesAgainCountingOnce) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -26]"));
  EnemyController* d = Defender();
  ASSERT_NE(d, nullptr);
  Tap();
  for (int i = 0; i < 4 * 60 && !d->_alreadyAttacked; ++i) Step();
  ASSERT_TRUE(d->_alreadyAttacked);
  StepSeconds(1.9);  // down for 0.8 + 1 s, then up
  EXPECT_TRUE(H().log().Contains("GK has still life to tackle Player ............."));
  EXPECT_FALSE(d->collapsed());
  StepSeconds(1.6);  // chasing again 1.5 s after getting up
  EXPECT_TRUE(d->_playerInSightRange);
  EXPECT_TRUE(d->_navAgent->enabled());
  // Leaves time for more tackles, while the stored progress must stay at 1.
  StepSeconds(6);
  EXPECT_EQ(GenericVariables::getPlayerTackelDetailsProgress(), 1);  // once per defender per level
}

TEST_F(Opponents, AnAirborneShotBowlsADefenderOver) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -25]"));
  EnemyController* d = Defender();
  ASSERT_NE(d, nullptr);
  int ragdoll = engine::LayerMask::NameToLayer("RagdollLayer");
  int knocked = engine::LayerMask::NameToLayer("EnemyLayer");
  ASSERT_FALSE(d->_enemyRagdollColliders.empty());
  // The limb colliders start on one layer and move to another when the defender is knocked down,
  // so the layer shows which state it is in.
  EXPECT_EQ(d->_enemyRagdollColliders[0]->gameObject().layer(), ragdoll);
  Swipe({0, 260});
  for (int i = 0; i < 2 * 60 && !H().log().Contains("Applying Explosion Effect------------- 2"); ++i) Step();
  EXPECT_TRUE(H().log().Contains("Apply force on Enemy because power up taken") ||
              H().log().Contains("Applying Explosion Effect------------- 2"));
  StepSeconds(0.5);
  for (auto& c : d->_enemyRagdollColliders) EXPECT_EQ(c->gameObject().layer(), knocked);
  // Limbs that are no longer kinematic are moved by physics, which is what lets the body fall.
  for (auto& rb : d->_enemyRagdollRigidbody) EXPECT_FALSE(rb->isKinematic());
}

TEST_F(Opponents, AKnockedDownRagdollSettlesOnTheGround) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -20]"));
  EnemyController* d = Defender();
  ASSERT_NE(d, nullptr);
  // Starts the fall directly, without a shot, so where the body ends up depends on the ragdoll
  // alone.
  d->StartCoroutine(d->EnemyRagdollEffect(0));
  StepSeconds(4);
  for (auto& rb : d->_enemyRagdollRigidbody) {
    Vec3 p = rb->transform().position();
    EXPECT_GT(p.y, -0.2f) << rb->gameObject().name();  // not sunk through the pitch
    EXPECT_LT(p.y, 1.0f) << rb->gameObject().name();   // lying down
    EXPECT_LT(glm::length(p - Vec3(0, 0, -20)), 3.0f) << rb->gameObject().name();  // not blown apart
    EXPECT_LT(glm::length(rb->velocity()), 0.5f) << rb->gameObject().name();       // at rest
  }
}

TEST_F(Opponents, TheGoalkeeperPatrolsFromTheStartAndDivesAtAShot) {
  PlayLevel(Level(R"("goalkeeper": true)", ""));
  EnemyController* gk = Keeper();
  ASSERT_NE(gk, nullptr);
  ASSERT_TRUE(gk->gameObject().activeInHierarchy());
  // Records the lowest and highest x over four seconds. The right patrol point is the low end and
  // the left one the high end.
  float lo = gk->transform().position().x, hi = lo;
  for (int i = 0; i < 4 * 60; ++i) {
    Step();
    lo = std::min(lo, gk->transform().position().x);
    hi = std::max(hi, gk->transform().position().x);
  }
  // It side-steps between its patrol limits before any touch.
  EXPECT_NEAR(lo, gk->_gkRightPoint->transform().position().x, 0.1f);
  EXPECT_NEAR(hi, gk->_gkLeftPoint->transform().position().x, 0.1f);
  EXPECT_FALSE(gk->name().empty());
  Swipe({0, 320});
  // Stops on a goal too, since the keeper has nothing left to dive at after one.
  for (int i = 0; i < 4 * 60 && !gk->_gkDiveAttacked && !GM()->_levelPassedCheck; ++i) Step();
  EXPECT_TRUE(H().log().Contains("Ball is in GK range apply dive to save the goal.............."));
  EXPECT_TRUE(H().log().Contains("Left Dive") || H().log().Contains("Right Dive") || H().log().Contains("GK Mid Save"));
}

TEST_F(Opponents, StoppedAtTheLevelEndTheyStandStill) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -20]"));
  Tap();
  StepSeconds(0.3);
  GM()->LevelFailed();
  EnemyController* d = Defender();
  // Taken right after the level fails; the 0.3 allowed below leaves room for coming to a halt.
  Vec3 at = d->transform().position();
  StepSeconds(2);
  EXPECT_NEAR(glm::length(d->transform().position() - at), 0.0f, 0.3f);
  EXPECT_FALSE(d->_enemyInPlayMode);
}

TEST_F(Opponents, TheGoalkeeperRunsOutAtAGroundedBallOnItsAgent) {
  PlayLevel(Level(R"("goalkeeper": true)", ""));
  EnemyController* gk = Keeper();
  ASSERT_NE(gk, nullptr);
  ASSERT_NE(gk->_navAgent, nullptr) << "the keeper has its own navigation agent";
  const Vec3 start = gk->transform().position();
  // A ball resting in the box, inside the keeper's sight but out of its reach.
  Ball()->transform().SetPosition({start.x, 0.3f, start.z - 6});
  // Clears any leftover speed, so the ball stays at the chosen spot, 6 units in front of the
  // keeper.
  Ball()->_rigidBody->SetVelocity(Vec3(0));
  float closest = 1e9f;
  bool onAgent = false;
  for (int i = 0; i < 90; ++i) {
    Step();
    closest = std::min(closest, glm::length(gk->transform().position() - Ball()->transform().position()));
    // Remembers a path seen on any frame, because the agent may have dropped it by the time the
    // loop ends.
    onAgent = onAgent || gk->_navAgent->hasPath();
  }
  EXPECT_TRUE(onAgent);
  EXPECT_LT(gk->transform().position().z, start.z - 1.5f) << "it left its line";
  EXPECT_LT(closest, 3.0f);
}

TEST_F(Opponents, ATackleShowsItsPointsFloatingOverTheBallForAMoment) {
  PlayLevel(Level(R"("smallEnemies": true)", "[0, 0, -24]"));
  EnemyController* d = Defender();
  ASSERT_NE(d, nullptr);
  Tap();
  for (int i = 0; i < 4 * 60 && !d->_alreadyAttacked; ++i) Step();
  ASSERT_TRUE(d->_alreadyAttacked);
  StepSeconds(0.2);
  engine::GameObject* label = engine::GameObject::Find("TackleScore(Clone)");
  ASSERT_NE(label, nullptr) << "the tackle's score label is shown";
  auto* text = label->GetComponentInChildren<engine::Label3D>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "+10");
  // The label turns to the camera with its x mirrored; its text must still read left to right.
  EXPECT_GT(text->transform().lossyScale().x, 0.0f);
  EXPECT_GT(label->transform().position().y, Ball()->transform().position().y);
  // The label must remove itself: by now the search by name has to come back empty.
  StepSeconds(3);
  EXPECT_EQ(engine::GameObject::Find("TackleScore(Clone)"), nullptr) << "and it goes again";
}
