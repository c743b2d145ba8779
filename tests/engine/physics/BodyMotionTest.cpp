/*
 * Checks how rigidbodies turn forces, torques, drag, gravity, teleports and changed settings into
 * motion. A typical test makes bodies with the fixture's helpers, queues or sets something, runs
 * Steps and compares the result with values worked out by hand for steps of 0.02 s. Forces and
 * MovePosition take effect in the next step, so some checks look both before and after it. The
 * determinism test builds its own engines and needs no fixture.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

// Free bodies (no gravity, no drag, nothing to hit) so one step shows exactly the queued change.
class BodyMotionTest : public PhysicsTest {
 protected:
  // The balls all start at the same point, so a test that wants several must move them apart
  // before it steps.
  Rigidbody* FreeBall(float mass) {
    GameObject* b = Ball(Vec3(0, 10, 0), 0.5f, mass);
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    return rb;
  }
};

// Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out the mass for 0.2, Impulse leaves out
// the time for 5, and VelocityChange leaves out both for 10.
struct ModeCase {
  const char* name;
  ForceMode mode;
  float expected;  // velocity change for 10 units on a 2 kg body over one 0.02 s step
};

class ForceModeTable : public BodyMotionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTable, LinearChangeAfterOneStep) {
  Rigidbody* rb = FreeBall(2.0f);
  rb->AddForce(Vec3(10, 0, 0), GetParam().mode);
  EXPECT_EQ(rb->velocity(), Vec3(0)) << "forces wait for the step";
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expected, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
  // Semi-implicit: the step moves by the new velocity.
  EXPECT_NEAR(rb->transform().position().x, GetParam().expected * 0.02f, 1e-5f);
}

TEST_P(ForceModeTable, AngularChangeAfterOneStep) {
  // Solid sphere: I = 2/5 m r^2 = 0.2 for 2 kg and r = 0.5, so torque modes divide by 0.2 where
  // the linear ones divide by 2. A 1 unit torque keeps the result under the 7 rad/s cap.
  Rigidbody* rb = FreeBall(2.0f);
  rb->AddTorque(Vec3(0, 1, 0), GetParam().mode);
  Steps(1);
  // The table is for 10 units and this torque is 1, hence the tenth. Modes that divide by inertia
  // use 0.2 in place of 2, ten times as much: Impulse gives 5 / 10 * 10 = 5 rad/s, while
  // VelocityChange stays at 1.
  float expected = GetParam().expected / 10.0f;
  if (GetParam().mode == ForceMode::Force || GetParam().mode == ForceMode::Impulse) expected *= 10.0f;
  EXPECT_NEAR(rb->angularVelocity().y, expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTable,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 0.1f},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ModeCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyMotionTest, ForcesAddUpAndAreUsedOnce) {
  Rigidbody* rb = FreeBall(2.0f);
  // 4 / 2 kg plus 1 makes 3 m/s; the three later steps show that the queue was emptied.
  rb->AddForce(Vec3(0, 0, 4), ForceMode::Impulse);
  rb->AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);
  Steps(3);
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);
}

struct DragCase {
  float drag;
  int steps;
};

class DragTable : public BodyMotionTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, LinearAndAngularFollowTheFormula) {
  Rigidbody* rb = FreeBall(1.0f);
  rb->SetDrag(GetParam().drag);
  rb->SetAngularDrag(GetParam().drag);
  rb->SetVelocity(Vec3(10, 0, 0));
  rb->SetAngularVelocity(Vec3(0, 5, 0));
  Steps(GetParam().steps);
  // A step scales velocity by 1 - drag * 0.02: drag 1.5 gives 0.97, about 0.467 after 25 steps.
  // Drag 80 would give -0.6 and reverse the motion, so the factor stops at 0.
  float k = std::pow(std::max(0.0f, 1.0f - GetParam().drag * 0.02f), static_cast<float>(GetParam().steps));
  EXPECT_NEAR(rb->velocity().x, 10.0f * k, 1e-3f);
  EXPECT_NEAR(rb->angularVelocity().y, 5.0f * k, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTable,
                         ::testing::Values(DragCase{0.0f, 10}, DragCase{1.5f, 1}, DragCase{1.5f, 25},
                                           DragCase{50.0f, 1}, DragCase{80.0f, 3}));

TEST_F(BodyMotionTest, GravityFallMatchesOneStepPerFixedDelta) {
  GameObject* b = Ball(Vec3(0, 10, 0));
  b->GetComponent<Rigidbody>()->SetAngularDrag(0);
  // One second in all: a fall of 9.81 * 0.0004 * 1275 = 5.003 m leaves y near 4.997.
  Steps(50);
  // Semi-implicit Euler over 50 steps: y = y0 - g dt^2 n(n+1)/2, about 0.5 g t^2 for t = 1 s.
  float expected = 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  EXPECT_NEAR(b->transform().position().y, expected, 2e-3f);
  EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyMotionTest, GravitySwitchAndSetting) {
  GameObject* off = Ball(Vec3(0, 10, 0), 0.5f, 1, "Off");
  off->GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* on = Ball(Vec3(5, 10, 0), 0.5f, 1, "On");
  // Gravity now points along -Z: 10 steps of 0.02 s at 2 m/s² give -0.4 m/s and leave y alone.
  Physics::SetGravity(Vec3(0, 0, -2));
  Steps(10);
  EXPECT_EQ(off->transform().position(), Vec3(0, 10, 0));
  EXPECT_NEAR(on->GetComponent<Rigidbody>()->velocity().z, -0.4f, 1e-4f);
  EXPECT_NEAR(on->transform().position().y, 10.0f, 1e-5f);
}

TEST_F(BodyMotionTest, ExplosionFallsOffWithDistanceAndLiftsWithTheModifier) {
  Rigidbody* near = FreeBall(1.0f);
  near->transform().SetPosition(Vec3(1, 0, 0));
  Rigidbody* far = FreeBall(1.0f);
  far->transform().SetPosition(Vec3(0, 0, 3));
  Rigidbody* out = FreeBall(1.0f);
  out->transform().SetPosition(Vec3(-5, 0, 0));
  Rigidbody* lifted = FreeBall(1.0f);
  lifted->transform().SetPosition(Vec3(20, 0, 0));
  Steps(1);  // bodies exist at their places
  // Falloff is linear up to the radius of 4: 10 * (1 - 1/4) = 7.5 at 1 m, 2.5 at 3 m and nothing
  // at 5 m. At 1 kg the impulse equals the velocity change.
  for (Rigidbody* rb : {near, far, out}) rb->AddExplosionForce(10, Vec3(0), 4, 0, ForceMode::Impulse);
  // At 2 m half the impulse is left, 5, which the raised direction splits into about 4.47 along x
  // and 2.24 up.
  lifted->AddExplosionForce(10, Vec3(18, 0, 0), 4, 1, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(near->velocity().x, 7.5f, 1e-3f);
  EXPECT_NEAR(far->velocity().z, 2.5f, 1e-3f);
  EXPECT_EQ(out->velocity(), Vec3(0));
  // Direction from a point 1 below the explosion: (2, 1, 0) normalised; falloff from the true distance 2.
  Vec3 v = lifted->velocity();
  EXPECT_NEAR(v.x, 5.0f * 2 / std::sqrt(5.0f), 1e-3f);
  EXPECT_NEAR(v.y, 5.0f * 1 / std::sqrt(5.0f), 1e-3f);
}

TEST_F(BodyMotionTest, ForceAtPositionSpinsAboutTheCentre) {
  Rigidbody* rb = FreeBall(2.0f);
  Steps(1);
  // Pushing 1 m off centre still gives the full 1 / 2 kg = 0.5 m/s, with the spin on top.
  rb->AddForceAtPosition(Vec3(0, 0, 1), rb->position() + Vec3(1, 0, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-4f);
  // r x F = (1,0,0) x (0,0,1) = (0,-1,0); over I = 0.2.
  EXPECT_NEAR(rb->angularVelocity().y, -5.0f, 1e-3f);
}

TEST_F(BodyMotionTest, SettingTheTransformTeleportsAndKeepsVelocity) {
  GameObject* b = Ball(Vec3(0, 10, 0));
  Steps(10);
  Vec3 v = b->GetComponent<Rigidbody>()->velocity();
  b->transform().SetPosition(Vec3(3, 50, 0));
  Steps(1);
  Vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  // An ordinary step follows the jump: the old -1.96 m/s becomes -2.16 with gravity, so y ends
  // near 49.957. Had the teleport cleared the velocity, it would be 49.996.
  EXPECT_NEAR(p.y, 50.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
  EXPECT_LT(b->GetComponent<Rigidbody>()->velocity().y, v.y);
}

TEST_F(BodyMotionTest, KinematicFollowsTransformAndMovePosition) {
  GameObject* k = Ball(Vec3(0, 5, 0), 0.5f, 1, "Kinematic");
  auto* rb = k->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(10);
  EXPECT_EQ(k->transform().position(), Vec3(0, 5, 0)) << "no gravity for kinematic bodies";
  rb->MovePosition(Vec3(1, 5, 0));
  EXPECT_EQ(k->transform().position(), Vec3(0, 5, 0)) << "the move happens in the step";
  Steps(1);
  EXPECT_EQ(k->transform().position(), Vec3(1, 5, 0));
  EXPECT_NEAR(rb->velocity().x, 50.0f, 0.1f) << "a swept move carries its velocity";
  k->transform().SetPosition(Vec3(-4, 5, 0));
  Steps(1);
  EXPECT_EQ(rb->position(), Vec3(-4, 5, 0));
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-4f) << "a Transform teleport pushes nothing";
}

TEST_F(BodyMotionTest, SwitchingKinematicOffLetsTheBodyFall) {
  GameObject* k = Ball(Vec3(0, 5, 0));
  auto* rb = k->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(5);
  rb->SetIsKinematic(false);
  Steps(5);
  EXPECT_LT(k->transform().position().y, 5.0f);
}

TEST_F(BodyMotionTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
  struct Case {
    CollisionDetectionMode mode;
    bool ignoreLayers;
    bool stopped;
  };
  // Set once for all cases, but the ball and wall are put on these layers just in the third, where
  // even continuous detection must let the ball through.
  Physics::IgnoreLayerCollision(8, 9);
  for (const Case& c : {Case{CollisionDetectionMode::Discrete, false, false},
                        Case{CollisionDetectionMode::Continuous, false, true},
                        Case{CollisionDetectionMode::Continuous, true, false}}) {
    GameObject* wall = Box(Vec3(5, 0, 0), Vec3(0.1f, 4, 4), "Wall");
    GameObject* b = Ball(Vec3(0), 0.2f);
    if (c.ignoreLayers) {
      wall->SetLayer(9);
      b->SetLayer(8);
    }
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(c.mode);
    // At 100 m/s the ball moves 2 m a step, from x = 4 to x = 6, and touches the thin wall at 5 in
    // neither place, so a check at the end of a step misses it.
    rb->SetVelocity(Vec3(100, 0, 0));
    Steps(5);
    EXPECT_EQ(b->transform().position().x < 5.0f, c.stopped) << static_cast<int>(c.mode);
    GameObject::Destroy(wall);
    GameObject::Destroy(b);
    Steps(1);
  }
}

TEST_F(BodyMotionTest, FrozenRotationAndPositionAxes) {
  Ground();
  GameObject* b = Ball(Vec3(0, 0.5f, 0));
  auto* rb = b->GetComponent<Rigidbody>();
  rb->SetFreezeRotation(true);
  // Or-ing with the present constraints keeps the rotation lock set just before.
  rb->SetConstraints(rb->constraints() | RigidbodyConstraints::FreezePositionZ);
  rb->SetVelocity(Vec3(3, 0, 3));
  Steps(20);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f) << "slides instead of rolling";
  EXPECT_NEAR(b->transform().position().z, 0.0f, 1e-5f);
  EXPECT_GT(b->transform().position().x, 0.3f);
}

TEST_F(BodyMotionTest, RestingBodySleepsAndForcesWakeIt) {
  Ground();
  GameObject* b = Ball(Vec3(0, 0.5f, 0));
  auto* rb = b->GetComponent<Rigidbody>();
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  // The call itself must wake the body, before a step runs. Five steps at 5 m/s less gravity then
  // lift it to about 0.94.
  rb->AddForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
  EXPECT_FALSE(rb->IsSleeping());
  Steps(5);
  EXPECT_GT(b->transform().position().y, 0.8f);
}

TEST_F(BodyMotionTest, ChildColliderShapesTheParentBody) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 3, 0));
  GameObject* foot = GameObject::Create("Foot", &body->transform());
  foot->transform().SetLocalPosition(Vec3(0, -1, 0));
  foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
  // Added after the child's collider, so the body has to pick up a shape that already exists below
  // it. Without the rotation lock it could tip over on its round foot.
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetFreezeRotation(true);
  Steps(100);
  // Resting on the foot: the body's origin is a metre above the foot's centre.
  EXPECT_NEAR(body->transform().position().y, 1.25f, 0.02f);
  EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
}

TEST_F(BodyMotionTest, ChangingTheRadiusRebuildsTheShape) {
  Ground();
  GameObject* b = Ball(Vec3(0, 0.5f, 0));
  Steps(20);
  // The resting ball now reaches 0.5 m into the ground, so contact must push its centre up from
  // 0.5 to 1.
  b->GetComponent<SphereCollider>()->SetRadius(1.0f);
  Steps(60);
  EXPECT_NEAR(b->transform().position().y, 1.0f, 0.02f);
}

TEST_F(BodyMotionTest, RemovingTheBodyLeavesAStaticCollider) {
  GameObject* b = Ball(Vec3(0, 5, 0));
  Steps(5);
  EXPECT_EQ(world.bodyCount(), 1);
  // Destroys the component and not the object, so the collider stays behind. The height is read
  // after the step that carries out the removal and must not change from then on.
  GameObject::Destroy(b->GetComponent<Rigidbody>());
  Steps(1);
  float y = b->transform().position().y;
  Steps(10);
  EXPECT_EQ(b->transform().position().y, y);
  EXPECT_EQ(world.bodyCount(), 0);
  EXPECT_EQ(world.colliderCount(), 1);
  EXPECT_EQ(b->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
}

TEST(BodyDeterminism, SameInputsGiveTheSameRun) {
  // Builds a fresh engine per call, gone before the next begins, so the two runs share no scene.
  auto run = [](std::vector<Vec3>& out) {
    ManualClock c;
    Engine e(&c);
    GameObject* g = GameObject::Create("G");
    g->transform().SetPosition(Vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    for (int i = 0; i < 5; ++i) {
      GameObject* b = GameObject::Create("B");
      // Spheres 1 m across are spaced 1.1 m in height, so no overlap has to be resolved at the
      // start.
      b->transform().SetPosition(Vec3(i * 0.3f, 1 + i * 1.1f, i * 0.1f));
      b->AddComponent<SphereCollider>()->SetRadius(0.5f);
      b->AddComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, -i));
    }
    e.StepFrames(120, 0.02);
    for (auto* rb : e.FindObjectsOfType<Rigidbody>()) out.push_back(rb->position());
  };
  std::vector<Vec3> a, b;
  run(a);
  run(b);
  // Two empty lists would also compare equal, so the count is checked first; the positions must
  // then match exactly.
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace engine::test
