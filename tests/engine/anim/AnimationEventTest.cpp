/*
 * Checks when clip events fire, how often, and which handler receives them. The fixture builds a
 * one-state controller around a clip with a single event and records the fired names in a shared
 * list. Some tests drive the animator by hand through Advance, others through engine frames, and
 * compare the list with the number of times playback passed the event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestUtil.h"

using namespace engine;
using animtest::AnimFixture;
using animtest::Text;

namespace {

class AnimationEvents : public AnimFixture {
 protected:
  // One clip "Ev" of 1 s with one event "Ping" at `at`, in its own controller.
  Animator* WithEvent(bool loop, float at) {
    std::string clip = R"({"clips": [{"name": "Ev", "length": 1, "loop": )" + std::string(loop ? "true" : "false") +
                       R"(, "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]]]}},
                          "events": [{"time": )" + std::to_string(at) + R"(, "function": "Ping"}]}]})";
    // The library is a local and is gone when this returns, so the animator has to play from what
    // the controller itself keeps alive.
    AnimationLibrary l;
    l.LoadSkeleton(Text("skeleton.json", animtest::kSkeleton));
    l.LoadClips(Text("ev.json", clip));
    auto c = l.LoadController(Text("ev_ctrl.json", R"({"states": [{"name": "S", "clip": "Ev"}]})"));
    Animator* a = Spawn("Eventful", c);
    a->SetEventHandler([this](const std::string& fn) { fired.push_back(fn); });
    return a;
  }
  std::vector<std::string> fired;
};

TEST_F(AnimationEvents, EachEventFiresOncePerPass) {
  struct Case {
    const char* name;
    bool loop;
    float at;
    int frames;
    float dt;
    std::size_t expected;
  };
  // The expected count is the number of times the total run passes the event. For the wrap case 20
  // frames of 0.1 s cover 2 s and pass 0.95 and 1.95, so 2; a single frame of 2.5 s passes 0.2,
  // 1.2 and 2.2, so 3.
  const Case cases[] = {
      {"one long frame steps over the event", false, 0.2f, 1, 1.0f, 1},
      {"short frames, clip held at its end afterwards", false, 0.2f, 10, 0.3f, 1},
      {"event at the very end of a clip", false, 1.0f, 10, 0.3f, 1},
      {"event at the very start", false, 0.0f, 3, 0.1f, 1},
      {"looping: once per cycle (0.2, 1.2, 2.2, 3.2)", true, 0.2f, 12, 0.3f, 4},
      {"looping: a frame across the wrap", true, 0.95f, 20, 0.1f, 2},
      {"looping: start event each cycle (0, 1, 2)", true, 0.0f, 10, 0.25f, 3},
      {"looping: one frame over several cycles", true, 0.2f, 1, 2.5f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and each case's handler appends to it, so it must be emptied
    // before the count means anything.
    fired.clear();
    Animator* a = WithEvent(c.loop, c.at);
    for (int i = 0; i < c.frames; ++i) a->Advance(c.dt);
    EXPECT_EQ(fired.size(), c.expected);
    a->SetEnabled(false);
  }
}

TEST_F(AnimationEvents, FireOnGameFramesInTheAnimationPhase) {
  Animator* a = WithEvent(false, 0.2f);
  engine.Step(0.15);
  EXPECT_TRUE(fired.empty());
  engine.Step(0.3);  // the frame passes 0.2 without landing on it
  EXPECT_EQ(fired.size(), 1u);
  // The clip is held at its end by now; further frames must not fire the event again.
  engine.StepFrames(10, 0.1);
  EXPECT_EQ(fired.size(), 1u);
  a->Play("S");  // a new pass
  engine.Step(0.3);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(AnimationEvents, NamedHandlerWinsAndCarriesTheParameters) {
  AnimationLibrary l;
  l.LoadSkeleton(Text("skeleton.json", animtest::kSkeleton));
  l.LoadClips(Text("ev.json", R"({"clips": [{"name": "Ev", "length": 1,
      "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]]]}},
      "events": [{"time": 0.1, "function": "Hit", "int": 1, "float": 0.5, "string": "left"},
                 {"time": 0.2, "function": "Other"}, {"time": 0.3, "function": "Nobody"},
                 {"time": 0.4, "function": "Nobody"}]}]})"));
  auto c = l.LoadController(Text("ev_ctrl.json", R"({"states": [{"name": "S", "clip": "Ev"}]})"));
  Animator* a = Spawn("Keeper", c);
  std::vector<std::string> generic;
  AnimationEvent got;
  a->AddEventHandler("Hit", [&](const AnimationEvent& e) { got = e; });
  // A step to 0.25 passes "Hit" at 0.1 and "Other" at 0.2 but stops short of both "Nobody" events.
  a->Advance(0.25f);
  EXPECT_EQ(got.functionName, "Hit");
  EXPECT_EQ(got.intParameter, 1);
  EXPECT_FLOAT_EQ(got.floatParameter, 0.5f);
  EXPECT_EQ(got.stringParameter, "left");
  // No catch-all yet: "Other" was unhandled and said so once.
  EXPECT_EQ(log.Count("Animator on 'Keeper': event 'Other' of clip 'Ev' has no handler"), 1u);
  a->SetEventHandler([&](const std::string& fn) { generic.push_back(fn); });
  a->Play("S");
  a->Advance(1.0f);
  EXPECT_EQ(generic, (std::vector<std::string>{"Other", "Nobody", "Nobody"}));  // Hit stays with its own handler
  // With the catch-all removed, this pass meets "Nobody" twice, at 0.3 and 0.4, yet the warning
  // below may appear only once.
  a->SetEventHandler(nullptr);
  a->Play("S");
  a->Advance(1.0f);
  EXPECT_EQ(log.Count("Animator on 'Keeper': event 'Nobody' of clip 'Ev' has no handler"), 1u);
}

TEST_F(AnimationEvents, AHandlerMayChangeTheStateItWasCalledFrom) {
  Animator* a = WithEvent(false, 0.2f);
  a->SetEventHandler([&](const std::string& fn) {
    fired.push_back(fn);
    // Play moves the state while the animator is still delivering events. The new position has to
    // stand: what remains of the 0.3 s frame is not added, so the time afterwards is exactly 0.5.
    a->Play("S", 0.5f);
  });
  a->Advance(0.3f);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
  a->Advance(0.3f);  // 0.5 -> 0.8: past the event's time already
  EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
