/*
 * Runs the tweens that move, turn, scale, punch, shake and send transforms along paths, and checks
 * where the object is at chosen moments. Each test sets a start pose, creates a tween and steps
 * the clock by hand; most tweens read their start from the transform. Intermediate poses are
 * compared with a tolerance, but several end poses must match exactly, because leftover error
 * would add up when effects repeat on the same object.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
// The transform reference is bound from the object pointer, so go has to stay declared before tr:
// members are initialised in that order.
class TransformTweensTest : public TweenFixture {
 protected:
  GameObject* go = GameObject::Create("thing");
  Transform& tr = go->transform();
};

// Compares axis by axis, so a failure shows which component is off.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpace) {
  GameObject* child = GameObject::Create("child", &tr);
  tr.SetPosition(Vec3(10, 0, 0));
  child->transform().SetLocalPosition(Vec3(1, 1, 1));
  tw::DOLocalMoveY(tr, 3.0f, 1.0f);  // runs first (creation order), so the child's world end holds
  // The child starts at world (11, 1, 1) and is aimed at a world position while its parent rises
  // by 3. A target converted to local space once at the start would end up 3 too high.
  tw::DOMove(child->transform(), Vec3(0, 0, 4), 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(child));
  Step(0.25, 4);
  ExpectVec(child->transform().position(), Vec3(0, 0, 4));  // world end, though the parent moved
  ExpectVec(tr.localPosition(), Vec3(10, 3, 0));            // only y moved
  EXPECT_FALSE(Tweens::IsTweening(child));
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so halfway is 0; the long way
// round would pass 180.
TEST_F(TransformTweensTest, RotateTakesTheShortWayUnlessAskedToTurnBeyond360) {
  tr.SetEulerAngles(Vec3(0, 350, 0));
  tw::DORotate(tr, Vec3(0, 10, 0), 1.0f)->SetEase(Ease::Linear);
  Step(0.25, 2);
  EXPECT_LT(AngleBetween(tr.rotation(), EulerQuat(0, 0, 0)), 0.01f);  // via 0, not via 180
  Step(0.25, 2);
  EXPECT_LT(AngleBetween(tr.rotation(), EulerQuat(0, 10, 0)), 0.01f);

  GameObject* spinner = GameObject::Create("spinner");
  // The end pose equals the start pose here, so the short way would not move at all. In this mode
  // the angles themselves are interpolated, and halfway is 180.
  tw::DOLocalRotate(spinner->transform(), Vec3(0, 360, 0), 1.0f, tw::RotateMode::FastBeyond360)
      ->SetEase(Ease::Linear);
  Step(0.25, 2);
  EXPECT_LT(AngleBetween(spinner->transform().localRotation(), EulerQuat(0, 180, 0)), 0.01f);
}

TEST_F(TransformTweensTest, RelativeRotationAddsToTheStartAngles) {
  tr.SetEulerAngles(Vec3(0, 30, 0));
  // Relative mode treats the 45 as an addition to the starting 30, which gives 75.
  tw::DORotate(tr, Vec3(0, 45, 0), 0.5f)->SetRelative();
  Step(0.25, 2);
  EXPECT_LT(AngleBetween(tr.rotation(), EulerQuat(0, 75, 0)), 0.01f);
}

TEST_F(TransformTweensTest, ScaleUniformAndWithLoops) {
  // Two loops of 0.5 s each: the first grows the scale from 1 to 2, the second brings it back.
  tw::DOScale(tr, 2.0f, 0.5f)->SetLoops(2, LoopType::Yoyo);
  Step(0.25, 2);
  ExpectVec(tr.localScale(), Vec3(2));
  Step(0.25, 2);
  EXPECT_EQ(tr.localScale(), Vec3(1));  // yoyo lands back on the start exactly
}

// Pairs a punch with the way to read its effect, so that one test body can serve position, scale
// and rotation.
struct PunchCase {
  const char* name;
  TweenHandle (*make)(Transform& t, float elasticity);
  Vec3 (*read)(const Transform& t);  // the punched value as an offset-able vector
};
void PrintTo(const PunchCase& c, std::ostream* os) { *os << c.name; }
class PunchTable : public TransformTweensTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTable, SwingsAndReturnsExactlyToTheStart) {
  const PunchCase& c = GetParam();
  // Full elasticity has to swing to the far side of the start; zero has to stay on the side of the
  // punch.
  for (float elasticity : {1.0f, 0.0f}) {
    SCOPED_TRACE(elasticity);
    // The three properties are all set, whichever one the case reads, so both elasticity rounds
    // begin from the same pose.
    tr.SetLocalPosition(Vec3(1, 2, 3));
    tr.SetLocalScale(Vec3(1.5f));
    tr.SetLocalEulerAngles(Vec3(0, 90, 0));
    const Vec3 start = c.read(tr);
    c.make(tr, elasticity);
    // Starting values far outside the possible range, so the first sample replaces both.
    float most = -1e9f, least = 1e9f;
    // 50 steps of 0.01 s cover the punch's full 0.5 s, including its end.
    for (int i = 0; i < 50; ++i) {
      Step(0.01);
      float along = c.read(tr).y - start.y;  // every punch below pushes along +y
      most = std::max(most, along);
      least = std::min(least, along);
    }
    // Without this check a punch that does nothing would pass the zero elasticity round.
    EXPECT_GT(most, 0.05f);
    if (elasticity == 0.0f) EXPECT_GE(least, -1e-4f);  // never swings past the start
    else EXPECT_LT(least, -0.01f);
    ExpectVec(c.read(tr), start, 1e-3f);  // and back on it
    // The tween must be gone before the next round creates another one on the same transform.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Punch, PunchTable,
    ::testing::Values(
        PunchCase{"Position",
                  [](Transform& t, float el) { return tw::DOPunchPosition(t, Vec3(0, 0.5f, 0), 0.5f, 10, el); },
                  [](const Transform& t) { return t.localPosition(); }},
        PunchCase{"Scale", [](Transform& t, float el) { return tw::DOPunchScale(t, Vec3(0, 0.5f, 0), 0.5f, 10, el); },
                  [](const Transform& t) { return t.localScale(); }},
        PunchCase{"Rotation",
                  [](Transform& t, float el) { return tw::DOPunchRotation(t, Vec3(0, 30, 0), 0.5f, 10, el); },
                  [](const Transform& t) {
                    // Yaw in degrees around the start's 90, as a signed offset.
                    Vec3 f = t.localRotation() * Vec3(0, 0, 1);
                    // Turns the rotated forward axis into a yaw: at the start it is (1, 0, 0) and
                    // atan2(1, 0) gives 90 degrees. Swings of up to 30 degrees around that stay
                    // clear of the jump at 180.
                    return Vec3(0, std::atan2(f.x, f.z) * Mathf::Rad2Deg, 0);
                  }}),
    [](const ::testing::TestParamInfo<PunchCase>& i) { return std::string(i.param.name); });

TEST_F(TransformTweensTest, PunchCompletedEarlyLandsOnTheStart) {
  tr.SetLocalScale(Vec3(2));
  auto t = tw::DOPunchScale(tr, Vec3(1), 1.0f);
  Step(0.02, 3);
  // Makes sure the punch was in motion, so that landing on the start below is the work of the
  // completing kill.
  EXPECT_NE(tr.localScale(), Vec3(2));
  t->Kill(true);
  EXPECT_EQ(tr.localScale(), Vec3(2));
}

TEST_F(TransformTweensTest, ShakeStaysWithinStrengthRepeatsWithTheSeedAndEndsAtTheStart) {
  // Resets both the position and the random generator, then records the whole shake: 25 frames of
  // 0.02 s match its 0.5 s.
  auto run = [&](std::uint64_t seed) {
    tr.SetLocalPosition(Vec3(5, 0, 0));
    Random::InitState(seed);
    tw::DOShakePosition(tr, 0.5f, Vec3(1, 2, 0), 20);
    std::vector<Vec3> path;
    for (int i = 0; i < 25; ++i) {
      Step(0.02);
      path.push_back(tr.localPosition());
    }
    return path;
  };
  // The runs happen from left to right, so the second one with seed 7 must repeat the first even
  // though random numbers were drawn in between.
  std::vector<Vec3> a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float moved = 0;
  for (const Vec3& p : a) {
    Vec3 off = p - Vec3(5, 0, 0);
    moved = std::max(moved, glm::length(off));
    // The strength is a limit for each axis separately: 1 in x, 2 in y, and no movement at all in
    // z.
    EXPECT_LE(std::fabs(off.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(off.y), 2.0f + 1e-4f);
    EXPECT_EQ(off.z, 0.0f);
  }
  // Rules out a shake that hardly moves, which would satisfy the limits above.
  EXPECT_GT(moved, 0.2f);
  EXPECT_EQ(a.back(), Vec3(5, 0, 0));
}

TEST_F(TransformTweensTest, ShakeRotationEndsOnTheStartRotation) {
  tr.SetLocalEulerAngles(Vec3(10, 20, 0));
  Quat start = tr.localRotation();
  tw::DOShakeRotation(tr, 0.3f, 30.0f);
  Step(0.1);
  // A third of the way through, the rotation must have left its start. After the remaining 0.2 s
  // it has to be back on it exactly.
  EXPECT_GT(AngleBetween(tr.localRotation(), start), 0.5f);
  Step(0.1, 2);
  EXPECT_EQ(tr.localRotation(), start);
}

TEST_F(TransformTweensTest, PathWalksThePointsAtConstantSpeed) {
  // Straight: two legs of equal length, so halfway is the corner.
  tw::DOPath(tr, {Vec3(2, 0, 0), Vec3(2, 2, 0)}, 1.0f)->SetEase(Ease::Linear);
  // The path is 4 units long counted from the start at the origin, so a quarter of the time covers
  // 1 unit, halfway along the first leg.
  Step(0.25);
  ExpectVec(tr.position(), Vec3(1, 0, 0));
  Step(0.25);
  ExpectVec(tr.position(), Vec3(2, 0, 0));
  Step(0.25, 2);
  EXPECT_EQ(tr.position(), Vec3(2, 2, 0));

  // Curved through a symmetric arch: halfway is the top point, and it bulges above a straight line.
  GameObject* other = GameObject::Create("other");
  Transform& o = other->transform();
  tw::DOPath(o, {Vec3(1, 1, 0), Vec3(2, 0, 0)}, 1.0f, PathType::CatmullRom)->SetEase(Ease::Linear);
  Step(0.125);
  // On straight legs an eighth of the way would be at height 0.25, so the curve has to lie clearly
  // above that.
  EXPECT_GT(o.position().y, 0.25f + 0.02f);
  Step(0.125, 3);
  ExpectVec(o.position(), Vec3(1, 1, 0), 2e-3f);
  Step(0.25, 2);
  EXPECT_EQ(o.position(), Vec3(2, 0, 0));
}

TEST_F(TransformTweensTest, RelativePathIsOffsetFromTheStart) {
  tr.SetPosition(Vec3(0, 0, 10));
  // Both points are offsets from the start and do not build on each other: the end is (0, 0, 10) +
  // (1, 1, 0). Chained offsets would end at y = 2.
  tw::DOPath(tr, {Vec3(0, 1, 0), Vec3(1, 1, 0)}, 0.5f)->SetRelative();
  Step(0.25, 2);
  ExpectVec(tr.position(), Vec3(1, 1, 10));
}
