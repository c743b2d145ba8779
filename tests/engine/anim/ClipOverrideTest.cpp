/*
 * Replaces clips on single animators and checks that other instances keep their own. An override
 * is keyed by the clip's name, not by the state, so each state playing that clip changes, while
 * states on other clips do not. Setting or clearing one takes effect at once, without a frame in
 * between.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"

using namespace engine;
using animtest::AnimFixture;

namespace {

class ClipOverrides : public AnimFixture {};

TEST_F(ClipOverrides, ReplaceOneClipInOneInstanceOnly) {
  Animator* dancer = Spawn("Dancer");
  Animator* other = Spawn("Other");
  engine.StepFrames(5, 0.1);
  // Five frames have brought Idle to 0.5, and the new clip has to carry on from there instead of
  // starting at 0.
  ASSERT_TRUE(dancer->OverrideClip("A", "Dance"));
  EXPECT_EQ(dancer->currentClip()->name(), "Dance");
  EXPECT_NEAR(dancer->normalizedTime(), 0.5f, 1e-4f);  // same place in the cycle
  EXPECT_NEAR(SpinePitch(*dancer), 45.0f, 0.05f);      // shown at once
  EXPECT_NEAR(SpinePitch(*other), 0.0f, 0.05f);

  dancer->Play("Rest");  // another state on the same clip dances too
  EXPECT_EQ(dancer->currentClip()->name(), "Dance");
  dancer->Play("Run");  // a state on another clip does not
  EXPECT_EQ(dancer->currentClip()->name(), "B");
  other->Play("Rest");
  EXPECT_EQ(other->currentClip()->name(), "A");

  dancer->Play("Idle");
  dancer->ClearOverrides();
  EXPECT_EQ(dancer->currentClip()->name(), "A");
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ClipOverrides, UnknownClipsAreRefusedWithOneLine) {
  Animator* a = Spawn("Dancer");
  EXPECT_FALSE(a->OverrideClip("A", "Tango"));
  // Refused again with the same false result, though the message is not repeated.
  EXPECT_FALSE(a->OverrideClip("A", "Tango"));
  EXPECT_FALSE(a->OverrideClip("Nope", "Dance"));
  EXPECT_EQ(log.Count("Animator on 'Dancer': no clip 'Tango' to override 'A' with"), 1u);
  EXPECT_EQ(log.Count("Animator on 'Dancer': no state of controller 'Test' plays clip 'Nope'"), 1u);
  EXPECT_EQ(a->currentClip()->name(), "A");
}

}  // namespace
