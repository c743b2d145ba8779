/*
 * Drives navigation agents through a real engine on a 20x20 m plane with a square opening, and
 * checks where they end up, which calls refuse and what survives a change of state. SetUp builds
 * the mesh and makes it active before a test spawns agents. Tests that wait for an arrival use
 * RunUntil, which steps frames and polls Arrived. Several checks come before any step, which pins
 * down effects that must happen inside the call itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;
using namespace navtest;

namespace {

constexpr double kDt = 1.0 / 60.0;

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = BuildHolePlane();
    ASSERT_TRUE(mesh);
    NavMesh::SetActive(mesh);
  }

  NavMeshAgent* Spawn(const Vec3& at, const std::string& name = "agent") {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
  // Steps frames until done() holds or the time runs out; each calls every frame.
  bool RunUntil(double seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (double t = 0; t < seconds; t += kDt) {
      // The step comes first, so done is not asked until a frame has run, and each still sees the
      // last frame because it runs before done can return.
      engine.Step(kDt);
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  // The speed limit keeps an agent that is merely passing through the range from ending a run
  // early. With a stopping distance of 1.5, up to 1.55 m left counts.
  static bool Arrived(NavMeshAgent* a) {
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.05f &&
           glm::length(a->velocity()) < 0.05f;
  }

  ManualClock clock;
  // Declared after clock because it takes its address; members die in reverse order, so the engine
  // goes first.
  Engine engine{&clock};
  std::shared_ptr<NavMeshData> mesh;
};

TEST_F(NavMeshAgentTest, ReachesTheFarSideWithoutCrossingTheHole) {
  for (float stopping : {0.0f, 1.5f}) {
    SCOPED_TRACE("stoppingDistance " + std::to_string(stopping));
    NavMeshAgent* a = Spawn({-8, 0, 0});
    a->stoppingDistance = stopping;
    ASSERT_TRUE(a->isOnNavMesh());
    const Vec3 goal(8, 0, 0);
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->hasPath());
    // The straight line is 16 m and the way round about 18.4 m, so 17.5 tells the two apart.
    EXPECT_GT(a->remainingDistance(), 17.5f);  // around the hole, known before the crowd plans

    float clearance = INFINITY;
    bool arrived = RunUntil(15.0, [&] { return Arrived(a); },
                            [&] { clearance = std::min(clearance, HoleClearance(a->transform().position())); });
    ASSERT_TRUE(arrived) << "stuck at " << a->transform().position().x << "," << a->transform().position().z;
    float left = Flat(a->transform().position(), goal);
    // The upper limit matches Arrived's tolerance. With a stopping distance of 1.5 the agent must
    // rest 0.7 to 1.55 m from the goal; with 0 the lower limit is negative and the upper one does
    // the work.
    EXPECT_LE(left, stopping + 0.05f);
    // Braking starts at the stopping distance: 3.5 m/s at 8 m/s² needs under 0.8 m.
    EXPECT_GE(left, stopping - 0.8f);
    EXPECT_GT(clearance, 0.3f);        // never into the opening, and kept off its rim
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().x, 8.0f, 1e-3f);
    GameObject::Destroy(&a->gameObject());
    engine.Step(kDt);
    EXPECT_EQ(NavMesh::AgentCount(), 0);
  }
}

TEST_F(NavMeshAgentTest, AgentsSwappingEndsPassEachOther) {
  // Both use the lane at z = -7, clear of the opening, so their straight paths meet head on and
  // they must steer round each other.
  NavMeshAgent* a = Spawn({-8, 0, -7}, "a");
  NavMeshAgent* b = Spawn({8, 0, -7}, "b");
  ASSERT_TRUE(a->SetDestination({8, 0, -7}));
  ASSERT_TRUE(b->SetDestination({-8, 0, -7}));
  float closest = INFINITY;
  EXPECT_TRUE(RunUntil(15.0, [&] { return Arrived(a) && Arrived(b); },
                       [&] { closest = std::min(closest, Flat(a->transform().position(), b->transform().position())); }));
  EXPECT_GT(closest, 0.9f);  // two radii of 0.5, less a little overlap the solver allows
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysPutAndRejoinsWhereItIs) {
  NavMeshAgent* a = Spawn({-8, 0, -8});
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  engine.StepSeconds(1.0, kDt);
  Vec3 at = a->transform().position();
  EXPECT_GT(at.x, -7.5f);

  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(NavMesh::AgentCount(), 0);
  // Refused although the target is on the mesh, because the agent itself is out of the crowd.
  EXPECT_FALSE(a->SetDestination({8, 0, -8}));
  engine.StepSeconds(2.0, kDt);
  EXPECT_EQ(a->transform().position(), at);
  EXPECT_EQ(a->velocity(), Vec3(0));

  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_EQ(NavMesh::AgentCount(), 1);
  EXPECT_LT(glm::distance(a->transform().position(), at), 0.15f);
  EXPECT_FALSE(a->hasPath());  // the old path went with the disable
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  EXPECT_TRUE(RunUntil(10.0, [&] { return Arrived(a); }));
}

TEST_F(NavMeshAgentTest, TimeScaleZeroHoldsAgentsAndOneReleasesThem) {
  NavMeshAgent* a = Spawn({-8, 0, -8});
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  engine.StepSeconds(1.0, kDt);
  engine.SetTimeScale(0);
  Vec3 at = a->transform().position();
  engine.StepSeconds(2.0, kDt);
  EXPECT_EQ(a->transform().position(), at);
  engine.SetTimeScale(1);
  // No new destination is given, so arriving shows that the path outlived the pause.
  EXPECT_TRUE(RunUntil(10.0, [&] { return Arrived(a); }));
  EXPECT_NEAR(a->transform().position().x, 8.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, RebuildingDropsTheOldMeshAndReplacesAgents) {
  NavMeshAgent* inside = Spawn({8, 0, -8}, "inside");   // also on the new ground
  NavMeshAgent* outside = Spawn({-8, 0, -8}, "outside");  // only on the old one
  ASSERT_TRUE(inside->SetDestination({-8, 0, 8}));
  engine.Step(kDt);

  std::weak_ptr<NavMeshData> old = mesh;
  // Gives up the fixture's own reference, so the old mesh expires at the swap if the navigation
  // side lets go of it too.
  mesh.reset();
  // The new plane spans x 5 to 25, about 5.5 to 24.5 once eroded: x = 8 lies on both meshes, x =
  // -8 on the old one alone.
  NavMesh::SetActive(NavMeshBuilder::Build({{MeshData::PlaneWithOpenings(20, 20, {}),
                                             glm::translate(Mat4(1.0f), Vec3(15, 0, 0))}},
                                           {}));
  EXPECT_TRUE(old.expired());
  Vec3 hit;
  EXPECT_FALSE(NavMesh::SamplePosition({-8, 0, -8}, 1.0f, hit));

  EXPECT_TRUE(inside->isOnNavMesh());
  EXPECT_FALSE(inside->hasPath());  // paths on the old mesh mean nothing on the new one
  EXPECT_FALSE(outside->isOnNavMesh());
  EXPECT_FALSE(outside->SetDestination({10, 0, 0}));
  EXPECT_EQ(NavMesh::AgentCount(), 1);

  // Warp can bring back an agent that is on no mesh at the time, where SetDestination just
  // refused.
  ASSERT_TRUE(outside->Warp({20, 0, 5}));
  EXPECT_TRUE(outside->isOnNavMesh());
  EXPECT_LT(Flat(outside->transform().position(), {20, 0, 5}), 0.01f);
  ASSERT_TRUE(outside->SetDestination({10, 0, -5}));
  EXPECT_TRUE(RunUntil(10.0, [&] { return Arrived(outside); }));
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshSnapsWhenCloseAndFailsWhenFar) {
  // Distances count from the eroded mesh: its edge is at 9.5, so z = 11 is 1.5 m off and still
  // snaps, while the centre of the opening is 3.5 m from walkable ground and is refused.
  struct Case {
    const char* name;
    Vec3 target;
    bool accepted;
    Vec3 snapped;
  } cases[] = {
      {"a metre past the edge", {8, 0, 11}, true, {8, 0, 9.5f}},
      {"just below the ground", {-8, -1.5f, 8}, true, {-8, 0, 8}},
      {"the middle of the hole", {0, 0, 0}, false, {}},
      {"far outside", {40, 0, 0}, false, {}},
  };
  NavMeshAgent* a = Spawn({-8, 0, -8});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets a known path first, so a refused target can be seen to leave the old destination in
    // place.
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    EXPECT_EQ(a->SetDestination(c.target), c.accepted);
    EXPECT_TRUE(a->hasPath());
    Vec3 expect = c.accepted ? c.snapped : Vec3(-8, 0, 8);
    EXPECT_LT(Flat(a->destination(), expect), 0.25f);
  }
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
  NavMeshAgent* a = Spawn({-8, 0, -8});
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  engine.StepSeconds(1.5, kDt);
  a->isStopped = true;
  engine.StepSeconds(1.0, kDt);  // 3.5 m/s at 8 m/s² is gone in under half a second
  Vec3 at = a->transform().position();
  engine.StepSeconds(1.0, kDt);
  EXPECT_LT(glm::distance(a->transform().position(), at), 1e-3f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  EXPECT_TRUE(RunUntil(10.0, [&] { return Arrived(a); }));
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionItSimulatesButLeavesTheTransform) {
  NavMeshAgent* a = Spawn({-8, 0, -8});
  a->updatePosition = false;
  Vec3 body = a->transform().position();
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  engine.StepSeconds(2.0, kDt);
  EXPECT_EQ(a->transform().position(), body);
  // Reaching 3.5 m/s at 8 m/s² takes about 0.44 s and 0.77 m; the other 1.56 s add 5.5 m, so the
  // simulated x is near -1.8.
  EXPECT_GT(a->nextPosition().x, -3.0f);
  EXPECT_GT(a->velocity().x, 1.0f);

  // Root motion hands positions back; they stay on the surface and out of the hole.
  a->ResetPath();
  // Starts just outside the eroded corner at 3.5, then asks for the middle of the opening, which
  // must be held back at the rim.
  a->SetNextPosition({-3.6f, 0, -3.6f});
  a->SetNextPosition({0, 0, 0});
  EXPECT_GT(HoleClearance(a->nextPosition()), 0.3f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsVelocityOnlyWhenAskedTo) {
  for (bool rotate : {true, false}) {
    SCOPED_TRACE(rotate ? "updateRotation" : "no updateRotation");
    // The first agent is still in the scene on the second pass, so the new one gets a lane 2 m
    // away.
    NavMeshAgent* a = Spawn({-8, 0, -8 + (rotate ? 0.0f : 2.0f)});
    a->updateRotation = rotate;
    ASSERT_TRUE(a->SetDestination({8, 0, a->transform().position().z}));
    engine.StepSeconds(2.0, kDt);  // 90° at 120°/s takes under a second
    // The cosine of the angle between facing and travel: 0.95 allows about 18°, and 0 is the
    // facing at spawn, square to X.
    float alongX = glm::dot(a->transform().forward(), Vec3(1, 0, 0));
    if (rotate)
      EXPECT_GT(alongX, 0.95f);
    else
      EXPECT_NEAR(alongX, 0.0f, 1e-4f);
  }
}

TEST_F(NavMeshAgentTest, WarpTeleportsAndDropsThePathButNotIntoTheHole) {
  NavMeshAgent* a = Spawn({-8, 0, -8});
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  EXPECT_FALSE(a->Warp({0, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  ASSERT_TRUE(a->Warp({7, 0, 7}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(Flat(a->transform().position(), {7, 0, 7}), 0.01f);
  engine.StepSeconds(1.0, kDt);
  EXPECT_LT(Flat(a->transform().position(), {7, 0, 7}), 0.01f);
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheSurfaceAndStopsAtTheRim) {
  NavMeshAgent* a = Spawn({-6, 0, 0});
  // Unobstructed this would end at (-2, 0, 0.5), inside the opening. The x part stops at the
  // eroded rim while the z part is kept in full.
  a->Move({4, 0, 0.5f});  // straight at the opening
  Vec3 at = a->transform().position();
  EXPECT_NEAR(at.x, -3.5f, 0.15f);
  EXPECT_NEAR(at.z, 0.5f, 0.05f);
  EXPECT_EQ(a->nextPosition(), at);
  engine.StepFrames(5, kDt);
  EXPECT_LT(glm::distance(a->transform().position(), at), 1e-3f);  // not taken for a teleport
}

TEST_F(NavMeshAgentTest, GameCodeMovingTheBodyMovesTheAgent) {
  // Spawned over the hole it is off the mesh until the body is put down on the ground.
  NavMeshAgent* a = Spawn({0, 0, 0});
  EXPECT_FALSE(a->isOnNavMesh());
  a->transform().SetPosition({-8, 0, -8});
  engine.Step(kDt);
  ASSERT_TRUE(a->isOnNavMesh());

  ASSERT_TRUE(a->SetDestination({8, 0, 8}));
  engine.StepSeconds(0.5, kDt);
  a->transform().SetPosition({6, 0, -8});  // teleported by the game; the destination holds
  engine.Step(kDt);
  EXPECT_LT(Flat(a->transform().position(), {6, 0, -8}), 0.2f);
  EXPECT_TRUE(RunUntil(10.0, [&] { return Arrived(a); }));
  EXPECT_LT(Flat(a->transform().position(), {8, 0, 8}), 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsWaitingForAMeshJoinWhenOneIsSet) {
  // Undoes the SetActive from SetUp; the fixture's pointer keeps the mesh alive to be set again
  // below.
  NavMesh::Clear();
  NavMeshAgent* a = Spawn({-8, 0, -8});
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({8, 0, -8}));
  engine.Step(kDt);
  NavMesh::SetActive(mesh);
  // No step has run since SetActive, so that call itself must bring waiting agents onto the mesh.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination({8, 0, -8}));
}

TEST_F(NavMeshAgentTest, CrowdBeyondCapacityIsRefusedWithAnError) {
  std::vector<NavMeshAgent*> agents;
  // Spreads the agents over 64 columns 0.25 m apart, x from -9 to 6.75, so they all start on
  // walkable ground.
  for (int i = 0; i < NavMesh::kMaxAgents; ++i)
    agents.push_back(Spawn({-9.0f + 0.25f * static_cast<float>(i % 64), 0, -9.0f}));
  EXPECT_EQ(NavMesh::AgentCount(), NavMesh::kMaxAgents);
  Log::Capture log;
  NavMeshAgent* extra = Spawn({8, 0, 8}, "extra");
  EXPECT_FALSE(extra->isOnNavMesh());
  EXPECT_TRUE(log.ContainsPart("the crowd is full"));

  GameObject::Destroy(&agents[0]->gameObject());
  engine.Step(kDt);
  // The step does not hand the freed slot to the refused agent; it gets in when Warp tries again.
  EXPECT_EQ(NavMesh::AgentCount(), NavMesh::kMaxAgents - 1);
  EXPECT_TRUE(extra->Warp({8, 0, 8}));
  EXPECT_EQ(NavMesh::AgentCount(), NavMesh::kMaxAgents);
}

}  // namespace
