/*
 * Checks how the animator chooses states, blends between them and fits into the engine's frame.
 * Tests spawn an animator on the fixture's default controller, set parameters or call Play and
 * CrossFade, step the engine by known amounts, and then read back the state name, normalized time
 * or spine pitch. The spine pitch serves as the measure of a blend because the states used there
 * hold different, known angles. Later tests cover time scale, disabling, and scene objects bound
 * to bones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/core/Component.h"

using namespace engine;
using animtest::AnimFixture;

namespace {

class AnimatorTransitions : public AnimFixture {};

// One scripted run: each step acts on the animator, lets frames of 0.1 s pass, then checks the
// state the animator is in.
struct Step {
  // Runs before the frames of its step, so a parameter set here is seen from the first of them on.
  // With zero frames the check follows the call directly.
  std::function<void(Animator&)> act;
  int frames;
  std::string expect;
};
struct Case {
  std::string name;
  std::vector<Step> steps;
};

// For steps that only let time pass.
auto Nothing = [](Animator&) {};

TEST_F(AnimatorTransitions, Table) {
  // Steps of a case build on one another on the same animator, so frame counts add up. In the
  // looping exit time case 7 + 7 frames reach 1.4, short of the second pass of 0.5 at 1.5; two
  // more frames reach 1.6 and the transition is taken.
  const std::vector<Case> cases = {
      {"entry state plays first", {{Nothing, 1, "Idle"}}},
      {"trigger fires its transition",
       {{[](Animator& a) { a.SetTrigger("Go"); }, 1, "Jump"}}},
      {"trigger is consumed: back at Idle the jump does not repeat",
       {{[](Animator& a) { a.SetTrigger("Go"); }, 1, "Jump"},
        {Nothing, 10, "Idle"},
        {Nothing, 5, "Idle"}}},
      {"a trigger waits until a transition can use it",
       {{[](Animator& a) { a.SetBool("Run", true); }, 1, "Run"},
        {[](Animator& a) { a.SetTrigger("Go"); }, 3, "Run"},
        {[](Animator& a) { a.SetBool("Run", false); }, 1, "Idle"},
        {Nothing, 1, "Jump"}}},
      {"reset trigger cancels it",
       {{[](Animator& a) {
           // Both calls come before any frame, so no transition ever gets to see the trigger set.
           a.SetTrigger("Go");
           a.ResetTrigger("Go");
         },
         2, "Idle"}}},
      {"bool true and false",
       {{[](Animator& a) { a.SetBool("Run", true); }, 1, "Run"},
        {Nothing, 5, "Run"},
        {[](Animator& a) { a.SetBool("Run", false); }, 1, "Idle"}}},
      {"exit time: the jump ends after its clip, not before",
       {{[](Animator& a) { a.SetTrigger("Go"); }, 1, "Jump"},
        {Nothing, 8, "Jump"},  // 0.8 s into the 1 s clip
        {Nothing, 2, "Idle"}}},
      {"looping exit time with a condition waits for the next pass of 0.5",
       {{[](Animator& a) { a.Play("Walk"); }, 7, "Walk"},  // 0.7: past 0.5, Run not set
        {[](Animator& a) { a.SetBool("Run", true); }, 7, "Walk"},  // 1.4: not yet 1.5
        {Nothing, 2, "Rest"}}},
      {"float greater from Any state",
       {{[](Animator& a) { a.SetFloat("Speed", 5.0f); }, 2, "Idle"},  // not greater
        {[](Animator& a) { a.SetFloat("Speed", 6.0f); }, 1, "Slide"}}},
      {"Any state reaches from every state",
       {{[](Animator& a) { a.SetBool("Run", true); }, 1, "Run"},
        {[](Animator& a) { a.SetFloat("Speed", 9.0f); }, 1, "Slide"}}},
      {"Play switches at once, before any frame",
       {{[](Animator& a) {
           a.Play("Rest");
           EXPECT_EQ(a.currentStateName(), "Rest");
         },
         0, "Rest"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Spawn();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].act(*a);
      engine.StepFrames(c.steps[i].frames, 0.1);
      EXPECT_EQ(a->currentStateName(), c.steps[i].expect) << "after step " << i;
    }
    // Each case starts from a fresh animator; the old one is destroyed and a frame is run before
    // the next spawn.
    GameObject::Destroy(&a->gameObject());
    engine.Step(0.1);
  }
  // Also proves that the states and parameters named in the table exist, since an unknown name
  // would have logged an error.
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(AnimatorTransitions, AnyStateDoesNotRestartItsOwnTarget) {
  Animator* a = Spawn();
  // Speed stays at 9 for the whole test, so the condition for entering Slide holds in every later
  // frame too.
  a->SetFloat("Speed", 9.0f);
  engine.Step(0.1);
  ASSERT_EQ(a->currentStateName(), "Slide");
  // Slide was entered at time 0 by the frame above, so five frames of 0.1 s in its 1 s clip give
  // 0.5. Entering it anew each frame would keep the time near 0.
  engine.StepFrames(5, 0.1);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);  // kept playing, not re-entered every frame
}

TEST_F(AnimatorTransitions, CrossfadeBlendsTwoPosesHalfwayAtHalfTheDuration) {
  struct Fade {
    const char* name;
    std::function<void(Animator&)> start;
  };
  const std::vector<Fade> fades = {
      {"CrossFade call", [](Animator& a) { a.CrossFade("Fast", 0.4f); }},
      {"transition with a duration", [](Animator& a) { a.SetTrigger("Fade"); }},
  };
  for (const Fade& f : fades) {
    SCOPED_TRACE(f.name);
    Animator* a = Spawn();
    f.start(*a);
    // A transition is taken in the frame after the trigger; the call starts at once.
    if (a->IsInTransition()) {
      // The call has already begun the fade, so 0.2 s of 0.4 s is half.
      engine.Step(0.2);
    } else {
      // This frame only takes the transition and adds nothing to its progress; the 0.2 s that
      // follow then make the same half as in the other branch.
      engine.Step(0.1);
      ASSERT_TRUE(a->IsInTransition());
      engine.Step(0.2);
    }
    // Until the fade ends the state being left is still the current one, and the target shows only
    // as the next.
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(a->nextStateName(), "Fast");
    EXPECT_NEAR(a->transitionProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(SpinePitch(*a), 45.0f, 0.05f);  // halfway between 0 and 90
    engine.Step(0.2);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "Fast");
    EXPECT_NEAR(SpinePitch(*a), 90.0f, 0.05f);
  }
}

TEST_F(AnimatorTransitions, AnInterruptedCrossfadeBlendsOnFromThePoseOfThatMoment) {
  Animator* a = Spawn();
  a->CrossFade("Fast", 0.4f);
  engine.Step(0.2);  // spine 45
  a->CrossFade("Dance", 0.2f);  // spine 45 in Dance too: the blend must not jump
  EXPECT_NEAR(SpinePitch(*a), 45.0f, 0.05f);
  // The second fade is interrupted too, before any frame has run. The held pose is still 45, so
  // after 0.1 s of 0.2 s half of it is left, 22.5.
  a->CrossFade("Idle", 0.2f);  // from the held 45 towards 0
  engine.Step(0.1);
  EXPECT_NEAR(SpinePitch(*a), 22.5f, 0.05f);
  engine.Step(0.1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_NEAR(SpinePitch(*a), 0.0f, 0.05f);
}

// Reads the animator in Update and LateUpdate of the same frame.
class Probe : public Component {
 public:
  // Keeps a plain pointer without owning it; here the animator sits on the same object as the
  // probe.
  explicit Probe(Animator* a) : animator(a) {}
  void Update() override { inUpdate.push_back(animator->normalizedTime()); }
  void LateUpdate() override { inLateUpdate.push_back(animator->normalizedTime()); }
  Animator* animator;
  std::vector<float> inUpdate, inLateUpdate;
};

TEST_F(AnimatorTransitions, RunsAfterUpdateAndBeforeLateUpdateOnGameTime) {
  Animator* a = Spawn();
  Probe* p = a->gameObject().AddComponent<Probe>(a);
  engine.StepFrames(2, 0.1);
  ASSERT_EQ(p->inUpdate.size(), 2u);
  // In the second frame Update still sees the 0.1 left by the first, while LateUpdate already sees
  // 0.2. That is what places the animator between the two.
  EXPECT_NEAR(p->inUpdate[1], 0.1f, 1e-4f);
  EXPECT_NEAR(p->inLateUpdate[1], 0.2f, 1e-4f);

  engine.SetTimeScale(0.0f);
  engine.StepFrames(3, 0.1);
  EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-4f);
  engine.SetTimeScale(0.5f);
  // 0.2 s at half speed advance the 1 s clip by 0.1, from 0.2 to 0.3.
  engine.Step(0.2);
  EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-4f);
}

TEST_F(AnimatorTransitions, DisabledOrInactiveAnimatorsHoldAndResume) {
  Animator* a = Spawn();
  engine.Step(0.1);
  a->SetEnabled(false);
  // Time spent disabled is lost, not caught up later: the next enabled frame goes from 0.1 to 0.2.
  // The same holds for the inactive object below.
  engine.StepFrames(3, 0.1);
  EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-4f);
  a->SetEnabled(true);
  engine.Step(0.1);
  EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-4f);
  a->gameObject().SetActive(false);
  engine.StepFrames(2, 0.1);
  a->gameObject().SetActive(true);
  engine.Step(0.1);
  EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-4f);
  GameObject::Destroy(&a->gameObject());
  engine.StepFrames(2, 0.1);  // nothing left to step, nothing dangling
}

TEST_F(AnimatorTransitions, BoneMatricesAndBoundBodyPartsFollowThePose) {
  Animator* a = Spawn();
  Transform& root = a->transform();
  root.SetPosition(Vec3(5, 0, 0));
  // The objects carry the names of the skeleton's bones and are nested the same way, which is how
  // both get bound.
  GameObject* hips = GameObject::Create("hips", &root);
  GameObject* spine = GameObject::Create("spine", &hips->transform());
  EXPECT_EQ(a->BindBoneTransforms(), 2);
  // No frame is stepped after this, so the matrices and bound transforms read below must be up to
  // date as soon as Play returns.
  a->Play("Run");  // spine pitched 90 about x; its origin still sits 0.5 above the hips
  const int s = a->BoneIndex("spine");
  Vec3 objectSpine = Vec3(a->BoneMatrix(s)[3]);
  EXPECT_NEAR(objectSpine.y, 1.5f, 1e-4f);  // hips at 1, spine 0.5 above
  // The world matrix adds the object's own placement: the spine is at x = 0 in the object, and the
  // object stands at x = 5.
  Vec3 world = Vec3(a->BoneWorldMatrix(s)[3]);
  EXPECT_NEAR(world.x, 5.0f, 1e-4f);
  EXPECT_NEAR(glm::length(spine->transform().position() - world), 0.0f, 1e-4f);
  EXPECT_LT(AngleBetween(spine->transform().rotation(), EulerQuat(90, 0, 0)), 0.05f);
}

}  // namespace
