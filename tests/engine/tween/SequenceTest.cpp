/*
 * Checks that a sequence places tweens, callbacks and intervals on one timeline and plays them in
 * that order, whatever the frame length. The tests build a sequence, step the engine's clock and
 * compare the animated value or a list of recorded events. They share the fixture's value and
 * event list, which the tween callbacks write to. Further tests cover loops, killing, easing of
 * the timeline, nesting, and the tweens a sequence refuses.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "TweenTestUtil.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
// Adds tweens that write their start and end into the shared event list, so a test can compare the
// order of events with one expected list.
class SequenceTest : public TweenFixture {
 protected:
  // A tween of its own float that records when it starts and completes.
  TweenHandle Recorded(const std::string& name, float duration) {
    // The setter does nothing, because the order of events matters here and not the value.
    auto t = Tweens::Float(0, 1, duration, [](float) {});
    t->OnStart([this, name] { events.push_back(name + " start"); });
    t->OnComplete([this, name] { events.push_back(name + " done"); });
    return t;
  }
  // A: 0-1, B joins at 0-0.5, C inserted at 0.25-0.5, cb1 at 1, interval 1-1.5, cb2 at 1.5.
  SequenceHandle Timeline() {
    // Append puts an item at the current end, while Join reuses the start of the item appended
    // before it. B therefore starts at 0 with A, and cb1 waits for A's end at 1. C is placed by
    // its absolute time and does not move the end.
    auto s = Tweens::Sequence();
    s->Append(Recorded("A", 1.0f))
        .Join(Recorded("B", 0.5f))
        .Insert(0.25f, Recorded("C", 0.25f))
        .AppendCallback([this] { events.push_back("cb1"); })
        .AppendInterval(0.5f)
        .AppendCallback([this] { events.push_back("cb2"); });
    s->OnComplete([this] { events.push_back("sequence done"); });
    return s;
  }
};

// Items due at the same moment keep the order in which they were added: A starts before B at 0,
// and B ends before C at 0.5. At 1 s A has to finish before cb1 runs.
const std::vector<std::string> kTimelineOrder = {"A start", "B start", "C start", "B done", "C done",
                                                 "A done",  "cb1",     "cb2",     "sequence done"};

// One way of moving the sequence from start to end. A plain function pointer is enough because the
// lambdas capture nothing.
struct DriveCase {
  const char* name;
  void (*drive)(Engine& e, Sequence& s);
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }
class SequenceOrder : public SequenceTest, public ::testing::WithParamInterface<DriveCase> {
 protected:
  SequenceHandle Build() { return Timeline(); }
};
}  // namespace

// The events and their order must be the same for each way of stepping, and the sequence has to be
// inactive at the end.
TEST_P(SequenceOrder, EventsFollowTheTimelineHoweverItIsStepped) {
  auto s = Build();
  EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
  GetParam().drive(engine, *s);
  EXPECT_EQ(events, kTimelineOrder);
  EXPECT_FALSE(s->IsActive());
}

// Coarse frames make several events fall into one step. With 0.3 s frames, the first one crosses
// C's start at 0.25, the second both ends at 0.5, and the fourth A's end together with cb1.
INSTANTIATE_TEST_SUITE_P(
    Drive, SequenceOrder,
    ::testing::Values(DriveCase{"FineFrames", [](Engine& e, Sequence&) { e.StepSeconds(1.6, 0.01); }},
                      DriveCase{"CoarseFrames", [](Engine& e, Sequence&) { e.StepSeconds(1.8, 0.3); }},
                      DriveCase{"OneRealTimeFrame",
                                [](Engine& e, Sequence& s) {
                                  s.SetUpdate(true);
                                  // A single frame of 5 s covers the full 1.5 s, so the nine
                                  // events must fire in order within one step.
                                  e.Step(5.0);
                                }},
                      DriveCase{"Complete", [](Engine&, Sequence& s) { s.Complete(); }}),
    [](const ::testing::TestParamInfo<DriveCase>& i) { return std::string(i.param.name); });

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheSequence) {
  auto s = Tweens::Sequence();
  auto late = ValueTo(1, 1);
  // Appending hands the tween over from the runner to the sequence; from then on the interval
  // delays it by 1 s.
  s->AppendInterval(1.0f).Append(late);
  Step(0.25, 2);
  EXPECT_EQ(value, 0.0f);  // would be 0.5 if the runner also played it
  EXPECT_TRUE(late->IsNested());
  // The nested tween does not count, only the sequence that drives it.
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  Step(0.25, 4);
  // 1.5 s have passed, which is 0.5 s into the delayed tween and so halfway.
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  s->Pause();
  // Pausing the parent has to hold the child too: another second passes without a change.
  Step(0.25, 4);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
}

// Expected values at four moments for one loop type.
struct SeqLoopCase {
  const char* name;
  LoopType type;
  float at[4];  // two appended moves 0->1->2 (1 s each), two loops, at 0.5, 1.5, 2.5, 4.0 s
};
void PrintTo(const SeqLoopCase& c, std::ostream* os) { *os << c.name; }
class SequenceLoops : public SequenceTest, public ::testing::WithParamInterface<SeqLoopCase> {};

TEST_P(SequenceLoops, TweensRewindOrPlayBack) {
  const SeqLoopCase& c = GetParam();
  int ticks = 0;
  auto s = Tweens::Sequence();
  // The second move starts from where the first one ends, so one pass runs 0 to 1 to 2 in 2 s.
  s->Append(ValueTo(1, 1)).Append(ValueTo(2, 1)).InsertCallback(0.5f, [&] { ++ticks; });
  s->SetLoops(2, c.type);
  const double times[4] = {0.5, 1.5, 2.5, 4.0};
  double now = 0;
  for (int i = 0; i < 4; ++i) {
    // Steps by the difference to the previous moment. Adding 0.5 before the cast rounds to the
    // nearest frame count, as a quotient just under 10 would otherwise be cut to 9.
    Step(0.1, static_cast<int>((times[i] - now) / 0.1 + 0.5));
    now = times[i];
    EXPECT_NEAR(value, c.at[i], 1e-4f) << "at " << now << " s";
  }
  EXPECT_EQ(ticks, 2);  // the callback at 0.5 s is crossed once in each loop
  EXPECT_FALSE(s->IsActive());
}

// At 2.5 s the second loop is half a second old. Restart has gone back to 0 and reached 0.5, while
// Yoyo runs backwards from 2 and is at 1.5. They end on 2 and 0.
INSTANTIATE_TEST_SUITE_P(Loops, SequenceLoops,
                         ::testing::Values(SeqLoopCase{"Restart", LoopType::Restart, {0.5f, 1.5f, 0.5f, 2.0f}},
                                           SeqLoopCase{"Yoyo", LoopType::Yoyo, {0.5f, 1.5f, 1.5f, 0.0f}}),
                         [](const ::testing::TestParamInfo<SeqLoopCase>& i) { return std::string(i.param.name); });

// A plain kill freezes the value and fires no callbacks. A completing kill jumps to the end and
// still runs the timeline callback before the completion one.
TEST_F(SequenceTest, KillStopsTheSequenceAndItsTweens) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    // Both passes share the fixture's value and event list, so they are reset before the second
    // one.
    value = 0;
    events.clear();
    auto s = Tweens::Sequence();
    s->Append(ValueTo(1, 1)).AppendCallback([this] { events.push_back("cb"); });
    s->OnComplete([this] { events.push_back("done"); });
    Step(0.25);
    s->Kill(complete);
    // Read after the kill, so that the 2 s of stepping below would reveal a tween that is still
    // running.
    float at = value;
    Step(0.25, 8);
    EXPECT_EQ(value, complete ? 1.0f : at);
    EXPECT_EQ(events, complete ? (std::vector<std::string>{"cb", "done"}) : std::vector<std::string>{});
  }
}

TEST_F(SequenceTest, PrependIntervalAndSequenceEaseShiftTheTimeline) {
  auto s = Tweens::Sequence();
  EXPECT_EQ(s->GetEase(), Ease::Linear);
  s->Append(ValueTo(1, 1)).PrependInterval(1.0f);
  s->SetEase(Ease::InQuad);
  Step(0.25, 6);  // 1.5 of 2 s; InQuad(0.75) * 2 s = 1.125 s on the timeline
  // The prepended interval moves the tween's start to 1 s, so 1.125 s on the timeline is 0.125 s
  // into it.
  EXPECT_NEAR(value, 0.125f, 1e-4f);
  Step(0.25, 2);
  EXPECT_EQ(value, 1.0f);
}

// The inner timeline starts at 0.5 s of the outer one, so its callback fires there and its tween
// runs from 0.5 to 1 s. After three frames, at 0.75 s, the value is half done.
TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  auto inner = Tweens::Sequence();
  inner->AppendCallback([this] { events.push_back("inner cb"); }).Append(ValueTo(1, 0.5f)->SetEase(Ease::Linear));
  auto outer = Tweens::Sequence();
  outer->AppendCallback([this] { events.push_back("outer cb"); }).AppendInterval(0.5f).Append(inner);
  Step(0.25, 3);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Step(0.25);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"outer cb", "inner cb"}));
  EXPECT_FALSE(outer->IsActive());
}

// A tween that has already started on its own is refused and stays independent. An endless one is
// accepted but cut to a single pass, since it would otherwise have no end on the timeline.
TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  Log::Capture log;
  auto running = ValueTo(1, 1);
  Step(0.25);  // started on its own
  auto endless = ValueTo(1, 1);
  endless->SetLoops(-1);
  auto s = Tweens::Sequence();
  s->Append(running).Append(endless);
  EXPECT_TRUE(log.ContainsPart("already started"));
  EXPECT_TRUE(log.ContainsPart("endless loops"));
  // Just the endless tween was taken in.
  EXPECT_EQ(s->EntryCount(), 1u);
  EXPECT_FLOAT_EQ(s->Duration(), 1.0f);  // the endless one plays once
  EXPECT_FALSE(running->IsNested());
  // This step starts the sequence itself, after which a further Append is refused and logged.
  Step(0.25);
  s->Append(ValueTo(2, 1));
  EXPECT_TRUE(log.ContainsPart("sequence has already started"));
}
