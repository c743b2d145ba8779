/*
 * Steps a physics world in which a fan's trigger box overlaps tagged and untagged spheres, and
 * checks which of them get pushed, in what direction and how fast. Fans and spheres are created at
 * the origin, so the spheres begin inside the box and stepping the engine produces the trigger
 * stays. StayCounter sits on the fan's own object and tallies those stays, which gives the tests a
 * number to measure the push against.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/props/FanEffect.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

namespace {
constexpr float kDt = 0.02f;

// Counts the stays the fan's object hears, so a body the fan leaves alone is known to have been inside.
class StayCounter : public engine::Component {
 public:
  int stays = 0;
  std::map<std::string, int> staysOf;
  void OnTriggerStay(const engine::Contact& c) override {
    ++stays;
    // Keyed by object name, which MakeObject forms as the tag plus "Object". A contact without
    // another object still counts in stays.
    if (c.other) ++staysOf[c.other->name()];
  }
};

class Fans : public testing_support::StoreFixture {
 protected:
  Fans() { engine::PhysicsWorld::Install(engine); }

  StayCounter* MakeFan(float yawDegrees) {
    GameObject* go = GameObject::Create("Fan");
    go->transform().SetEulerAngles(Vec3(0, yawDegrees, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(10));
    box->SetIsTrigger(true);
    // Kinematic, so a body-less collider inside still pairs with the trigger.
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<game::FanEffect>();
    return go->AddComponent<StayCounter>();
  }

  GameObject* MakeObject(const std::string& tag, bool withBody, float mass = 1.0f) {
    GameObject* go = GameObject::Create(tag + "Object");
    go->SetTag(tag);
    go->AddComponent<engine::SphereCollider>();
    if (withBody) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetMass(mass);
    }
    return go;
  }
};
}  // namespace

TEST_F(Fans, BlowTheBallAlongTheFansLeftWhateverItWeighs) {
  struct Case {
    float yaw;
    float mass;
    Vec3 left;
  };
  // A yaw of 90 turns the local left (-1, 0, 0) into (0, 0, 1). The masses run from 0.2 to 10
  // against one expected speed, so a push that depended on mass would miss the bounds below.
  for (const Case& c : {Case{0, 1, Vec3(-1, 0, 0)}, Case{90, 10, Vec3(0, 0, 1)}, Case{180, 0.2f, Vec3(1, 0, 0)}}) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw));
    StayCounter* fan = MakeFan(c.yaw);
    GameObject* ball = MakeObject("Player", true, c.mass);
    engine.StepSeconds(0.5, kDt);

    const Vec3 v = ball->GetComponent<Rigidbody>()->velocity();
    ASSERT_GT(glm::length(v), 0.0f);
    EXPECT_GT(glm::dot(glm::normalize(v), c.left), 0.9999f);
    // 5 m/s^2 for each step the ball was reported inside (the push lands at the next step).
    const float perStep = 5.0f * kDt;
    // With 25 stays at 0.1 m/s each, the speed must lie between 2.4 and 2.5 m/s.
    EXPECT_GE(glm::length(v), perStep * static_cast<float>(fan->stays - 1) - 1e-4f);
    EXPECT_LE(glm::length(v), perStep * static_cast<float>(fan->stays) + 1e-4f);

    // The next pair is created at the origin too, so this one has to go first: a leftover fan
    // would push the next ball as well.
    GameObject::Destroy(&fan->gameObject());
    GameObject::Destroy(ball);
    engine.Step(kDt);
  }
}

TEST_F(Fans, LeaveUntaggedBodiesAndBodylessPlayersAlone) {
  StayCounter* fan = MakeFan(0);
  GameObject* untagged = MakeObject("Untagged", true);
  GameObject* bodyless = MakeObject("Player", false);
  // Two units aside, still within the box's half size of 5.
  bodyless->transform().SetPosition(Vec3(2, 0, 0));
  engine.StepSeconds(0.5, kDt);

  // Both were inside the whole time.
  EXPECT_GT(fan->staysOf["UntaggedObject"], 20);
  EXPECT_GT(fan->staysOf["PlayerObject"], 20);
  EXPECT_EQ(untagged->GetComponent<Rigidbody>()->velocity(), Vec3(0));
  EXPECT_EQ(untagged->transform().position(), Vec3(0));
  EXPECT_EQ(bodyless->transform().position(), Vec3(2, 0, 0));
}
