/*
 * Checks rays, sphere casts, overlap queries and collider bounds against distances worked out by
 * hand. Scenes are mostly boxes along one axis, so the order of the hits shows which colliders
 * were seen and which were filtered out. Results are turned into object names by Names for
 * comparison. Queries work on freshly built scenes without a step; stepping is only used to clear
 * destroyed objects away.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
    return out;
  }
};

TEST_F(QueryTest, RayFromInsideAColliderHitsWhatIsBehindIt) {
  GameObject* inside = Ball(Vec3(0), 1.0f, 1, "Holder");
  inside->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Box(Vec3(5, 0, 0), Vec3(1, 1, 1), "Wall");
  Box(Vec3(9, 0, 0), Vec3(1, 1, 1), "Far");
  RaycastHit hit;
  // The direction has length 2, but distance is still measured in world units: the wall's face at
  // 4.5 minus the start at 0.2 gives 4.3.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.2f, 0, 0), Vec3(2, 0, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.3f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  // The wall was built without a Rigidbody, so the hit has none to name.
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Hits come back nearest first, and the holder around the origin is left out here as well.
  EXPECT_EQ(Names(Physics::RaycastAll(Vec3(0.2f, 0, 0), Vec3(1, 0, 0))), (std::vector<std::string>{"Wall", "Far"}));
  // From outside the holder, it is hit first and reports its body.
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Holder");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), &inside->transform());
  // The holder's surface is 4.0 away, just beyond the maximum of 3.9.
  EXPECT_FALSE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.9f));
}

TEST_F(QueryTest, RayFromInsideEachShapeKindSkipsIt) {
  struct Case {
    const char* name;
    void (*add)(GameObject*);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  for (const Case& c : {Case{"box", [](GameObject* g) { g->AddComponent<BoxCollider>()->SetSize(Vec3(2, 3, 2)); }},
                        Case{"capsule", [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetHeight(3); }},
                        Case{"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(1); }}}) {
    GameObject* holder = GameObject::Create("Holder");
    c.add(holder);
    GameObject* wall = Box(Vec3(0, 0, 4), Vec3(1, 1, 1), "Wall");
    // Both origins must lie inside every shape. The second is about 0.54 from the centre, and 0.36
    // from the capsule's upright axis.
    for (Vec3 origin : {Vec3(0), Vec3(0.3f, 0.4f, 0.2f)}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(origin, Vec3(0, 0, 1), hit)) << c.name;
      EXPECT_EQ(hit.gameObject->name(), "Wall") << c.name;
      EXPECT_EQ(Physics::RaycastAll(origin, Vec3(0, 0, 1)).size(), 1u) << c.name;
    }
    GameObject::Destroy(holder);
    GameObject::Destroy(wall);
    // Lets the destroyed objects go before the next shape is built in the same place.
    Steps(1);
  }
}

TEST_F(QueryTest, LayerMasksFilterRaysAndOverlaps) {
  LayerMask::SetLayerName(8, "Enemy");
  LayerMask::SetLayerName(9, "Prop");
  Box(Vec3(2, 0, 0), Vec3(1, 1, 1), "Enemy")->SetLayer(8);
  Box(Vec3(4, 0, 0), Vec3(1, 1, 1), "Prop")->SetLayer(9);
  Box(Vec3(6, 0, 0), Vec3(1, 1, 1), "Hidden")->SetLayer(2);  // Ignore Raycast
  Box(Vec3(8, 0, 0), Vec3(1, 1, 1), "Plain");

  struct Case {
    int mask;
    std::vector<std::string> hits;
  };
  // The default ray mask leaves out layer 2, while AllLayers includes it. "Plain" was given no
  // layer and is matched by "Default", and a mask of 0 hits nothing.
  for (const Case& c : {Case{Physics::DefaultRaycastLayers, {"Enemy", "Prop", "Plain"}},
                        Case{Physics::AllLayers, {"Enemy", "Prop", "Hidden", "Plain"}},
                        Case{LayerMask::GetMask({"Prop"}), {"Prop"}},
                        Case{LayerMask::GetMask({"Enemy", "Default"}), {"Enemy", "Plain"}},
                        Case{0, {}}}) {
    EXPECT_EQ(Names(Physics::RaycastAll(Vec3(0), Vec3(1, 0, 0), 100, c.mask)), c.hits) << "mask " << c.mask;
    RaycastHit hit;
    bool any = Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, c.mask);
    // The single ray must agree with the full list: it hits exactly when the list is not empty,
    // and then returns its first entry.
    EXPECT_EQ(any, !c.hits.empty());
    if (any) {
      EXPECT_EQ(hit.gameObject->name(), c.hits.front());
    }
  }
  // The sphere spans x from 1.4 to 4.6, which touches Enemy (1.5 to 2.5) and Prop (3.5 to 4.5) but
  // not Hidden, which starts at 5.5.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vec3(3, 0, 0), 1.6f)), (std::vector<std::string>{"Enemy", "Prop"}));
  EXPECT_EQ(Names(Physics::OverlapSphere(Vec3(3, 0, 0), 1.6f, LayerMask::GetMask({"Enemy"}))),
            (std::vector<std::string>{"Enemy"}));
  // From 2.6 to 3.4 the sphere fits between the facing sides at 2.5 and 3.5.
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(3, 0, 0), 0.4f).empty()) << "the gap between them";
  // With no mask given, an overlap does see layer 2, unlike a ray with the default mask.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vec3(6, 0, 0), 0.1f)), (std::vector<std::string>{"Hidden"}))
      << "a sphere inside a box overlaps it";
  LayerMask::ResetLayerNames();
}

TEST_F(QueryTest, TriggersFollowTheQuerySetting) {
  Box(Vec3(2, 0, 0), Vec3(1, 1, 1), "Zone", true);
  Box(Vec3(5, 0, 0), Vec3(1, 1, 1), "Wall");
  RaycastHit hit;
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    const char* first;
  };
  // The global setting decides only under UseGlobal. The last two cases set it against the
  // explicit choice to show that the choice wins. The zone stands in front of the wall, so the
  // first name hit tells whether triggers counted.
  for (const Case& c : {Case{true, QueryTriggerInteraction::UseGlobal, "Zone"},
                        Case{false, QueryTriggerInteraction::UseGlobal, "Wall"},
                        Case{false, QueryTriggerInteraction::Collide, "Zone"},
                        Case{true, QueryTriggerInteraction::Ignore, "Wall"}}) {
    Physics::SetQueriesHitTriggers(c.global);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, Physics::DefaultRaycastLayers, c.q));
    EXPECT_EQ(hit.gameObject->name(), c.first);
  }
}

TEST_F(QueryTest, NewCollidersAreSeenBeforeTheFirstStep) {
  Box(Vec3(0, 0, 3), Vec3(1, 1, 1), "Fresh");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastStopsAtTheSurfaceAndSkipsWhatItStartsIn) {
  Ground();
  Box(Vec3(0, 5, 0), Vec3(2, 2, 2), "Start");
  RaycastHit hit;
  // The sphere starts inside the "Start" box, which spans y from 4 to 6, and must pass out of it
  // without a hit.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 5, 0), 0.5f, Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Ground");
  // Distance is how far the centre travels: from 5 down to 0.5, where the surface touches the
  // ground. The limit of 4.0 below therefore stops short.
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
  EXPECT_FALSE(Physics::SphereCast(Vec3(0, 5, 0), 0.5f, Vec3(0, -1, 0), hit, 4.0f));
}

TEST_F(QueryTest, BoundsFollowScaleRotationAndCentre) {
  GameObject* box = GameObject::Create("Box");
  box->transform().SetPosition(Vec3(10, 0, 0));
  box->transform().SetEulerAngles(Vec3(0, 90, 0));
  box->transform().SetLocalScale(Vec3(2, 1, 1));
  auto* bc = box->AddComponent<BoxCollider>();
  bc->SetSize(Vec3(1, 2, 3));
  bc->SetCenter(Vec3(0, 1, 0));
  Bounds b = bc->bounds();
  // The centre offset lies along y, which neither the turn about y nor the scale of 1 on that axis
  // changes.
  EXPECT_NEAR(glm::length(b.center - Vec3(10, 1, 0)), 0.0f, 1e-4f);
  // Scaled half size (1, 1, 1.5); turned a quarter about y, x and z swap.
  EXPECT_NEAR(glm::length(b.extents - Vec3(1.5f, 1, 1)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(b.size() - Vec3(3, 2, 2)), 0.0f, 1e-4f);
  // Centre minus extents: 10 - 1.5, 1 - 1 and 0 - 1.
  EXPECT_NEAR(glm::length(b.min() - Vec3(8.5f, 0, -1)), 0.0f, 1e-4f);

  // A parent's scale counts too; spheres take the largest axis.
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalScale(Vec3(1, 3, 1));
  GameObject* child = GameObject::Create("Child", &parent->transform());
  child->transform().SetLocalScale(Vec3(1, 1, 2));
  auto* sc = child->AddComponent<SphereCollider>();
  // The scales combine to (1, 3, 2). The largest, 3, multiplies the sphere's default radius of
  // 0.5.
  EXPECT_NEAR(sc->bounds().extents.x, 1.5f, 1e-4f);

  // Capsules along x: half length plus radius along the axis.
  GameObject* cap = GameObject::Create("Capsule");
  auto* cc = cap->AddComponent<CapsuleCollider>();
  cc->SetDirection(0);
  cc->SetHeight(3);
  cc->SetRadius(0.5f);
  // The height includes the round ends: 3 is a straight part of 2 plus two radii of 0.5, so half
  // of it is 1.5.
  EXPECT_NEAR(glm::length(cc->bounds().extents - Vec3(1.5f, 0.5f, 0.5f)), 0.0f, 1e-4f);

  // A disabled collider reports bounds of zero size rather than its last ones.
  bc->SetEnabled(false);
  EXPECT_EQ(bc->bounds().size(), Vec3(0));
}

TEST_F(QueryTest, ScaledBoxCollidesAtItsScaledSize) {
  GameObject* box = Box(Vec3(0, 0, 0), Vec3(1, 1, 1), "Scaled");
  box->transform().SetLocalScale(Vec3(4, 1, 1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-10, 0, 0), Vec3(1, 0, 0), hit));
  // An edge of 1 scaled by 4 spans x from -2 to 2, so the ray meets it at -2.
  EXPECT_NEAR(hit.point.x, -2.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
