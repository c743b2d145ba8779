/*
 * Builds small scenes, steps the engine and checks which contact callbacks arrive, in what order
 * and with what data. ContactLog components append one text line per callback to the shared log,
 * so its order is the order of delivery; Changes() then drops the repeating stays so that a whole
 * run can be compared with a short expected list. Clearing the log between phases separates what
 * an action causes from what came before it. Between them the scenes cover triggers, compound
 * bodies, kinematic bodies, layers, and objects that vanish while touching.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  std::vector<std::string> log;
  // Filled only by a ContactLog that was given its address. When every logger in a scene gets both
  // vectors, contacts[i] belongs to log[i].
  std::vector<Contact> contacts;
  // Everything but the stays, which repeat every step.
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    // The test looks for "Stay" anywhere in the line, so an object with "Stay" in its name would
    // lose its other events too.
    for (auto& l : log)
      if (l.find("Stay") == std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(ContactTest, BallRollingThroughAStaticTriggerEntersOnceThenExits) {
  Ground();
  GameObject* zone = Box(Vec3(5, 1, 0), Vec3(2, 2, 2), "Zone", true);
  zone->AddComponent<ContactLog>(&log);
  GameObject* ball = Ball(Vec3(0, 0.5f, 0));
  ball->AddComponent<ContactLog>(&log);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetAngularDrag(0);
  rb->SetVelocity(Vec3(6, 0, 0));
  float enteredAt = -1, leftAt = -1;
  // At 6 units per second, x = 6.5 is 1.08 s or 54 steps away; 150 steps leave room for the ball
  // to slow on the ground.
  for (int i = 0; i < 150 && leftAt < 0; ++i) {
    // Only lines added by this step are scanned, so the position read below belongs to the step
    // that reported the event.
    std::size_t before = log.size();
    Steps(1);
    for (std::size_t k = before; k < log.size(); ++k) {
      if (log[k] == "Zone.TriggerEnter:Ball") enteredAt = ball->transform().position().x;
      if (log[k] == "Zone.TriggerExit:Ball") leftAt = ball->transform().position().x;
    }
  }
  // The ball starts with its surface on the ground (centre 0.5, radius 0.5), so the ground contact
  // comes before anything from the zone. For each trigger event the zone hears first, then the
  // ball.
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Ball.CollisionEnter:Ground", "Zone.TriggerEnter:Ball",
                                                 "Ball.TriggerEnter:Zone", "Zone.TriggerExit:Ball",
                                                 "Ball.TriggerExit:Zone"}));
  EXPECT_GT(Count(log, "Zone.TriggerStay:Ball"), 5);
  // Entered when the ball's surface reached the box (x = 3.5 for its centre), one step late at most.
  EXPECT_NEAR(enteredAt, 3.5f, 0.15f);
  // The zone ends at x = 6, so the ball's trailing surface leaves it with the centre at 6.5. One
  // step at 6 units per second is 0.12, which fits in the tolerance.
  EXPECT_NEAR(leftAt, 6.5f, 0.15f);
  // The ground saw no contact events: a static collider reports only through the body's pairs,
  // and it has no ContactLog.
}

TEST_F(ContactTest, LandingOnTheGroundReportsOneEnterOnBothSides) {
  GameObject* ground = Ground();
  ground->AddComponent<ContactLog>(&log, &contacts);
  GameObject* ball = Ball(Vec3(0, 2, 0));
  ball->AddComponent<ContactLog>(&log, &contacts);
  // Falling 1.5 m takes about 0.55 s or 28 steps, which leaves some 120 of the 150 steps on the
  // ground. That is why more than 100 stays are expected: they must go on while the ball rests.
  Steps(150);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Ground.CollisionEnter:Ball", "Ball.CollisionEnter:Ground"}));
  EXPECT_GT(Count(log, "Ball.CollisionStay:Ground"), 100);
  ASSERT_GE(contacts.size(), 2u);
  // The first two callbacks are the two enters, in the order just checked: the ground's, then the
  // ball's.
  const Contact& onGround = contacts[0];
  const Contact& onBall = contacts[1];
  EXPECT_EQ(onBall.other.get(), ground);
  EXPECT_EQ(onBall.tag, "Untagged");
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f) << "normal points at the receiver";
  EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  // Falling 1.5 m: about 5.4 m/s into the ground.
  EXPECT_NEAR(glm::length(onBall.relativeVelocity), 5.42f, 0.25f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, ChildColliderReportsToItselfAndItsBodyObject) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 2, 0));
  body->AddComponent<Rigidbody>();
  body->AddComponent<ContactLog>(&log);
  // Part has a collider but no Rigidbody, so it moves as a piece of Body. The collider's own
  // object is told first, then the object that holds the body, and both name the ground as the
  // other side.
  GameObject* part = GameObject::Create("Part", &body->transform());
  part->AddComponent<SphereCollider>();
  part->AddComponent<ContactLog>(&log);
  Steps(60);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Part.CollisionEnter:Ground", "Body.CollisionEnter:Ground"}));
}

TEST_F(ContactTest, EachPartOfABodyReportsItsOwnContacts) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition(Vec3(0, 3, 0));
  auto* rb = body->AddComponent<Rigidbody>();
  // Without this the compound could tip over on landing, and the heights used by the rays below
  // would no longer hold.
  rb->SetFreezeRotation(true);
  GameObject* head = GameObject::Create("Head", &body->transform());
  head->transform().SetLocalPosition(Vec3(0, 1, 0));
  head->AddComponent<SphereCollider>()->SetRadius(0.3f);
  head->AddComponent<ContactLog>(&log);
  GameObject* feet = GameObject::Create("Feet", &body->transform());
  feet->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f, 0.2f, 0.6f));
  feet->AddComponent<ContactLog>(&log);
  // The feet fall 2.9 m in about 0.77 s or 39 steps, so after 80 steps the body has settled.
  Steps(80);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Feet.CollisionEnter:Ground"}));
  // The feet are 0.2 high and centred on the body, so it rests at 0.1. That puts the head's centre
  // at 1.1, while the feet span 0 to 0.2.
  EXPECT_NEAR(body->transform().position().y, 0.1f, 0.02f);
  // Rays name the part they hit.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 1.1f, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Head");
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0.1f, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Feet");
  // The query sphere spans 1.0 to 1.2 in height, inside the head and clear of the feet and ground,
  // so exactly one collider is found.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 1.1f, 0), 0.1f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 1.1f, 0), 0.1f)[0]->gameObject().name(), "Head");
}

TEST_F(ContactTest, PairsNeedABodyAndCollisionsADynamicOne) {
  // Static trigger over a static box: never reported. Kinematic body in a static trigger: reported.
  // Kinematic body against a static box: no collision events.
  GameObject* zone = Box(Vec3(0, 0, 0), Vec3(4, 4, 4), "Zone", true);
  zone->AddComponent<ContactLog>(&log);
  // The crate has no log of its own; a pair reported with it would show up as an extra line from
  // Zone or Kinematic.
  Box(Vec3(0, 0, 0), Vec3(1, 1, 1), "Crate");
  GameObject* k = Ball(Vec3(1, 0, 0), 0.5f, 1, "Kinematic");
  k->GetComponent<Rigidbody>()->SetIsKinematic(true);
  k->AddComponent<ContactLog>(&log);
  Steps(3);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Zone.TriggerEnter:Kinematic", "Kinematic.TriggerEnter:Zone"}));
}

TEST_F(ContactTest, DisablingAColliderInsideDropsThePairWithoutExit) {
  GameObject* zone = Box(Vec3(0, 0, 0), Vec3(4, 4, 4), "Zone", true);
  zone->AddComponent<ContactLog>(&log);
  GameObject* ball = Ball(Vec3(0, 0, 0));
  // Keeps the ball in the middle of the zone, so that only the switches below can end the overlap.
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(Count(log, "Zone.TriggerEnter:Ball"), 1);
  log.clear();
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(log.empty());
  // The dropped pair is not remembered: enabling the collider again counts as a fresh entry. The
  // whole log is compared, so that step may bring the enter but no stay.
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.TriggerEnter:Ball"}));
  log.clear();
  // Switching off the whole object drops the pair as silently as disabling its collider did.
  ball->SetActive(false);
  Steps(3);
  EXPECT_TRUE(log.empty());
}

// Handlers that destroy or deactivate things while contacts are being delivered.
class Wrecker : public Component {
 public:
  enum class Act { DestroySelf, DeactivateOther, DestroyOtherNow };
  explicit Wrecker(Act a) : act_(a) {}
  void OnCollisionEnter(const Contact& c) override {
    if (act_ == Act::DestroySelf) GameObject::Destroy(&gameObject());
    // The check keeps an empty other from being dereferenced.
    if (act_ == Act::DeactivateOther && c.other) c.other->SetActive(false);
  }

 private:
  Act act_;
};

TEST_F(ContactTest, DestroyedMidContactNeitherCrashesNorReportsStalePairs) {
  GameObject* ground = Ground();
  ground->AddComponent<ContactLog>(&log);
  GameObject* ball = Ball(Vec3(0, 0.5f, 0));
  Steps(10);
  ASSERT_EQ(Count(log, "Ground.CollisionEnter:Ball"), 1);
  GameObject::Destroy(ball);
  // This step carries out the removal, and clearing the log afterwards discards whatever it
  // reported. The ten steps that follow must then add nothing.
  Steps(1);
  log.clear();
  Steps(10);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.contactPairCount(), 0);
  // The ball held the only Rigidbody, and the static ground does not count as a body.
  EXPECT_EQ(world.bodyCount(), 0);
}

TEST_F(ContactTest, HandlersMayDestroyOrDeactivateDuringDelivery) {
  GameObject* ground = Ground();
  ground->AddComponent<ContactLog>(&log);
  GameObject* a = Ball(Vec3(-3, 0.6f, 0), 0.5f, 1, "SelfDestroyer");
  a->AddComponent<Wrecker>(Wrecker::Act::DestroySelf);
  // The Wrecker on this object asks for its destruction during the same contact, yet the log must
  // still hold the landing once.
  a->AddComponent<ContactLog>(&log);
  GameObject* b = Ball(Vec3(3, 0.6f, 0), 0.5f, 1, "Deactivator");
  b->AddComponent<Wrecker>(Wrecker::Act::DeactivateOther);
  // A Ref compares equal to null once its object is gone, which the raw pointer could not show.
  Ref<GameObject> selfDestroyer = a;
  Steps(30);
  // The second ball's handler switched the ground off; both balls then fall with nothing to report.
  EXPECT_FALSE(ground->activeSelf());
  EXPECT_EQ(selfDestroyer, nullptr);
  EXPECT_EQ(Count(log, "SelfDestroyer.CollisionEnter:Ground"), 1);
  log.clear();
  Steps(10);
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactTest, IgnoredLayersFallThroughAndASwitchTakesEffectNextStep) {
  LayerMask::SetLayerName(8, "Ball");
  LayerMask::SetLayerName(9, "Floor");
  GameObject* ground = Ground();
  ground->SetLayer(9);
  GameObject* faller = Ball(Vec3(-2, 2, 0), 0.5f, 1, "Faller");
  faller->SetLayer(8);
  GameObject* rester = Ball(Vec3(2, 0.5f, 0), 0.5f, 1, "Rester");
  rester->AddComponent<ContactLog>(&log);
  Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Ball"), LayerMask::NameToLayer("Floor"));
  // Asked with the layers the other way round, because ignoring a pair works in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  // 1.2 s of free fall is about 7 m, taking the faller from 2 to about -5, well past the ground.
  Steps(60);
  EXPECT_LT(faller->transform().position().y, -2.0f);
  EXPECT_NEAR(rester->transform().position().y, 0.5f, 0.02f);
  // Until now the rester stood on the floor because its own layer was not ignored. Moving it to
  // layer 8 ends a live contact, which is reported as an exit.
  rester->SetLayer(8);
  Steps(30);
  EXPECT_LT(rester->transform().position().y, -0.5f);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Rester.CollisionEnter:Ground", "Rester.CollisionExit:Ground"}));
  // The names sit behind static functions, so they would otherwise carry over into later tests.
  LayerMask::ResetLayerNames();
}

TEST_F(ContactTest, MatrixChangeWhileTouchingEndsThePair) {
  Ground();
  GameObject* ball = Ball(Vec3(0, 0.5f, 0));
  ball->AddComponent<ContactLog>(&log);
  Steps(10);
  // Neither object was given a layer, so both are on layer 0 and this one entry separates them.
  // Unlike disabling a collider, it does produce an exit.
  Physics::IgnoreLayerCollision(0, 0);
  Steps(20);
  EXPECT_LT(ball->transform().position().y, 0.0f);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Ball.CollisionEnter:Ground", "Ball.CollisionExit:Ground"}));
}

TEST_F(ContactTest, TriggerOnABodyFollowsItAndIgnoresItsOwnBody) {
  GameObject* player = Ball(Vec3(0, 3, 0), 0.5f, 1, "Player");
  player->GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* reach = GameObject::Create("Reach", &player->transform());
  auto* t = reach->AddComponent<SphereCollider>();
  t->SetRadius(1.5f);
  // The trigger encloses the player's own sphere, yet the log must name only the coin.
  t->SetIsTrigger(true);
  reach->AddComponent<ContactLog>(&log);
  Box(Vec3(6, 3, 0), Vec3(0.2f, 0.2f, 0.2f), "Coin");
  player->GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 0));
  float enteredAt = -1;
  // The player moves 0.08 per step and needs 55 steps to reach x = 4.4, so 60 leaves five to
  // spare.
  for (int i = 0; i < 60 && enteredAt < 0; ++i) {
    Steps(1);
    if (Count(log, "Reach.TriggerEnter:Coin")) enteredAt = player->transform().position().x;
  }
  // The trigger reaches the static coin 1.6 m ahead of the player (x = 4.4). Contacts are found at the
  // poses the step starts from and reported after it, so the player is up to two steps (0.08 m each) on.
  EXPECT_GT(enteredAt, 4.4f);
  EXPECT_LE(enteredAt, 4.4f + 2 * 0.08f + 1e-3f);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"Reach.TriggerEnter:Coin"}));
}

}  // namespace
}  // namespace engine::test
