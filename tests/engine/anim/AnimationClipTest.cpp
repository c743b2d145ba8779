/*
 * Checks clip sampling, root displacement and skeleton matrices directly, with no engine or
 * animator involved. A two-bone skeleton supplies the bind pose, keys are added by hand, and the
 * sampled results are compared with values worked out from those keys. One pose vector is reused
 * from case to case, so Sample has to replace whatever the last call left in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimTestUtil.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"

using namespace engine;

namespace {

Skeleton TwoBones() {
  Skeleton s;
  s.AddBone("hips", -1, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
  s.AddBone("spine", 0, Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0));
  return s;
}

float Pitch(const Quat& q) {
  // The angle is made signed, so 350 reads as -10 and a pitch just below zero still compares near
  // zero.
  float x = QuatEuler(q).x;
  return x > 180.0f ? x - 360.0f : x;
}

TEST(AnimationClip, SamplesBetweenKeysAndAcrossTheLoop) {
  Skeleton skel = TwoBones();
  AnimationClip clip("Swing", 1.0f, true);
  clip.AddRotationKey(1, 0.0f, EulerQuat(0, 0, 0));
  clip.AddRotationKey(1, 0.5f, EulerQuat(40, 0, 0));
  clip.AddPositionKey(0, 0.0f, Vec3(0, 1, 0));
  clip.AddPositionKey(0, 0.5f, Vec3(0, 0.8f, 0));
  struct Case {
    float t;
    bool loop;
    float pitch;
    float hipsY;
  };
  const Case cases[] = {
      {0.25f, true, 20.0f, 0.9f},   // halfway between keys
      {0.75f, true, 20.0f, 0.9f},   // looping: back towards the first key over the last 0.5 s
      {1.25f, true, 20.0f, 0.9f},   // wrapped
      {0.75f, false, 40.0f, 0.8f},  // not looping: holds the last key
      {-1.0f, false, 0.0f, 1.0f},
  };
  std::vector<BonePose> pose;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    clip.Sample(c.t, c.loop, skel, pose);
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_NEAR(Pitch(pose[1].rotation), c.pitch, 1e-3f);
    EXPECT_NEAR(pose[0].position.y, c.hipsY, 1e-5f);
    EXPECT_EQ(pose[1].position, Vec3(0, 0.5f, 0));  // no position keys: bind
  }
}

TEST(AnimationClip, RotationsTakeTheShortWayRound) {
  Skeleton skel = TwoBones();
  AnimationClip clip("Turn", 1.0f, false);
  // The keys lie 20 degrees apart through 180 but 340 apart through 0, so halfway must be 180.
  // Interpolating the angles as plain numbers would give 0.
  clip.AddRotationKey(1, 0.0f, EulerQuat(0, 170, 0));
  clip.AddRotationKey(1, 1.0f, EulerQuat(0, -170, 0));
  std::vector<BonePose> pose;
  clip.Sample(0.5f, false, skel, pose);
  EXPECT_LT(AngleBetween(pose[1].rotation, EulerQuat(0, 180, 0)), 1e-2f);
}

TEST(AnimationClip, RootDeltaCountsWholeCyclesAndClampsOneShots) {
  AnimationClip clip("Walk", 2.0f, true);
  clip.AddRootKey(0.0f, Vec3(5, 0, 0));  // measured from the first key
  clip.AddRootKey(2.0f, Vec3(5, 0, 4));
  EXPECT_NEAR(clip.RootMotionTotal().z, 4.0f, 1e-6f);
  // Looping, 6 s make three cycles of 4, so 12. As a one-shot, time 7 clamps to the end at 2,
  // which leaves the second half of the clip: 4 - 2 = 2.
  EXPECT_NEAR(clip.RootDelta(1.0, 7.0, true).z, 12.0f, 1e-4f);
  EXPECT_NEAR(clip.RootDelta(1.0, 7.0, false).z, 2.0f, 1e-4f);
  EXPECT_NEAR(clip.RootDelta(0.0, 0.5, true).x, 0.0f, 1e-6f);
}

TEST(Skeleton, ObjectMatricesChainParents) {
  Skeleton s = TwoBones();
  EXPECT_EQ(s.AddBone("hips", -1, Vec3(0), Quat(1, 0, 0, 0)), -1);  // duplicate
  EXPECT_EQ(s.AddBone("head", 7, Vec3(0), Quat(1, 0, 0, 0)), -1);   // parent not yet a bone
  std::vector<BonePose> pose;
  s.BindPoses(pose);
  // The spine's offset (0, 0.5, 0) turned 90 about z becomes (-0.5, 0, 0); the hips' height then
  // lifts it to y = 1.
  pose[0].rotation = EulerQuat(0, 0, 90);  // hips rolled: the spine's origin swings to -x
  std::vector<Mat4> m;
  s.ObjectMatrices(pose, m);
  Vec3 spine = Vec3(m[1][3]);
  EXPECT_NEAR(spine.x, -0.5f, 1e-5f);
  EXPECT_NEAR(spine.y, 1.0f, 1e-5f);
}

}  // namespace
