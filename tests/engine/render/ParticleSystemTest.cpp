#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Steps of 1/8 s are exact in binary, so ages land exactly on lifetimes and cycle ends.
constexpr double kDt = 0.125;

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    Log::SetEcho(false);
    Random::InitState(7);
  }

  ParticleSystem* Spawn(const ParticleSystem::Settings& s, const char* name = "Effect") {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<ParticleSystem>(s);
  }

  ManualClock clock;
  Engine engine{&clock};
};

ParticleSystem::Settings Burst(int count, float lifetime, ParticleStopAction action) {
  ParticleSystem::Settings s;
  s.duration = 0.25f;
  s.burstCount = count;
  s.startLifetime = lifetime;
  s.stopAction = action;
  return s;
}

}  // namespace

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenAppliesTheStopAction) {
  struct Case {
    ParticleStopAction action;
    bool alive, active;
  };
  for (const Case& c : {Case{ParticleStopAction::Destroy, false, false}, Case{ParticleStopAction::Disable, true, false},
                        Case{ParticleStopAction::None, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ParticleSystem* ps = Spawn(Burst(12, 0.5f, c.action));
    Ref<GameObject> go = &ps->gameObject();
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
    engine.StepFrames(3, kDt);  // 0.375 s: the cycle is over, every particle still alive
    ASSERT_TRUE(go);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    engine.Step(kDt);  // 0.5 s: all dead
    EXPECT_EQ(static_cast<bool>(go), c.alive);
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.active);
      EXPECT_FALSE(ps->isPlaying());
      EXPECT_EQ(ps->particleCount(), 0);
      GameObject::Destroy(go.get());
      engine.Step(kDt);
    }
  }
}

TEST_F(ParticleSystemTest, LoopingKeepsEmittingUntilStopped) {
  ParticleSystem::Settings s = Burst(5, 0.2f, ParticleStopAction::Destroy);
  s.looping = true;
  ParticleSystem* ps = Spawn(s);
  Ref<GameObject> go = &ps->gameObject();
  ps->Play();
  // Each burst dies (0.2 s) just as the next cycle (0.25 s) begins, so the count holds at 5.
  for (int frame = 0; frame < 40; ++frame) {
    engine.Step(kDt);
    ASSERT_TRUE(go) << frame;
    ASSERT_EQ(ps->particleCount(), 5) << frame;
  }
  EXPECT_TRUE(ps->isEmitting());

  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // the last burst is still out
  engine.StepFrames(2, kDt);     // past a cycle boundary: no new burst
  EXPECT_FALSE(go);
}

TEST_F(ParticleSystemTest, StopWithClearEndsAtOnce) {
  ParticleSystem::Settings s = Burst(5, 3.0f, ParticleStopAction::Disable);
  s.looping = true;
  ParticleSystem* ps = Spawn(s);
  ps->Play();
  engine.Step(kDt);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->gameObject().activeSelf());
  // Playing again starts a fresh cycle with its burst.
  ps->gameObject().SetActive(true);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_FLOAT_EQ(ps->cycleTime(), 0.0f);
}

// Continuous emission runs only for the length of a single cycle, and the cap holds.
TEST_F(ParticleSystemTest, RateOverTimeStopsAtCycleEndAndRespectsTheCap) {
  ParticleSystem::Settings s;
  s.duration = 1.0f;
  s.burstCount = 0;
  s.rateOverTime = 10.0f;
  s.startLifetime = 5.0f;
  ParticleSystem* ps = Spawn(s);
  ps->Play();
  engine.StepFrames(4, kDt);
  EXPECT_EQ(ps->particleCount(), 5);
  engine.StepFrames(12, kDt);
  EXPECT_EQ(ps->particleCount(), 10);

  s = Burst(50, 1.0f, ParticleStopAction::None);
  s.maxParticles = 20;
  ParticleSystem* capped = Spawn(s, "Capped");
  capped->Play();
  EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheObjectsUpAxisAndFallWithGravity) {
  ParticleSystem::Settings s = Burst(1, 10.0f, ParticleStopAction::None);
  s.coneAngle = 0;
  s.startSpeed = 4;
  s.gravityModifier = 1;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  ParticleSystem* ps = Spawn(s);
  ps->transform().SetPosition({1, 2, 3});
  ps->transform().SetEulerAngles({90, 0, 0});  // up now points forward (+z)
  ps->Play();
  const auto& p0 = ps->particles().at(0);
  EXPECT_NEAR(p0.velocity.z, 4.0f, 1e-5f);
  EXPECT_NEAR(p0.velocity.y, 0.0f, 1e-5f);
  engine.StepFrames(40, kDt);  // 5 s: half of the lifetime
  const auto& p = ps->particles().at(0);
  EXPECT_NEAR(p.velocity.y, -9.81f * 5, 1e-3f);
  EXPECT_LT(p.position.y, 2.0f - 100.0f);
  EXPECT_NEAR(p.position.z, 3.0f + 4 * 5, 1e-3f);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
}

// The game pauses under some pop-ups with time scale 0; effects freeze with it.
TEST_F(ParticleSystemTest, FrozenWhileGameTimeIsStopped) {
  ParticleSystem* ps = Spawn(Burst(3, 0.25f, ParticleStopAction::None));
  ps->Play();
  engine.SetTimeScale(0);
  engine.StepFrames(10, kDt);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->isPlaying());
  engine.SetTimeScale(1);
  engine.StepFrames(2, kDt);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameSpread) {
  ParticleSystem::Settings s = Burst(20, 1.0f, ParticleStopAction::None);
  s.coneAngle = 60;
  auto run = [&](std::uint64_t seed) {
    Random::InitState(seed);
    ParticleSystem* ps = Spawn(s);
    ps->Play();
    std::vector<Vec3> v;
    for (const auto& p : ps->particles()) v.push_back(p.velocity);
    return v;
  };
  std::vector<Vec3> a = run(3), b = run(3), c = run(4);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Every direction stays inside the cone around up.
  for (const Vec3& v : a) EXPECT_GE(v.y / glm::length(v), std::cos(60.0f * Mathf::Deg2Rad) - 1e-5f);
}

// Scenery that emits for ever (rain) draws from its own seed: the run's draws are left as they
// were, and its particles start spread over the box round the object.
TEST_F(ParticleSystemTest, AnOwnSeedLeavesTheRunsDrawsAloneAndFillsTheBox) {
  ParticleSystem::Settings s = Burst(200, 1.0f, ParticleStopAction::None);
  s.ownSeed = 99;
  s.emitBox = {10, 2, 4};
  Random::InitState(5);
  const std::uint64_t expected = Random::NextU64();
  Random::InitState(5);
  GameObject* go = GameObject::Create("Rain");
  go->transform().SetPosition({100, 0, 0});
  ParticleSystem* ps = go->AddComponent<ParticleSystem>(s);
  ps->Play();
  EXPECT_EQ(Random::NextU64(), expected);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const auto& p : ps->particles()) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
  }
  EXPECT_GE(lo.x, 95.0f);
  EXPECT_LE(hi.x, 105.0f);
  EXPECT_LT(lo.x, 96.0f);  // spread over the box, not bunched at its centre
  EXPECT_GT(hi.x, 104.0f);
  EXPECT_GE(lo.z, -2.0f);
  EXPECT_LE(hi.z, 2.0f);
}
