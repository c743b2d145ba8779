/*
 * Checks three components that take their pose from another object: one closes in on a ball's
 * position, one copies a limb's world rotation and one turns towards the main camera. The tests
 * build small hierarchies, step the engine by chosen frame times and read the resulting
 * transforms. They also cover a target that is destroyed, a camera that is absent and a switch
 * that is off, where the object has to keep its own pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "game/props/CopyMotion.h"
#include "game/props/LookAtScript.h"
#include "game/props/ObjectsWorldTransformHandler.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {
// Puts its object somewhere in Update, as the ball's own motion would.
class PlaceInUpdate : public engine::Component {
 public:
  Vec3 to{0};
  void Update() override { transform().SetPosition(to); }
};

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
// before comparing.
bool SameRotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.99999f; }

class Followers : public testing_support::StoreFixture {};
}  // namespace

TEST_F(Followers, BallFollowerApproachesByThirtyTimesTheFrameTimeAndSnapsOnLongFrames) {
  struct Case {
    double dt;
    float fraction;  // of the remaining gap covered per frame
  };
  // The fraction is 30 times dt, capped at 1: 1/120 gives 0.25 and 1/60 gives 0.5, while 0.1 would
  // give 3 and overshoot the ball without the cap.
  for (const Case& c : {Case{1.0 / 120, 0.25f}, Case{1.0 / 60, 0.5f}, Case{1.0 / 30, 1.0f}, Case{0.1, 1.0f}}) {
    SCOPED_TRACE("dt " + std::to_string(c.dt));
    // Created before the ball moves in Update: the follower must still see this frame's position.
    GameObject* follower = GameObject::Create("Follower");
    auto* h = follower->AddComponent<game::ObjectsWorldTransformHandler>();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<PlaceInUpdate>()->to = Vec3(10, 0, -4);
    h->_ball = ball;

    engine.StepFrames(2, c.dt);
    // What remains of the gap shrinks by the same factor in both frames. At 1/60 that is 0.5 * 0.5
    // = 0.25 left and 0.75 covered, so x is 7.5 and z is -3.
    const float covered = 1.0f - (1.0f - c.fraction) * (1.0f - c.fraction);
    const Vec3 p = follower->transform().position();
    EXPECT_NEAR(p.x, 10.0f * covered, 1e-4);
    EXPECT_NEAR(p.z, -4.0f * covered, 1e-4);

    GameObject::Destroy(follower);
    GameObject::Destroy(ball);
    engine.Step(c.dt);
  }
}

TEST_F(Followers, BallFollowerWithoutABallStaysPut) {
  GameObject* follower = GameObject::Create("Follower");
  auto* h = follower->AddComponent<game::ObjectsWorldTransformHandler>();
  GameObject* ball = GameObject::Create("Ball");
  h->_ball = ball;
  // The follower keeps its _ball after the ball is destroyed. The position is set only after a
  // step has passed, so any later pull towards the old ball would show.
  GameObject::Destroy(ball);
  engine.Step(1.0 / 60);
  follower->transform().SetPosition(Vec3(1, 2, 3));
  engine.StepFrames(3, 1.0 / 60);
  EXPECT_EQ(follower->transform().position(), Vec3(1, 2, 3));
}

// The two parents are turned about different axes, so copying the local rotation instead of the
// world one would fail here.
TEST_F(Followers, LimbCopiesTheTargetsWorldRotationUnderAnyParents) {
  GameObject* rigA = GameObject::Create("RigA");
  rigA->transform().SetEulerAngles(Vec3(0, 30, 0));
  GameObject* limb = GameObject::Create("Limb", &rigA->transform());
  limb->transform().SetLocalEulerAngles(Vec3(20, 0, 0));

  GameObject* rigB = GameObject::Create("RigB");
  rigB->transform().SetEulerAngles(Vec3(0, 0, -50));
  GameObject* copy = GameObject::Create("Copy", &rigB->transform());
  copy->AddComponent<game::CopyMotion>()->targetLimb = limb;

  engine.Step(1.0 / 60);
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), limb->transform().rotation()));

  // A second pose shows that the copy goes on following and was not taken once at the start.
  limb->transform().SetLocalEulerAngles(Vec3(-40, 10, 5));
  engine.Step(1.0 / 60);
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), limb->transform().rotation()));
}

TEST_F(Followers, EmojiFacesTheMainCameraOnlyWhenAsked) {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition(Vec3(0, 5, -10));
  camObject->AddComponent<engine::Camera>();

  for (bool useLookAt : {true, false}) {
    SCOPED_TRACE(useLookAt ? "useLookAt" : "without useLookAt");
    GameObject* emoji = GameObject::Create("Emoji");
    emoji->transform().SetPosition(Vec3(2, 1, 3));
    emoji->AddComponent<game::LookAtScript>()->useLookAt = useLookAt;
    engine.Step(1.0 / 60);
    // The camera's position minus the emoji's, the same numbers as set above; forward must point
    // along it.
    const Vec3 toCamera = glm::normalize(Vec3(0, 5, -10) - Vec3(2, 1, 3));
    if (useLookAt)
      EXPECT_GT(glm::dot(emoji->transform().forward(), toCamera), 0.9999f);
    else
      EXPECT_TRUE(SameRotation(emoji->transform().rotation(), Quat(1, 0, 0, 0)));
    GameObject::Destroy(emoji);
    engine.Step(1.0 / 60);
  }

  // Without a main camera it simply keeps its rotation.
  GameObject::Destroy(camObject);
  GameObject* emoji = GameObject::Create("Emoji");
  emoji->AddComponent<game::LookAtScript>()->useLookAt = true;
  engine.StepFrames(2, 1.0 / 60);
  EXPECT_TRUE(SameRotation(emoji->transform().rotation(), Quat(1, 0, 0, 0)));
}
