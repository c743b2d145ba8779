#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

namespace engine::test {
namespace {

class CharacterJointTest : public PhysicsTest {
 protected:
  // A 1 kg box whose top centre (anchor (0, 0.5, 0)) is jointed to the world or to `to`.
  CharacterJoint* Hang(GameObject* box, Rigidbody* to = nullptr) {
    auto* j = box->AddComponent<CharacterJoint>();
    j->SetAnchor(Vec3(0, 0.5f, 0));
    j->SetConnectedBody(to);
    return j;
  }
  GameObject* Bone(const Vec3& pos, const std::string& name) {
    GameObject* b = Box(pos, Vec3(0.3f, 1, 0.3f), name);
    b->AddComponent<Rigidbody>()->SetAngularDrag(0);
    return b;
  }
};

TEST_F(CharacterJointTest, AnchorHoldsWhileTheBodySwings) {
  GameObject* bob = Bone(Vec3(0, 5, 0), "Bob");
  Hang(bob)->SetSwingLimits(90, 90);
  bob->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 2));
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    Vec3 anchor = bob->transform().TransformPoint(Vec3(0, 0.5f, 0));
    ASSERT_NEAR(glm::length(anchor - Vec3(0, 5.5f, 0)), 0.0f, 0.03f) << "step " << i;
  }
  EXPECT_LT(bob->transform().position().y, 5.0f + 1e-3f);
}

struct TwistCase {
  float spin;      // rad/s about the twist axis
  float expected;  // where the limit stops it (degrees)
};

class TwistTable : public CharacterJointTest, public ::testing::WithParamInterface<TwistCase> {};

TEST_P(TwistTable, TwistStopsAtItsLimit) {
  GameObject* bone = Bone(Vec3(0, 5, 0), "Bone");
  auto* rb = bone->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* j = Hang(bone);
  j->SetAxis(Vec3(0, 1, 0));  // twist about the bone's length
  j->SetSwingAxis(Vec3(1, 0, 0));
  j->SetTwistLimits(-20, 70);
  Steps(1);
  rb->SetAngularVelocity(Vec3(0, GetParam().spin, 0));
  // The limit turns the bone back; the furthest it got is where the limit is.
  float furthest = 0;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    Quat q = bone->transform().rotation();
    float twist = glm::degrees(2.0f * std::atan2(q.y, q.w));
    if (std::fabs(twist) > std::fabs(furthest)) furthest = twist;
  }
  EXPECT_NEAR(furthest, GetParam().expected, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Limits, TwistTable, ::testing::Values(TwistCase{3, 70}, TwistCase{-3, -20}));

TEST_F(CharacterJointTest, SwingLimitsPerAxis) {
  struct Case {
    Vec3 spin;
    float expected;  // degrees turned
  };
  // Swing axis y limited to 30, the other swing (about z) to 60.
  for (const Case& c : {Case{Vec3(0, 3, 0), 30}, Case{Vec3(0, 0, 3), 60}}) {
    GameObject* bone = Bone(Vec3(0, 5, 0), "Bone");
    auto* rb = bone->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* j = Hang(bone);
    j->SetSwingLimits(30, 60);
    Steps(1);
    rb->SetAngularVelocity(c.spin);
    // Swinging about z, the pinned top slows the turn to about 0.8 rad/s; give it time to reach the limit.
    float furthest = 0;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      furthest = std::max(furthest, glm::degrees(glm::angle(bone->transform().rotation())));
    }
    EXPECT_NEAR(furthest, c.expected, 6.0f) << c.spin.y << "," << c.spin.z;
    GameObject::Destroy(bone);
    Steps(1);
  }
}

TEST_F(CharacterJointTest, JoinedBonesDoNotCollideUnlessAsked) {
  std::vector<std::string> log;
  for (bool collide : {false, true}) {
    log.clear();
    GameObject* upper = Bone(Vec3(0, 5, 0), "Upper");
    upper->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* lower = Bone(Vec3(0, 4.1f, 0), "Lower");  // overlaps the upper bone by 0.1
    lower->AddComponent<ContactLog>(&log);
    auto* j = Hang(lower, upper->GetComponent<Rigidbody>());
    j->SetEnableCollision(collide);
    Steps(10);
    EXPECT_EQ(Count(log, "Lower.CollisionEnter:Upper"), collide ? 1 : 0) << collide;
    GameObject::Destroy(upper);
    GameObject::Destroy(lower);
    Steps(1);
  }
}

TEST_F(CharacterJointTest, FollowsAnAnimatedParentAndSurvivesTheSwitchToDynamic) {
  GameObject* upper = Bone(Vec3(0, 5, 0), "Upper");
  auto* upperBody = upper->GetComponent<Rigidbody>();
  upperBody->SetIsKinematic(true);
  GameObject* lower = Bone(Vec3(0, 4, 0), "Lower");
  Hang(lower, upperBody);
  Steps(5);
  for (int i = 1; i <= 50; ++i) {
    upperBody->MovePosition(Vec3(i * 0.02f, 5, 0));
    Steps(1);
  }
  Vec3 joint = upper->transform().TransformPoint(Vec3(0, -0.5f, 0));
  EXPECT_NEAR(glm::length(lower->transform().TransformPoint(Vec3(0, 0.5f, 0)) - joint), 0.0f, 0.05f);
  // The ragdoll collapses: both bones dynamic, still joined where they were.
  upperBody->SetIsKinematic(false);
  Steps(30);
  joint = upper->transform().TransformPoint(Vec3(0, -0.5f, 0));
  EXPECT_NEAR(glm::length(lower->transform().TransformPoint(Vec3(0, 0.5f, 0)) - joint), 0.0f, 0.05f);
  EXPECT_LT(upper->transform().position().y, 5.0f);
}

TEST_F(CharacterJointTest, LosingABodyLetsGoQuietly) {
  Log::Capture cap;
  GameObject* upper = Bone(Vec3(0, 5, 0), "Upper");
  upper->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* lower = Bone(Vec3(0, 4, 0), "Lower");
  Hang(lower, upper->GetComponent<Rigidbody>());
  Steps(5);
  EXPECT_NEAR(lower->transform().position().y, 4.0f, 0.02f);
  GameObject::Destroy(upper);
  Steps(25);
  EXPECT_LT(lower->transform().position().y, 3.5f) << "falls free";
  // A joint on an object without a body says so once and does nothing.
  GameObject* loose = Box(Vec3(10, 5, 0), Vec3(1, 1, 1), "Loose");
  loose->AddComponent<CharacterJoint>();
  Steps(5);
  EXPECT_EQ(cap.Count("CharacterJoint on 'Loose' needs a Rigidbody on its object"), 1u);
}

}  // namespace
}  // namespace engine::test
