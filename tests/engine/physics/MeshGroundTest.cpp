/*
 * Tests triangle meshes as colliders, both by dropping bodies on them and by casting rays at them.
 * Each test starts with the same holed ground from SetUp and adds its own objects, so places must
 * be chosen with the hole and the ground's edge in mind.
 */
#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

// The level ground as one triangle mesh with a hole 2 x 2 centred at x = 2.
class MeshGroundTest : public PhysicsTest {
 protected:
  void SetUp() override {
    GameObject* g = GameObject::Create("Ground");
    // The opening spans x from 1 to 3 and z from -1 to 1, in a ground reaching 5 units each way
    // from the origin.
    g->AddComponent<MeshCollider>()->SetMesh(MeshData::PlaneWithOpenings(10, 10, {{2, 0, 2, 2}}));
  }
};

TEST_F(MeshGroundTest, BallFallsThroughTheHoleAndRestsElsewhere) {
  // A radius of 0.3 leaves 0.7 of clearance on each side of the hole, so any sideways drift would
  // mean a false contact.
  GameObject* through = Ball(Vec3(2, 1, 0), 0.3f, 1, "Through");
  GameObject* rests = Ball(Vec3(-3, 1, 2), 0.3f, 1, "Rests");
  Steps(75);
  EXPECT_LT(through->transform().position().y, -2.0f);
  EXPECT_NEAR(through->transform().position().x, 2.0f, 1e-3f) << "fell straight, touching nothing";
  EXPECT_NEAR(rests->transform().position().y, 0.3f, 0.02f);
}

TEST_F(MeshGroundTest, RaysHitTheFrontFaceOutsideTheHole) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-3, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Vec3(2, 5, 0), Vec3(0, -1, 0)));
  EXPECT_FALSE(Physics::Raycast(Vec3(-3, -5, 0), Vec3(0, 1, 0))) << "from below the face is not hit";
}

TEST_F(MeshGroundTest, ScaledMeshScalesTheHole) {
  GameObject* big = GameObject::Create("Big");
  big->transform().SetPosition(Vec3(0, -10, 0));
  big->transform().SetLocalScale(Vec3(3, 1, 3));
  big->AddComponent<MeshCollider>()->SetMesh(MeshData::PlaneWithOpenings(10, 10, {{2, 0, 2, 2}}));
  // Starting at y = -5 puts the ray below the fixture's ground, so only the scaled mesh at y = -10
  // can be hit.
  EXPECT_FALSE(Physics::Raycast(Vec3(6, -5, 0), Vec3(0, -1, 0), 20)) << "hole now centred at x = 6";
  EXPECT_TRUE(Physics::Raycast(Vec3(2.5f, -5, 0), Vec3(0, -1, 0), 20)) << "x = 2.5 is ground again: the hole now spans 3..9";
  // Half of the 10-unit width, times the scale of 3.
  EXPECT_NEAR(big->GetComponent<MeshCollider>()->bounds().extents.x, 15.0f, 1e-4f);
}

TEST_F(MeshGroundTest, EmptyMeshIsReportedAndCollidesWithNothing) {
  Log::Capture cap;
  GameObject* g = GameObject::Create("Empty");
  g->AddComponent<MeshCollider>()->SetMesh(MeshData{});
  // The level ground ends at x = 5, so nothing at x = 20 can hold the ball up.
  GameObject* b = Ball(Vec3(20, 1, 0));
  Steps(5);
  EXPECT_TRUE(cap.ContainsPart("has no triangles"));
  EXPECT_LT(b->transform().position().y, 1.0f);
}

TEST_F(MeshGroundTest, NonConvexMeshOnADynamicBodyFallsBackToItsHull) {
  Log::Capture cap;
  GameObject* crate = GameObject::Create("Crate");
  // Away from the hole, so the crate lands on solid ground and rests at half its height, 0.5.
  crate->transform().SetPosition(Vec3(-3, 2, -3));
  crate->AddComponent<MeshCollider>()->SetMesh(MeshData::Box(Vec3(1, 1, 1)));
  crate->AddComponent<Rigidbody>();
  Steps(100);
  EXPECT_TRUE(cap.ContainsPart("convex hull"));
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine::test
