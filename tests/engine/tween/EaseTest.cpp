/*
 * Compares the easing curves with a table of known values and checks rules they share. Each table
 * row becomes a test of its own that samples the curve at a quarter, at half and at both ends. A
 * size check ties the table to the number of eases, and the remaining tests cover clamping of time
 * and the overshoot argument.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseCase {
  Ease ease;
  float quarter;  // f(0.25)
  float half;     // f(0.5)
};
// GoogleTest finds this overload by argument lookup and prints the ease's name instead of raw
// bytes when a case fails.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << EaseName(c.ease); }

// Reference values from the Penner equations, worked out independently of the code under test.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.076120f, 0.292893f},     {Ease::OutSine, 0.382683f, 0.707107f},
    {Ease::InOutSine, 0.146447f, 0.500000f},  {Ease::InQuad, 0.062500f, 0.250000f},
    {Ease::OutQuad, 0.437500f, 0.750000f},    {Ease::InOutQuad, 0.125000f, 0.500000f},
    {Ease::InCubic, 0.015625f, 0.125000f},    {Ease::OutCubic, 0.578125f, 0.875000f},
    {Ease::InOutCubic, 0.062500f, 0.500000f}, {Ease::InQuart, 0.003906f, 0.062500f},
    {Ease::OutQuart, 0.683594f, 0.937500f},   {Ease::InOutQuart, 0.031250f, 0.500000f},
    {Ease::InQuint, 0.000977f, 0.031250f},    {Ease::OutQuint, 0.762695f, 0.968750f},
    {Ease::InOutQuint, 0.015625f, 0.500000f}, {Ease::InExpo, 0.005524f, 0.031250f},
    {Ease::OutExpo, 0.823223f, 0.968750f},    {Ease::InOutExpo, 0.015625f, 0.500000f},
    {Ease::InCirc, 0.031754f, 0.133975f},     {Ease::OutCirc, 0.661438f, 0.866025f},
    {Ease::InOutCirc, 0.066987f, 0.500000f},  {Ease::InBack, -0.064137f, -0.087698f},
    {Ease::OutBack, 0.817410f, 1.087697f},    {Ease::InOutBack, -0.099682f, 0.500000f},
    {Ease::InElastic, -0.005524f, -0.015625f}, {Ease::OutElastic, 0.911612f, 1.015625f},
    {Ease::InOutElastic, 0.011969f, 0.500000f}, {Ease::InBounce, 0.027344f, 0.234375f},
    {Ease::OutBounce, 0.472656f, 0.765625f},  {Ease::InOutBounce, 0.117188f, 0.500000f},
};

// The fixture holds no state; it just carries the row into the test below.
class EaseTable : public ::testing::TestWithParam<EaseCase> {};
}  // namespace

// The ends must be exact, so that a finished tween lands on its target. The inner samples get a
// tolerance because the table is rounded to six decimals: 0.25 to the fourth power is 0.00390625,
// listed as 0.003906.
TEST_P(EaseTable, KnownValues) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 2e-5f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 2e-5f);
  EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Penner, EaseTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(EaseName(i.param.ease)); });

// Compares counts alone, so a newly added ease without a row fails here, but a duplicate row in
// place of a missing one would not.
TEST(Ease, TableCoversEveryEase) { EXPECT_EQ(std::size(kCases), static_cast<std::size_t>(kEaseCount)); }

// Relies on the eases being numbered from 0 up to kEaseCount without gaps.
TEST(Ease, EndsAreExactAndTimeIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    // Just inside the ends the curves are continuous with them.
    EXPECT_NEAR(Evaluate(e, 1e-5f), 0.0f, 5e-3f);
    // The tolerance is this wide because of the circular curves, which are vertical at one end:
    // InCirc at 0.00001 before the end is still about 0.0045 short of 1.
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-5f), 1.0f, 5e-3f);
  }
}

TEST(Ease, OvershootShapesBack) {
  // Without overshoot InBack is a plain cubic; a larger one dips further below zero.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
  // At 0.3 an overshoot of 3 gives about -0.162, while the default gives about -0.080.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.0f), Evaluate(Ease::InBack, 0.3f));
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));
  // An ease without overshoot must ignore the extra argument.
  EXPECT_EQ(Evaluate(Ease::OutQuad, 0.5f, 3.0f), Evaluate(Ease::OutQuad, 0.5f));
}
