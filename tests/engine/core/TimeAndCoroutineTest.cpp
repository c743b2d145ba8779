/*
 * Drives a real engine with a hand-advanced clock and checks how frame time becomes fixed steps,
 * scaled time, coroutine wake-ups and delayed calls. The tests put a small recording component on
 * an object, step the engine by exact amounts, and then read the counters or the list of labels
 * that the component filled in. Nothing sleeps, so three seconds of waiting are just 150 steps of
 * 0.02 s. Time scale, pending waits and the running-coroutine count belong to the engine that each
 * test gets afresh from its fixture. The order of calls matters: whatever is started or changed
 * between two steps is seen by the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class CoreTime : public ::testing::Test {
 protected:
  // Must stay declared before the engine, which is given its address: members are built in this
  // order and destroyed in reverse, so the clock exists for the engine's whole life.
  ManualClock clock;
  Engine engine{&clock};
};

class StepCounter : public Component {
 public:
  int fixed = 0, updates = 0;
  // Delta time as seen inside the last FixedUpdate; it stays 0 if no fixed step has run.
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

}  // namespace

// One row of the table: the expected count is the capped frame time, times the scale, summed over
// the frames and divided by the 0.02 s step.
struct FixedCase {
  double frame;     // real seconds of one frame
  int frames;
  float timeScale;
  int expectedSteps;
};

class FixedSteps : public CoreTime, public ::testing::WithParamInterface<FixedCase> {};

// Update must run once per frame whatever the scale, while FixedUpdate follows accumulated game
// time. With 1/60 s frames, 60 updates therefore go with 50 fixed steps, so some frames have none.
TEST_P(FixedSteps, CountMatchesAccumulatedTime) {
  auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
  engine.SetTimeScale(GetParam().timeScale);
  engine.StepFrames(GetParam().frames, GetParam().frame);
  EXPECT_EQ(c->fixed, GetParam().expectedSteps);
  EXPECT_EQ(c->updates, GetParam().frames);
  // The paused row runs no fixed step, so there is no recorded delta to compare. In the other rows
  // FixedUpdate must see the step length and not the frame length, even for 0.1 s frames.
  if (c->fixed) {
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
  }
}

// The 2 s row shows that the remainder is carried over: 1/3 s holds 16 whole steps of 0.02 s, two
// frames hold 33 and three hold 50. Dropping the rest after each frame would give 48.
INSTANTIATE_TEST_SUITE_P(Core, FixedSteps,
                         ::testing::Values(FixedCase{0.02, 50, 1.0f, 50},      // one step a frame
                                           FixedCase{1.0 / 60, 60, 1.0f, 50},  // short frames: 1 s -> 50 steps
                                           FixedCase{0.005, 4, 1.0f, 1},       // four short frames make one step
                                           FixedCase{0.1, 10, 1.0f, 50},       // long frames: 5 steps each
                                           FixedCase{2.0, 3, 1.0f, 50},        // each capped at 1/3 s: 1 s in all
                                           FixedCase{0.02, 50, 0.0f, 0},       // paused
                                           FixedCase{0.02, 50, 0.5f, 25}));

// A 1 s frame reads as 1/3 s of game time but a full second unscaled. At half speed a 0.1 s frame
// is under the cap and reads as 0.05.
TEST_F(CoreTime, DeltaTimeIsCappedAndScaledUnscaledIsNot) {
  engine.Step(1.0);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f, 1e-6);
  engine.SetTimeScale(0.5f);
  engine.Step(0.1);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
}

namespace {
// Each coroutine writes a label before or after its waits, so the list shows how far it got and in
// which order.
class Sequencer : public Component {
 public:
  std::vector<std::string> steps;
  Coroutine Scaled() {
    steps.push_back("scaled-start");
    co_await WaitForSeconds(1.0);
    steps.push_back("scaled-done");
  }
  Coroutine Real() {
    steps.push_back("real-start");
    co_await WaitForSecondsRealtime(1.0);
    steps.push_back("real-done");
  }
  Coroutine Child() {
    co_await WaitForSeconds(0.5);
    steps.push_back("child");
  }
  Coroutine Parent() {
    steps.push_back("parent-start");
    // Awaiting another coroutine suspends this one until the child has finished, its own wait
    // included.
    co_await Child();
    steps.push_back("parent-after-child");
    co_await WaitForNextFrame();
    steps.push_back("parent-next-frame");
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame();
    steps.push_back("end-of-frame");
  }
  // Adds a label in each frame the component is updated, so tests that step frames search the list
  // or clear it first instead of comparing it whole.
  void LateUpdate() override { steps.push_back("late"); }
};

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

TEST_F(CoreTime, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeWaits) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->Scaled());
  s->StartCoroutine(s->Real());
  EXPECT_TRUE(Has(s->steps, "scaled-start"));  // runs at once up to the first wait
  engine.SetTimeScale(0.0f);
  // Three seconds of real time at scale 0: enough for the real-time wait of 1 s, while game time
  // stands still.
  engine.StepSeconds(3.0, 0.02);
  EXPECT_TRUE(Has(s->steps, "real-done"));
  EXPECT_FALSE(Has(s->steps, "scaled-done"));
  engine.SetTimeScale(1.0f);
  // 0.98 s of game time is just short of the 1 s wait. The next two frames bring it to 1.02 s, so
  // the check does not hang on rounding at exactly 1 s.
  engine.StepSeconds(0.98, 0.02);
  EXPECT_FALSE(Has(s->steps, "scaled-done"));
  engine.StepSeconds(0.04, 0.02);
  EXPECT_TRUE(Has(s->steps, "scaled-done"));
}

// The wait starts after one frame, at a time other than zero. 49 frames make 0.98 s and must not
// end it; the 50th makes 1.00 s and must, although 0.02 has no exact binary form.
TEST_F(CoreTime, WaitEndsOnTheFirstFrameAtOrPastItsTime) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  engine.Step(0.02);
  s->StartCoroutine(s->Scaled());
  engine.StepFrames(49, 0.02);
  EXPECT_FALSE(Has(s->steps, "scaled-done"));
  engine.Step(0.02);
  EXPECT_TRUE(Has(s->steps, "scaled-done"));
}

TEST_F(CoreTime, CoroutineStopsWhenObjectIsDeactivatedMidWait) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Sequencer>();
  s->StartCoroutine(s->Scaled());
  engine.StepSeconds(0.5, 0.02);
  // Off and on again with no frame in between: the stop must come from the deactivation itself,
  // not from a later check that finds the object inactive.
  go->SetActive(false);
  go->SetActive(true);  // reactivation does not bring it back
  engine.StepSeconds(2.0, 0.02);
  EXPECT_FALSE(Has(s->steps, "scaled-done"));
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

// Counterpart of the deactivation test: the object stays active, and that is what keeps the
// coroutine going while its component is disabled.
TEST_F(CoreTime, CoroutineSurvivesDisablingOnlyTheComponent) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->Scaled());
  s->SetEnabled(false);
  engine.StepSeconds(1.1, 0.02);
  EXPECT_TRUE(Has(s->steps, "scaled-done"));
}

TEST_F(CoreTime, CoroutineDiesWithItsObject) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Sequencer>();
  s->StartCoroutine(s->Scaled());
  GameObject::Destroy(go);
  engine.StepSeconds(2.0, 0.02);
  // Asks the engine and not the component, whose pointer must not be used once its object is
  // destroyed.
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

TEST_F(CoreTime, StartingOnAnInactiveObjectIsRefusedWithALine) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Sequencer>();
  go->SetActive(false);
  // The capture has to exist before the call, since the refusal is logged during it. An id of 0
  // means that nothing was started.
  Log::Capture cap;
  EXPECT_EQ(s->StartCoroutine(s->Scaled()), 0u);
  EXPECT_TRUE(cap.ContainsPart("is inactive"));
}

TEST_F(CoreTime, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->Parent());
  // The whole list can be compared here because no frame has run yet, so LateUpdate has added
  // nothing.
  EXPECT_EQ(s->steps, (std::vector<std::string>{"parent-start"}));
  // The child's 0.5 s wait ends on the last of these 25 frames. The parent must go on within that
  // same frame, yet its own next-frame wait must hold until one more step.
  engine.StepSeconds(0.5, 0.02);
  ASSERT_TRUE(Has(s->steps, "parent-after-child"));
  EXPECT_FALSE(Has(s->steps, "parent-next-frame"));
  engine.Step(0.02);
  EXPECT_TRUE(Has(s->steps, "parent-next-frame"));
}

TEST_F(CoreTime, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  engine.Step(0.02);
  // Drops the label that LateUpdate left in the first frame, so that the list holds one frame's
  // order alone.
  s->steps.clear();
  s->StartCoroutine(s->EndOfFrame());
  engine.Step(0.02);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"late", "end-of-frame"}));
}

TEST_F(CoreTime, StopCoroutineById) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  CoroutineId id = s->StartCoroutine(s->Scaled());
  s->StopCoroutine(id);
  engine.StepSeconds(2, 0.02);
  EXPECT_FALSE(Has(s->steps, "scaled-done"));
}

TEST_F(CoreTime, InvokesRunOnGameTimeSurviveDeactivationAndCancel) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Sequencer>();
  int once = 0, repeats = 0;
  // The callbacks capture the counters by reference, so the counters must outlive every step in
  // which a call can still fire.
  s->Invoke([&] { ++once; }, 0.5f, "once");
  s->InvokeRepeating([&] { ++repeats; }, 0.1f, 0.2f, "rep");
  EXPECT_TRUE(s->IsInvoking("once"));
  go->SetActive(false);
  engine.StepSeconds(1.0, 0.02);  // fires at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeats, 5);
  EXPECT_FALSE(s->IsInvoking("once"));
  // Without the cancel, another second would bring five more calls. The count staying at 5 shows
  // that the name given at the start finds the repeating call.
  s->CancelInvoke("rep");
  engine.StepSeconds(1.0, 0.02);
  EXPECT_EQ(repeats, 5);
  // At scale 0 the new 0.1 s delay never runs out, although a full second of real time passes.
  engine.SetTimeScale(0);
  s->Invoke([&] { ++once; }, 0.1f);
  engine.StepSeconds(1.0, 0.02);
  EXPECT_EQ(once, 1);
}

TEST_F(CoreTime, FrameOrderIsTheDocumentedOne) {
  std::vector<std::string> order;
  struct Probe : Component {
    std::vector<std::string>* out;
    explicit Probe(std::vector<std::string>* o) : out(o) {}
    void FixedUpdate() override { out->push_back("FixedUpdate"); }
    void Update() override { out->push_back("Update"); }
    void LateUpdate() override { out->push_back("LateUpdate"); }
    Coroutine Loop() {
      for (;;) {
        co_await WaitForNextFrame();
        out->push_back("coroutine");
      }
    }
    Coroutine Eof() {
      for (;;) {
        co_await WaitForEndOfFrame();
        out->push_back("end-of-frame");
      }
    }
  };
  auto* p = GameObject::Create("p")->AddComponent<Probe>(&order);
  for (Phase ph : {Phase::Input, Phase::PhysicsStep, Phase::Contacts, Phase::PreUpdate, Phase::Animation,
                   Phase::Tweens, Phase::Render, Phase::FrameEnd}) {
    // Indexed by the numeric value of the phase, so the names must stand in the order of the
    // enum's values.
    static const char* names[] = {"input", "physics", "contacts", "pre-update", "animation", "tweens", "render", "frame-end"};
    std::string n = names[static_cast<int>(ph)];
    // The label is copied into the hook because it ends with this loop pass; the list is captured
    // by reference so that hooks and component write to the same one.
    engine.AddHook(ph, [&order, n] { order.push_back(n); });
  }
  engine.Step(0.02);
  p->StartCoroutine(p->Loop());
  p->StartCoroutine(p->Eof());
  // Starting the two loops runs them to their first wait without a label. Clearing here leaves
  // just the next frame, whose 0.02 s gives exactly one FixedUpdate and physics step.
  order.clear();
  engine.Step(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "FixedUpdate", "physics", "contacts", "pre-update", "Update",
                                             "coroutine", "animation", "LateUpdate", "tweens", "end-of-frame",
                                             "render", "frame-end"}));
}

namespace {
// Starts a coroutine on its owner when it goes, as a local of a coroutine frame may.
struct StartsOnExit {
  Sequencer* owner;
  ~StartsOnExit() { owner->StartCoroutine(owner->Scaled()); }
};
class Relay : public Sequencer {
 public:
  Coroutine HoldsAStarter() {
    // Lives in the coroutine's frame, so its destructor runs when the frame is destroyed, even
    // while suspended in the wait. Ten seconds is longer than the test runs, so the wait does not
    // end by itself.
    StartsOnExit starter{this};
    co_await WaitForSeconds(10.0);
  }
};
}  // namespace

TEST_F(CoreTime, FinishedCoroutinesMakeRoomForNewOnesWithoutLosingAny) {
  auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
  // Rounds of short coroutines, each started after the last round ended, so later ones run in
  // the places of finished ones; every one of them must still run to its end.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) s->StartCoroutine(s->Scaled());
    engine.StepSeconds(1.1, 0.02);
  }
  // Three rounds of four give 12. A lower count would mean that a coroutine was lost or
  // overwritten when its place was used again.
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "scaled-done"), 12);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

TEST_F(CoreTime, ACoroutineStartedWhileAStoppedOneIsTornDownRuns) {
  auto* r = GameObject::Create("r")->AddComponent<Relay>();
  CoroutineId id = r->StartCoroutine(r->HoldsAStarter());
  r->StartCoroutine(r->Scaled());  // a second record in use meanwhile
  engine.Step(0.02);
  r->StopCoroutine(id);
  engine.Step(0.02);  // the stopped frame goes, and its local starts another
  // The two are the one started directly and the one started by the destructor. Both finish within
  // the next 1.1 s, which gives the two labels counted below.
  EXPECT_EQ(engine.runningCoroutines(), 2u);
  engine.StepSeconds(1.1, 0.02);
  EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "scaled-done"), 2);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}
