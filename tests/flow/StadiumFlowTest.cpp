// The stadium round the pitch, played headless through the real scene: it rings the pitch
// without touching play, its crowd reacts to the goal and the failure, the net gives, and the
// kick-off frames the goal large enough to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraFollow.h"
#include "game/stadium/CrowdController.h"
#include "game/stadium/NetGive.h"
#include "game/stadium/StadiumBuilder.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::CrowdController;

namespace {
template <class T>
T* Only() {
  auto all = engine::FindObjectsOfType<T>();
  return all.size() == 1 ? all.front() : nullptr;
}

float HighestLift(const CrowdController& c) {
  float best = -1e9f;
  for (std::size_t i = 0; i < c.fanCount(); ++i) best = std::max(best, c.FanLift(i));
  return best;
}
float LowestLift(const CrowdController& c) {
  float worst = 1e9f;
  for (std::size_t i = 0; i < c.fanCount(); ++i) worst = std::min(worst, c.FanLift(i));
  return worst;
}

void Walk(engine::Transform& t, const std::function<void(engine::GameObject&)>& f) {
  f(t.gameObject());
  for (engine::Transform* child : t.children()) Walk(*child, f);
}
}  // namespace

TEST_F(Flow, TheStadiumRingsThePitchAndNothingOfItCollides) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  engine::GameObject* stadium = engine::GameObject::Find("Stadium");
  ASSERT_TRUE(stadium);
  auto* crowd = stadium->GetComponent<CrowdController>();
  ASSERT_TRUE(crowd);
  EXPECT_GT(crowd->fanCount(), 300u);
  int colliders = 0;
  Walk(stadium->transform(), [&](engine::GameObject& g) {
    if (g.GetComponent<engine::Collider>()) ++colliders;
  });
  EXPECT_EQ(colliders, 0);
  // Every fan sits off the ground the ball plays on.
  engine::Vec3 lo, hi;
  GM()->_levelSetter->bakedGround->GetComponent<engine::MeshFilter>()->mesh->Bounds(lo, hi);
  Walk(stadium->transform(), [&](engine::GameObject& g) {
    if (g.name() != "Fan") return;
    engine::Vec3 p = g.transform().position();
    EXPECT_FALSE(p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z) << p.x << "," << p.z;
  });
}

// Scenery draws nothing from the run's random numbers, so a level plays the same with it.
TEST_F(Flow, BuildingAStadiumLeavesTheRunsRandomDrawsAlone) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  engine::Random::InitState(11);
  const std::uint64_t next = engine::Random::NextU64();
  engine::Random::InitState(11);
  game::StadiumLook look;
  game::StadiumWeather rainy;
  rainy.rainDrops = 300;
  rainy.floodlightsOn = true;
  engine::GameObject* parent = engine::GameObject::Create("Scratch");
  game::StadiumBuilder::Build(parent->transform(), {}, look, rainy);
  StepSeconds(0.5);
  EXPECT_EQ(engine::Random::NextU64(), next);
}

TEST_F(Flow, AGoalHasTheCrowdJumpingAndTheNetGiving) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  auto* crowd = Only<CrowdController>();
  auto* net = Only<game::NetGive>();
  ASSERT_TRUE(crowd && net);
  float calmHighest = 0;
  for (int i = 0; i < 20 * 60 && !GM()->_levelPassedCheck; ++i) {
    Step();
    if (crowd->mood() == CrowdController::Mood::Calm) calmHighest = std::max(calmHighest, HighestLift(*crowd));
  }
  ASSERT_TRUE(GM()->_levelPassedCheck);
  EXPECT_LE(calmHighest, crowd->bobHeight + 1e-4f);
  float cheerHighest = 0, stretch = net->stretch();
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_EQ(crowd->mood(), CrowdController::Mood::Cheer);
    cheerHighest = std::max(cheerHighest, HighestLift(*crowd));
    stretch = std::max(stretch, net->stretch());
  }
  EXPECT_GT(cheerHighest, crowd->cheerHeight * 0.8f);
  EXPECT_GT(stretch, 0.05f);
  // The cheer dies down and the net settles.
  StepSeconds(crowd->cheerSeconds);
  EXPECT_EQ(crowd->mood(), CrowdController::Mood::Calm);
  EXPECT_NEAR(net->stretch(), 0.0f, 0.01f);
}

TEST_F(Flow, AFailedLevelSlumpsTheCrowdThenTheyComeBack) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  auto* crowd = Only<CrowdController>();
  ASSERT_TRUE(crowd);
  EXPECT_GE(LowestLift(*crowd), 0.0f);
  GM()->LevelFailed();
  StepSeconds(0.5);
  EXPECT_EQ(crowd->mood(), CrowdController::Mood::Groan);
  EXPECT_LT(HighestLift(*crowd), 0.0f);  // every fan sunk in his seat
  StepSeconds(crowd->groanSeconds);
  EXPECT_EQ(crowd->mood(), CrowdController::Mood::Calm);
  EXPECT_GE(LowestLift(*crowd), 0.0f);
}

// At the kick-off of the first level the goal spans at least a sixth of a wide screen; a phone
// held upright keeps the lens's height limit, so the pitch's width still fits.
TEST_F(Flow, TheKickOffFramesTheGoalLargeEnoughToRead) {
  testing_support::HarnessOptions o;
  o.contentDir = game::GameContent::ResolveDir("");  // the shipped first level
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.0);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  engine::GameObject* left = engine::GameObject::Find("LeftPost");
  engine::GameObject* right = engine::GameObject::Find("RightPost");
  ASSERT_TRUE(left && right);
  const float span = std::fabs(cam->WorldToScreenPoint(right->transform().position()).x -
                               cam->WorldToScreenPoint(left->transform().position()).x);
  EXPECT_GE(span, engine::Camera::pixelWidth() / 6.0f) << "fov " << cam->fieldOfView << " at " << cam->transform().position().z;
  struct Case {
    float aspect, expected;
  };
  for (const Case& c : {Case{16.0f / 9, 36.0f}, Case{4.0f / 3, 46.8f}, Case{9.0f / 16, 60.0f}})
    EXPECT_NEAR(game::CameraFollow::VerticalFov(60, 60, c.aspect), c.expected, 0.2f) << c.aspect;
}
