/*
 * Feeds broken clips, broken controllers and wrong calls to the animation code and checks that
 * each problem is reported in one precise line while the rest goes on working. The first test is a
 * table: each case loads one bad file on top of good ones, compares the logged text word for word,
 * and then looks at what survived. The others play a controller that lost a transition, and call a
 * running animator with unknown names or parameters of the wrong kind. Rewording an error message
 * in the engine means changing the strings here as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimTestUtil.h"

using namespace engine;
using animtest::AnimFixture;
using animtest::Text;

namespace {

class BadData : public AnimFixture {};

// Tracks for both bones of the test skeleton. A clip that left one out would add a missing-track
// error of its own and spoil the single line a case expects.
constexpr const char* kTwoBones = R"("hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]]]})";

TEST_F(BadData, EachFaultIsNamedOnceAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string clips;       // loaded as bad_clips.json when not empty
    std::string controller;  // loaded as bad.json when not empty
    std::string error;       // the one error line expected
    // Receives a null controller in cases that load only clips.
    std::function<void(const AnimationLibrary&, const AnimatorController*)> check;
  };
  // A sound clip placed beside the bad one, to show that the loader carries on past the problem.
  // The duplicate case uses it twice.
  const std::string good = std::string(R"({"name": "Good", "length": 1, "bones": {)") + kTwoBones + "}}";
  // Puts the transition under test first and a sound one after it, so errors always name
  // transitions[0] and one good transition must remain. Extra states follow the two standard ones
  // and therefore start at index 2.
  auto ctrl = [](const std::string& transitions, const std::string& extraStates = "") {
    return R"({"name": "Bad", "parameters": [{"name": "Go", "type": "trigger"}, {"name": "On", "type": "bool"}],
               "states": [{"name": "Idle", "clip": "A"}, {"name": "Run", "clip": "B"})" +
           extraStates + R"(], "transitions": [)" + transitions +
           R"(, {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})";
  };
  // Of the two transitions only the sound one may be left, and dropping the other must not cost a
  // state.
  auto oneTransition = [](const AnimationLibrary&, const AnimatorController* c) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transitions().size(), 1u);
    EXPECT_EQ(c->states().size(), 2u);
  };
  // The expected line consists of the file name, the JSON path of the offending value, what was
  // expected there, and what was found. Clips "A" and "B" come from the good clip file that is
  // loaded before each case.
  const Case cases[] = {
      {"transition from an unknown state", "",
       ctrl(R"({"from": "Nowhere", "to": "Run", "conditions": [{"parameter": "On", "mode": "true"}]})"),
       R"(bad.json: $.transitions[0].from: expected a state of this controller or "Any", found string "Nowhere")",
       oneTransition},
      {"transition to a missing state", "",
       ctrl(R"({"from": "Any", "to": "Jump", "conditions": [{"parameter": "On", "mode": "true"}]})"),
       R"(bad.json: $.transitions[0].to: expected a state of this controller, found string "Jump")", oneTransition},
      {"unknown parameter in a condition", "",
       ctrl(R"({"from": "Run", "to": "Idle", "conditions": [{"parameter": "Of", "mode": "false"}]})"),
       R"(bad.json: $.transitions[0].conditions[0].parameter: expected a parameter of this controller, found string "Of")",
       oneTransition},
      {"condition mode that does not suit the parameter", "",
       ctrl(R"({"from": "Run", "to": "Idle", "conditions": [{"parameter": "On", "mode": "greater", "value": 1}]})"),
       R"(bad.json: $.transitions[0].conditions[0].mode: expected one of "true", "false", found string "greater")",
       oneTransition},
      {"transition that could never wait", "", ctrl(R"({"from": "Run", "to": "Idle"})"),
       R"(bad.json: $.transitions[0]: expected conditions or an exit time (it would fire every frame), found object {"from":"Run","to":"Idle"})",
       oneTransition},
      {"state on a clip that is not loaded", "", ctrl(R"({"from": "Run", "to": "Idle", "hasExitTime": true})", R"(, {"name": "Ghost", "clip": "Ghost"})"),
       R"(bad.json: $.states[2].clip: expected a loaded clip (the state holds the bind pose), found string "Ghost")",
       [](const AnimationLibrary&, const AnimatorController* c) {
         ASSERT_NE(c, nullptr);
         // The state is kept without a clip rather than removed, so the controller still has all
         // three states at their places.
         EXPECT_EQ(c->states().size(), 3u);
         EXPECT_EQ(c->states()[2].clip, nullptr);
       }},
      {"unknown entry state", "",
       R"({"entry": "Nap", "states": [{"name": "Idle", "clip": "A"}]})",
       R"(bad.json: $.entry: expected a state of this controller (starting in "Idle"), found string "Nap")",
       [](const AnimationLibrary&, const AnimatorController* c) {
         ASSERT_NE(c, nullptr);
         // An unknown entry name falls back to the first state, as the message itself says.
         EXPECT_EQ(c->entryState(), 0);
         EXPECT_EQ(c->name(), "bad");  // no name: the file's
       }},
      {"event past the clip's end",
       R"({"clips": [{"name": "Late", "length": 0.5, "bones": {)" + std::string(kTwoBones) +
           R"(}, "events": [{"time": 0.25, "function": "Mid"}, {"time": 0.75, "function": "After"}]}, )" + good + "]}",
       "", R"(bad_clips.json: $.clips[0].events[1].time: expected an event time within the clip (0 to 0.5 s), found 0.75)",
       [](const AnimationLibrary& l, const AnimatorController*) {
         ASSERT_NE(l.FindClip("Late"), nullptr);
         // The event at 0.75 lies beyond the 0.5 s clip and is dropped; the one at 0.25 stays, and
         // so does the clip.
         ASSERT_EQ(l.FindClip("Late")->events().size(), 1u);
         EXPECT_EQ(l.FindClip("Late")->events()[0].functionName, "Mid");
         EXPECT_NE(l.FindClip("Good"), nullptr);
       }},
      {"bone missing from a clip",
       R"({"clips": [{"name": "Half", "length": 1, "bones": {"hips": {"rotation": [[0, [10, 0, 0]]]}}}, )" + good + "]}",
       "", R"(bad_clips.json: $.clips[0].bones: expected a track for every bone (missing spine: they hold the bind pose), found object {"hips":{"rotation":[[0,[10,0,0]]]}})",
       [](const AnimationLibrary& l, const AnimatorController*) {
         auto clip = l.FindClip("Half");
         // A missing track is reported but does not reject the clip: the hips still play their 10
         // degrees.
         ASSERT_NE(clip, nullptr);
         std::vector<BonePose> pose;
         clip->Sample(0.5f, false, *l.skeleton(), pose);
         EXPECT_EQ(pose[1].position, Vec3(0, 0.5f, 0));  // spine: bind pose
         EXPECT_LT(AngleBetween(pose[1].rotation, Quat(1, 0, 0, 0)), 1e-3f);
         EXPECT_LT(AngleBetween(pose[0].rotation, EulerQuat(10, 0, 0)), 1e-3f);
         EXPECT_NE(l.FindClip("Good"), nullptr);
       }},
      {"track for a bone the skeleton lacks",
       R"({"clips": [{"name": "Tail", "length": 1, "bones": {)" + std::string(kTwoBones) +
           R"(, "tail": {"rotation": [[0, [0, 0, 0]]]}}}]})",
       "", R"(bad_clips.json: $.clips[0].bones.tail: expected a track for a bone of the skeleton ("tail" is not one), found object {"rotation":[[0,[0,0,0]]]})",
       [](const AnimationLibrary& l, const AnimatorController*) { EXPECT_NE(l.FindClip("Tail"), nullptr); }},
      {"keys out of time order",
       R"({"clips": [{"name": "Jumbled", "length": 1, "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]},
           "spine": {"rotation": [[0.5, [0, 0, 0]], [0.2, [9, 0, 0]], [1, [30, 0, 0]]]}}}]})",
       "", R"(bad_clips.json: $.clips[0].bones.spine.rotation[1][0]: expected a key time not before the previous key (0.5 s), found 0.2)",
       [](const AnimationLibrary& l, const AnimatorController*) {
         std::vector<BonePose> pose;
         // The key at 0.2 is left out, so the spine goes from 0 at 0.5 to 30 at 1. Time 0.75 is
         // halfway between them, which gives 15.
         l.FindClip("Jumbled")->Sample(0.75f, false, *l.skeleton(), pose);
         EXPECT_LT(AngleBetween(pose[1].rotation, EulerQuat(15, 0, 0)), 1e-2f);  // 0.5 -> 1 only
       }},
      {"duplicate clip name",
       R"({"clips": [)" + good + ", " + good + "]}", "",
       R"(bad_clips.json: $.clips[1].name: expected a clip name not used before, found string "Good")",
       [](const AnimationLibrary& l, const AnimatorController*) { EXPECT_NE(l.FindClip("Good"), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library for each case, so its error list starts empty and clip names from earlier
    // cases cannot clash.
    AnimationLibrary l;
    l.LoadSkeleton(Text("skeleton.json", animtest::kSkeleton));
    l.LoadClips(Text("clips.json", animtest::kClips));
    // Must come after the good files and before the bad one, so that the log holds nothing but
    // what the case itself causes.
    log.Clear();
    if (!c.clips.empty()) l.LoadClips(Text("bad_clips.json", c.clips));
    std::shared_ptr<const AnimatorController> ctl;
    // Controllers are loaded after the clips because their states look up clips by name; in the
    // other order "A" and "B" would be reported too.
    if (!c.controller.empty()) ctl = l.LoadController(Text("bad.json", c.controller));
    // Comparing whole lists, rather than searching for the line, also catches a repeated message
    // or a second one that follows from the first.
    EXPECT_EQ(log.texts(), std::vector<std::string>{c.error});
    EXPECT_EQ(l.errors(), std::vector<std::string>{c.error});
    c.check(l, ctl.get());
  }
}

TEST_F(BadData, AControllerWithABadTransitionStillPlays) {
  AnimationLibrary l;
  l.LoadSkeleton(Text("skeleton.json", animtest::kSkeleton));
  l.LoadClips(Text("clips.json", animtest::kClips));
  // "Og" is not a parameter here, so the first transition is dropped as a whole. Had only its
  // condition been dropped, it would fire in the first frame and Idle would be left without a
  // trigger.
  auto c = l.LoadController(Text("bad.json", R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": "A"}, {"name": "Run", "clip": "B"}],
      "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Og", "mode": "trigger"}]},
                      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})"));
  Animator* a = Spawn("Player", c);
  engine.Step(0.1);
  EXPECT_EQ(a->currentStateName(), "Idle");  // the bad transition is gone, not unconditional
  a->SetTrigger("Go");
  // The state name changes only when the crossfade ends, so one frame would not be enough.
  engine.StepFrames(3, 0.1);  // taken, then the default 0.1 s crossfade
  EXPECT_EQ(a->currentStateName(), "Run");
}

TEST_F(BadData, UnknownParametersAtRunTimeSayOncePerNamePerAnimator) {
  Animator* a = Spawn("Defender");
  Animator* b = Spawn("Keeper");
  // On one animator three different calls use the same unknown name, and the loop repeats them.
  // Only the first, SetTrigger, may be reported, because the record is kept by name and not by
  // call. The second animator has its own record and reports "Jmp" again.
  for (int i = 0; i < 3; ++i) {
    a->SetTrigger("Jmp");
    a->SetBool("Jmp", true);
    a->ResetTrigger("Jmp");
    b->SetTrigger("Jmp");
    engine.Step(0.1);
  }
  a->SetFloat("Slid", 1.0f);
  // An unknown bool reads as false, besides being reported.
  EXPECT_FALSE(a->GetBool("Nope"));
  EXPECT_EQ(log.Count("Animator on 'Defender': SetTrigger of unknown parameter 'Jmp' (controller 'Test')"), 1u);
  EXPECT_EQ(log.Count("Animator on 'Keeper': SetTrigger of unknown parameter 'Jmp' (controller 'Test')"), 1u);
  EXPECT_EQ(log.Count("Animator on 'Defender': SetFloat of unknown parameter 'Slid' (controller 'Test')"), 1u);
  EXPECT_EQ(log.Count("Animator on 'Defender': GetBool of unknown parameter 'Nope' (controller 'Test')"), 1u);
  // Two for "Jmp", one on each animator, then "Slid" and "Nope".
  EXPECT_EQ(ErrorCount(), 4u);
  // A wrong kind is reported the same way; SetBool on a trigger sets or clears it.
  a->SetFloat("Run", 1.0f);
  // Repeated on purpose: the wrong kind is reported once per name as well.
  a->SetFloat("Run", 1.0f);
  EXPECT_EQ(log.Count("Animator on 'Defender': SetFloat of 'Run', which is a bool"), 1u);
  a->SetBool("Go", true);
  EXPECT_TRUE(a->GetBool("Go"));
  // Cleared before any frame runs, so the frame below finds no trigger to act on and Idle stays.
  a->SetBool("Go", false);
  engine.Step(0.1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The four from above plus the one for "Run"; the SetBool calls on the trigger added none.
  EXPECT_EQ(ErrorCount(), 5u);
  EXPECT_FALSE(a->Play("Nap"));
  EXPECT_EQ(log.Count("Animator on 'Defender': no state 'Nap' in controller 'Test'"), 1u);
}

TEST_F(BadData, EachCallRefusesAParameterOfTheWrongKind) {
  struct Case {
    // The end of the expected message; the part naming the animator's object is put in front when
    // it is compared.
    const char* line;
    std::function<void(Animator*)> call;
  };
  const Case cases[] = {
      {"SetTrigger of 'Run', which is a bool", [](Animator* a) { a->SetTrigger("Run"); }},
      {"ResetTrigger of 'Speed', which is a float", [](Animator* a) { a->ResetTrigger("Speed"); }},
      {"SetBool of 'Speed', which is a float", [](Animator* a) { a->SetBool("Speed", true); }},
      {"GetBool of 'Speed', which is a float", [](Animator* a) { EXPECT_FALSE(a->GetBool("Speed")); }},
      {"SetFloat of 'Go', which is a trigger", [](Animator* a) { a->SetFloat("Go", 9.0f); }},
      {"GetFloat of 'Run', which is a bool", [](Animator* a) { EXPECT_EQ(a->GetFloat("Run"), 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Animator* a = Spawn("Defender");
    // A known value that a call wrongly let through would overwrite. It also stays below the limit
    // of 5 above which the controller moves to Slide.
    a->SetFloat("Speed", 2.0f);
    c.call(a);
    // The second call must be refused like the first but add no second line.
    c.call(a);
    EXPECT_EQ(log.Count(std::string("Animator on 'Defender': ") + c.line), 1u);
    // The refused call changed nothing.
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetFloat("Speed"), 2.0f);
    // One frame gives the transitions a chance to act: if "Run" or "Go" had been set after all,
    // the animator would leave Idle here.
    engine.Step(0.1);
    EXPECT_EQ(a->currentStateName(), "Idle");
  }
}

}  // namespace
