// Clips that move the animated object itself (interface elements): read without bones, sampled
// between keys and across a loop, blended through a crossfade, their events fired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestUtil.h"

using namespace engine;
using animtest::AnimFixture;
using animtest::Text;

namespace {

// "Leave" has keys up to its very end. The last key of "Pulse" is at 0.5 of 1 second, so its
// second half has to run back to the first key across the seam.
constexpr const char* kObjectClips = R"({"clips": [
  {"name": "Still", "length": 1, "loop": true, "object": {"scale": [[0, [1, 1, 1]]]}},
  {"name": "Leave", "length": 0.4, "loop": false,
   "object": {"position": [[0, [0, 0, 0]], [0.4, [-400, 20, 0]]], "scale": [[0, [1, 1, 1]], [0.4, [0.5, 0.5, 1]]]},
   "events": [{"time": 0.4, "function": "HideObjectOnComplete"}]},
  {"name": "Pulse", "length": 1, "loop": true, "object": {"scale": [[0, [1, 1, 1]], [0.5, [2, 2, 1]]]}}]})";

// No transitions are listed, so the test changes state by calling Play or CrossFade.
constexpr const char* kObjectController = R"({"name": "Element", "entry": "Shown",
  "states": [{"name": "Shown", "clip": "Still"}, {"name": "Exit", "clip": "Leave"}, {"name": "Pulse", "clip": "Pulse"}]})";

class ObjectTrack : public AnimFixture {
 protected:
  ObjectTrack() {
    // Drops whatever was logged before this point, so ErrorCount covers the two loads below.
    log.Clear();
    lib.LoadClips(Text("object_clips.json", kObjectClips));
    element = lib.LoadController(Text("element.json", kObjectController));
  }
  std::shared_ptr<const AnimatorController> element;
};

TEST_F(ObjectTrack, ClipsWithoutBonesLoadQuietly) {
  EXPECT_EQ(ErrorCount(), 0u) << (log.lines().empty() ? "" : log.lines().front().text);
  ASSERT_NE(element, nullptr);
  for (const char* clip : {"Still", "Leave", "Pulse"}) {
    ASSERT_NE(lib.FindClip(clip), nullptr) << clip;
    EXPECT_TRUE(lib.FindClip(clip)->HasObjectTrack()) << clip;
  }
  // "A" is not in kObjectClips, so finding it also shows that loading added to the library instead
  // of replacing it.
  EXPECT_FALSE(lib.FindClip("A")->HasObjectTrack());
}

TEST_F(ObjectTrack, SamplesOffsetAndScaleBetweenKeysAndAcrossTheLoop) {
  struct Case {
    const char* clip;
    float t;
    Vec3 offset, scale;
  };
  // "Leave" at 0.2 is half of 0.4: x is 0.5 * -400 = -200 and scale is 1 - 0.5 * 0.5 = 0.75; at
  // 1.0 it holds its last key. "Pulse" at 0.75 is halfway from 2 back to 1, and 1.25 wraps to
  // 0.25. A clip with no object track gives the rest pose.
  const Case cases[] = {{"Leave", 0.0f, {0, 0, 0}, {1, 1, 1}},         {"Leave", 0.2f, {-200, 10, 0}, {0.75f, 0.75f, 1}},
                        {"Leave", 1.0f, {-400, 20, 0}, {0.5f, 0.5f, 1}}, {"Pulse", 0.25f, {0, 0, 0}, {1.5f, 1.5f, 1}},
                        {"Pulse", 0.75f, {0, 0, 0}, {1.5f, 1.5f, 1}},    {"Pulse", 1.25f, {0, 0, 0}, {1.5f, 1.5f, 1}},
                        {"A", 0.5f, {0, 0, 0}, {1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.t));
    auto clip = lib.FindClip(c.clip);
    ObjectPose p = clip->SampleObject(c.t, clip->loop());
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.offset[i], c.offset[i], 1e-4f);
      EXPECT_NEAR(p.scale[i], c.scale[i], 1e-4f);
    }
  }
}

TEST_F(ObjectTrack, AnimatorPlaysStatesCrossfadesAndFiresTheEndEvent) {
  Animator* a = Spawn("Element", element);
  std::vector<std::string> events;
  a->SetEventHandler([&](const std::string& fn) { events.push_back(fn); });
  engine.StepFrames(2, 0.1);
  EXPECT_EQ(a->objectPose().offset, Vec3(0));
  ASSERT_TRUE(a->Play("Exit"));
  engine.Step(0.2);
  EXPECT_NEAR(a->objectPose().offset.x, -200, 1e-3f);
  EXPECT_TRUE(events.empty());
  // 0.2 + 0.25 = 0.45 s steps past the 0.4 s end, so the pose holds and the event on the last
  // instant must still fire, once.
  engine.Step(0.25);
  EXPECT_NEAR(a->objectPose().offset.x, -400, 1e-3f);
  EXPECT_EQ(events, std::vector<std::string>{"HideObjectOnComplete"});
  // A crossfade from the end of the exit into the pulse blends the two poses.
  ASSERT_TRUE(a->CrossFade("Shown", 0.4f));
  // 0.2 of 0.4 s is an even blend: x between -400 and 0 is -200, scale between 0.5 and 1 is 0.75.
  engine.Step(0.2);
  EXPECT_NEAR(a->objectPose().offset.x, -200, 1e-3f);
  EXPECT_NEAR(a->objectPose().scale.x, 0.75f, 1e-3f);
}

}  // namespace
