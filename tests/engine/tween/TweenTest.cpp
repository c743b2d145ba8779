/*
 * Checks tweens by advancing a hand-driven engine in fixed steps and reading what was written.
 * Many tests animate the fixture's value through a getter and a setter: they make the tween, then
 * call Step, because playback advances with the engine's frames, while Complete, Kill(true) and
 * Restart write at once. Counters captured by the callbacks show how often a tween reported a loop
 * or its end. Later tests turn to targets, time scale, tweens changed from inside an update,
 * coroutines, and the runner and record pool behind them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>

#include "TweenTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolAllocator.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
class TweenTest : public TweenFixture {};
}  // namespace

// Halfway through, OutQuad gives 1 - (1 - 0.5)^2 = 0.75 of the way. The last four steps run past
// the end to show that completion is reported once and the tween has left the active count.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
  auto t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 0.3f, 1.0f);
  EXPECT_EQ(t->GetEase(), Ease::OutQuad);
  int completes = 0;
  t->OnComplete([&] { ++completes; });
  Step(0.25, 2);
  EXPECT_NEAR(value, 0.3f * 0.75f, 1e-6f);
  EXPECT_TRUE(t->IsActive());
  Step(0.25, 2);
  EXPECT_EQ(value, 0.3f);  // exactly, not 0.3 plus rounding
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
  Step(0.25, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  // The getter runs when playback begins, so the start is 6 and halfway is 6 + (10 - 6) * 0.5 = 8.
  // A start taken at creation would give 5.
  auto t = ValueTo(10, 1);
  value = 6;  // changed after creation, before the first update
  Step(0.25, 2);
  EXPECT_NEAR(value, 8.0f, 1e-5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 2;
  ValueTo(3, 1)->SetRelative();
  Step(0.25, 4);
  EXPECT_EQ(value, 5.0f);
}

// --- loops ---------------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  LoopType type;
  float at[4];  // value 0 -> 1 over 1 s, two loops, sampled at 0.5, 1.0, 1.5 and 2.0 s
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
class LoopTable : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTable, ValuesThroughTwoLoops) {
  const LoopCase& c = GetParam();
  int steps = 0, completes = 0;
  auto t = ValueTo(1, 1);
  t->SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  for (int i = 0; i < 4; ++i) {
    Step(0.25, 2);
    EXPECT_NEAR(value, c.at[i], 1e-5f) << "at " << 0.5 * (i + 1) << " s";
  }
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(t->CompletedLoops(), 2);
}

// A loop boundary already belongs to the next loop: at 1.0 s Restart is back at 0. At 2.0 s no
// loop follows, so it rests on 1. Incremental starts its second loop where the first ended, hence
// 1 + 0.5 at 1.5 s.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTable,
                         ::testing::Values(LoopCase{"Restart", LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
                                           LoopCase{"Yoyo", LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
                                           LoopCase{"Incremental", LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}}),
                         [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  auto t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  t->SetLoops(2, LoopType::Yoyo);  // OutQuad
  // Easing afresh from the end would give 1 - OutQuad(0.25) = 0.5625 here instead.
  Step(0.25, 5);                   // 0.25 s into the way back: OutQuad(0.75)
  EXPECT_NEAR(value, 0.9375f, 1e-5f);
}

TEST_F(TweenTest, BigStepsCrossSeveralLoopsAndCountThemAll) {
  int steps = 0;
  auto t = ValueTo(1, 0.1f);
  t->SetLoops(5, LoopType::Yoyo).SetUpdate(true).OnStepComplete([&] { ++steps; });
  // At 0.1 s a loop, two loops finish and the third, which runs forwards, is half done. Both
  // finished loops report within this one frame.
  Step(0.25);  // 2.5 loops in one update
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  Step(0.25);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(value, 1.0f);  // five yoyo loops end at the end value
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheLoop) {
  int completes = 0;
  auto t = ValueTo(1, 1);
  t->SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  EXPECT_TRUE(std::isinf(t->Duration()));
  Step(0.25, 42);  // 10.5 s: loop 10 runs forwards
  EXPECT_TRUE(t->IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_EQ(t->CompletedLoops(), 10);
  // With no last loop to jump to, completing finishes the loop in progress. Loop 10 counts from 0
  // and runs forwards, so that is 1.
  t->Complete();
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
}

// --- delay, kill, complete -----------------------------------------------------------------------

TEST_F(TweenTest, DelayHoldsTheStartThenPlaysTheFullDuration) {
  bool started = false;
  auto t = ValueTo(1, 1);
  t->SetDelay(0.5f).OnStart([&] { started = true; });
  // Set during the delay and still picked up, because the start is read once the delay is over:
  // 0.2 + 0.8 * 0.5 = 0.6 at the midpoint.
  value = 0.2f;
  Step(0.25);
  EXPECT_FALSE(started);
  EXPECT_EQ(value, 0.2f);
  EXPECT_EQ(t->Elapsed(), 0.0f);
  // This frame uses up the delay exactly. Elapsed leaves the delay out, so it reads 0.5 two frames
  // later.
  Step(0.25);
  EXPECT_TRUE(started);
  Step(0.25, 2);  // 0.5 s after the delay
  EXPECT_NEAR(t->Elapsed(), 0.5f, 1e-5f);
  EXPECT_NEAR(value, 0.6f, 1e-5f);
  Step(0.25, 2);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t->IsActive());
}

// One way to stop a tween; landsOnEnd tells whether it jumps to the end value and reports
// completion.
struct StopCase {
  const char* name;
  void (*stop)(Tween&);
  bool landsOnEnd;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
class StopTable : public TweenFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTable, MidwayAndBeforeTheDelayIsOver) {
  const StopCase& c = GetParam();
  // With the 2 s delay the tween is stopped before it has begun; before is then 0, and a
  // completing stop must still land on 4.
  for (float delay : {0.0f, 2.0f}) {
    SCOPED_TRACE(delay);
    value = 0;
    int completes = 0;
    auto t = ValueTo(4, 1);
    t->SetDelay(delay).OnComplete([&] { ++completes; });
    Step(0.25, 2);
    float before = value;
    c.stop(*t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(value, c.landsOnEnd ? 4.0f : before);
    EXPECT_EQ(completes, c.landsOnEnd ? 1 : 0);
    // Three more seconds outlast the 2 s delay and the 1 s run, so a tween that was still alive
    // would show itself.
    Step(0.25, 12);
    EXPECT_EQ(value, c.landsOnEnd ? 4.0f : before);  // stays put
    EXPECT_EQ(completes, c.landsOnEnd ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stop, StopTable,
    ::testing::Values(StopCase{"KillSilently", [](Tween& t) { t.Kill(); }, false},
                      StopCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, true},
                      StopCase{"Complete", [](Tween& t) { t.Complete(); }, true}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, PauseHoldsAndRestartReplaysFromTheStart) {
  auto t = ValueTo(1, 1);
  Step(0.25, 2);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  Step(0.25, 4);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  t->Play();
  Step(0.25, 2);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t->IsActive());
  t->Restart();  // a finished tween plays again
  // Read without a Step in between: Restart writes the start value itself.
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(t->IsPlaying());
  Step(0.25);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
}

// Id and target are separate keys. KillTarget(a) takes both of a's tweens, including one marked
// "hud", which leaves a single match for the id; passing true sends that one to its end value.
TEST_F(TweenTest, KillByIdAndByTarget) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float x = 0, y = 0, z = 0;
  Tweens::To(a, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)->SetId("hud");
  Tweens::To(a, [&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
  Tweens::To(b, [&] { return z; }, [&](float v) { z = v; }, 1.0f, 1.0f)->SetId("hud");
  EXPECT_TRUE(Tweens::IsTweening(a));
  Step(0.25);
  EXPECT_EQ(Tweens::KillTarget(a), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::Kill("hud", true), 1);  // only b's is still alive
  EXPECT_EQ(z, 1.0f);
  float xWas = x, yWas = y;
  Step(0.25, 3);
  EXPECT_EQ(x, xWas);
  EXPECT_EQ(y, yWas);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// --- targets -------------------------------------------------------------------------------------

namespace {
// Destroys an object in its Update, as game code does mid-frame.
class DestroyOnUpdate : public Component {
 public:
  explicit DestroyOnUpdate(GameObject* victim) : victim_(victim) {}
  bool armed = false;
  void Update() override {
    // The killer stays armed in later frames, when the victim is gone and the Ref reads as null,
    // so the check keeps Destroy from being called on it again.
    if (armed && victim_) GameObject::Destroy(victim_.get());
  }

 private:
  Ref<GameObject> victim_;
};
}  // namespace

TEST_F(TweenTest, TweenOnADestroyedTargetStopsWithoutWritingOrCallingBack) {
  for (bool midFrame : {false, true}) {
    SCOPED_TRACE(midFrame ? "destroyed in Update" : "destroyed between frames");
    GameObject* go = GameObject::Create("ball");
    auto* killer = GameObject::Create("killer")->AddComponent<DestroyOnUpdate>(go);
    Ref<GameObject> ref(go);
    int writes = 0, updates = 0, completes = 0;
    auto move = tw::DOMove(go->transform(), Vec3(10, 0, 0), 1.0f);
    move->SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    auto custom = Tweens::To(go, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f);
    custom->OnComplete([&] { ++completes; });
    Step(0.25, 2);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 1e-4f);
    int updatesBefore = updates, writesBefore = writes;
    // Here the target dies while the next frame is under way, so the counts must hold from that
    // very frame on.
    if (midFrame) killer->armed = true;
    else GameObject::Destroy(go);
    Step(0.25, 6);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(custom->IsActive());
    // Completing it afterwards stays quiet too.
    move->Kill(true);
    EXPECT_EQ(completes, 0);
    GameObject::Destroy(&killer->gameObject());
    Step(0.25);
  }
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTimeIsStopped) {
  float scaled = 0, real = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  auto r = Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f);
  r->SetEase(Ease::Linear).SetUpdate(true);
  // At scale 0 the tween with SetUpdate(true) alone advances. At 0.5 later on, two frames of 0.25
  // s give the other one 0.25 s of progress.
  engine.SetTimeScale(0);
  Step(0.25, 2);
  EXPECT_NEAR(real, 0.5f, 1e-5f);
  EXPECT_EQ(scaled, 0.0f);
  Step(0.25, 2);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(scaled, 0.0f);
  engine.SetTimeScale(0.5f);
  Step(0.25, 2);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
}

// --- the runner ----------------------------------------------------------------------------------

TEST_F(TweenTest, CallbacksCreateAndKillTweensDuringTheUpdate) {
  std::vector<float> later;
  TweenHandle victim;
  auto first = ValueTo(1, 0.5f);
  first->OnUpdate([&] {
    if (victim) victim->Kill();
  });
  first->OnComplete([&] {
    Tweens::Float(0, 1, 0.5f, [&](float v) { later.push_back(v); })->SetEase(Ease::Linear);
  });
  float other = 0;
  // Made after first, so it is updated after it; the outcome below rests on that order.
  victim = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  Step(0.25);
  EXPECT_EQ(other, 0.0f);  // killed by the earlier tween's OnUpdate before it moved
  EXPECT_FALSE(victim->IsActive());
  Step(0.25);
  EXPECT_TRUE(later.empty());  // made in this update: starts in the next
  Step(0.25);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NEAR(later[0], 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillingItselfInOnUpdateSkipsOnComplete) {
  int completes = 0;
  TweenHandle t = ValueTo(1, 0.25f);
  // The step of 0.5 s overshoots the 0.25 s duration, so OnUpdate and the end fall in one update;
  // the kill has to take effect between them.
  t->OnUpdate([&] { t->Kill(); }).OnComplete([&] { ++completes; });
  Step(0.5);
  EXPECT_EQ(completes, 0);
  t.reset();
}

namespace {
// Starts a tween from its first Update.
class StartsTween : public Component {
 public:
  float value = 0;
  bool made = false;
  void Update() override {
    if (made) return;
    made = true;
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  }
};
}  // namespace

TEST_F(TweenTest, TweenMadeInUpdateFirstMovesInTheNextFrame) {
  auto* c = GameObject::Create("c")->AddComponent<StartsTween>();
  Step(0.25);
  EXPECT_TRUE(c->made);
  EXPECT_EQ(c->value, 0.0f);
  Step(0.25);
  EXPECT_NEAR(c->value, 0.25f, 1e-5f);
}

namespace {
// Waits for a tween in a coroutine and records the value found on resuming. Start launches Wait,
// which goes through tween and later watched, so both must be set before Start runs.
class Waiter : public Component {
 public:
  TweenHandle tween;
  bool done = false;
  float valueWhenDone = -1;
  float* watched = nullptr;
  void Start() override { StartCoroutine(Wait()); }
  Coroutine Wait() {
    co_await tween->WaitForCompletion();
    done = true;
    valueWhenDone = *watched;
  }
};
}  // namespace

TEST_F(TweenTest, CoroutineWaitsForCompletion) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->tween = ValueTo(1, 0.5f);
  w->watched = &value;
  Step(0.25, 2);
  EXPECT_FALSE(w->tween->IsActive());
  // The tween has ended by now; one more frame is allowed for the coroutine to resume.
  Step(0.25);
  EXPECT_TRUE(w->done);
  EXPECT_EQ(w->valueWhenDone, 1.0f);
}

TEST_F(TweenTest, RunnerBelongsToItsEngine) {
  EXPECT_EQ(TweenRunner::Find(engine), TweenRunner::Current());
  EXPECT_EQ(&TweenRunner::Install(engine), TweenRunner::Current());  // once per engine
  auto t = ValueTo(1, 1);
  {
    // A second engine has its own runner; the first one's tweens do not move with it.
    ManualClock c2;
    Engine e2(&c2);
    TweenRunner* r2 = TweenRunner::Current();
    EXPECT_NE(r2, TweenRunner::Find(engine));
    // Four frames make 1 s, enough to finish t if the runners shared their tweens.
    e2.StepFrames(4, 0.25);
    EXPECT_EQ(value, 0.0f);
  }
}

namespace {
// Tweens started and finished over and over reuse the records of those that finished: the pool
// that holds them takes no more memory after the first round.
TEST_F(TweenTest, FinishedTweensGiveTheirRecordsToNewOnes) {
  // 50 tweens and one sequence take 51 records, and three steps of 0.1 s see them finished. The
  // tweens overwrite the same value in order of creation, so the last, ending on 49, decides it.
  auto round = [&] {
    for (int i = 0; i < 50; ++i) ValueTo(static_cast<float>(i), 0.1f);
    engine::Tweens::Sequence()->AppendInterval(0.1f);
    Step(0.1, 3);
  };
  round();
  ASSERT_EQ(engine::Tweens::ActiveCount(), 0u);
  // The first round sets the baseline; the 20 further rounds need 1020 records and must fit into
  // the blocks already there.
  const std::size_t slabs = engine::SharedRecordPool().slabs();
#if !defined(__SANITIZE_ADDRESS__)  // there the pool hands every block straight to the system
  EXPECT_GE(engine::SharedRecordPool().freeBlocks(), 51u);
#endif
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(engine::SharedRecordPool().slabs(), slabs);
  EXPECT_FLOAT_EQ(value, 49.0f);
}
}  // namespace
