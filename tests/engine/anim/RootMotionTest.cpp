/*
 * Checks how a clip's root displacement reaches the object. Each frame's delta is turned by the
 * object's facing, then either moves the transform or goes to a receiver if one is set. The tests
 * play clips of known length and distance and compare the sums, including wraps, held ends and
 * crossfades.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"

using namespace engine;
using animtest::AnimFixture;

namespace {

class RootMotion : public AnimFixture {};

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(RootMotion, TheClipsDisplacementMovesTheObjectAlongItsOwnFacing) {
  struct Case {
    const char* name;
    float yaw;
    Vec3 expected;
  };
  const Case cases[] = {
      {"facing +z", 0.0f, {0, 0, 3}},
      {"turned to +x", 90.0f, {3, 0, 0}},
      {"turned half round", 180.0f, {0, 0, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Spawn();
    a->transform().SetPosition(Vec3(1, 0, 1));
    a->transform().SetEulerAngles(Vec3(0, c.yaw, 0));
    a->SetApplyRootMotion(true);
    a->Play("Slide");
    // 70 frames of 0.02 s make 1.4 s, so the last 0.4 s run with the clip held at its end.
    engine.StepFrames(70, 0.02);  // past the 1 s clip: the held end adds nothing
    ExpectNear(a->transform().position() - Vec3(1, 0, 1), c.expected, 2e-3f);
    a->SetEnabled(false);
  }
}

TEST_F(RootMotion, AReceiverTakesTheDeltaInsteadOfTheTransform) {
  Animator* a = Spawn();
  a->transform().SetEulerAngles(Vec3(0, -90, 0));
  a->SetApplyRootMotion(true);
  Vec3 received(0);
  int calls = 0;
  a->SetRootMotionReceiver([&](const Vec3& d) {
    received += d;
    ++calls;
  });
  a->Play("Slide");
  engine.StepFrames(30, 0.05);
  // The clip moves 3 m along +z; a yaw of -90 turns that to -x before the receiver sees it.
  ExpectNear(received, Vec3(-3, 0, 0), 2e-3f);
  ExpectNear(a->transform().position(), Vec3(0), 1e-6f);
  // The 1 s clip fills 20 frames of 0.05 s; the remaining 10 must not call the receiver with zero
  // deltas.
  EXPECT_EQ(calls, 20);  // only while the clip still moves
}

TEST_F(RootMotion, OffByDefaultButStillMeasured) {
  Animator* a = Spawn();
  a->Play("Slide");
  engine.Step(0.1);
  ExpectNear(a->transform().position(), Vec3(0), 1e-6f);
  ExpectNear(a->deltaPosition(), Vec3(0, 0, 0.75f), 1e-4f);  // 0 -> 1.5 m over the first 0.2 s
}

TEST_F(RootMotion, LoopingClipsAddACyclePerLoop) {
  Animator* a = Spawn();
  a->SetApplyRootMotion(true);
  a->Play("Walk");
  // Walk covers 1 m per 1 s cycle, so 2.5 s give 2.5 m. The single 3 s frame below passes the
  // wraps at 3, 4 and 5 and adds 3 m.
  engine.StepFrames(25, 0.1);
  ExpectNear(a->transform().position(), Vec3(0, 0, 2.5f), 1e-3f);
  a->Advance(3.0f);  // one frame across three wraps
  ExpectNear(a->transform().position(), Vec3(0, 0, 5.5f), 1e-3f);
}

TEST_F(RootMotion, CrossfadesWeighBothStatesMotion) {
  Animator* a = Spawn();
  a->SetApplyRootMotion(true);
  a->Play("Walk", 0.0f);
  a->CrossFade("Idle", 0.2f);
  // Walk moves 0.1 m a frame, weighted 1 - 0.5 in the first frame and 1 - 1 in the second.
  engine.StepFrames(2, 0.1);
  // 0.1 * 0.5 + 0.1 * 0 = 0.05; Idle itself contributes no movement.
  ExpectNear(a->transform().position(), Vec3(0, 0, 0.05f), 1e-4f);
}

}  // namespace
