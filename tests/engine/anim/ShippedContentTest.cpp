/*
 * Loads the real animation folder afresh for each test and checks it against the names and
 * distances the game relies on. The first tests read the library alone: clips, controllers,
 * states, parameters, and bone heights in sampled poses. The later ones spawn an Animator on a
 * shipped controller, set its parameters or play a state, step the fixture's engine in 0.02 s
 * frames, then read back state, events and position. Names are matched as exact strings, so
 * renaming anything in the content has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/core/ProjectTree.h"

using namespace engine;
using animtest::AnimFixture;

namespace {

const std::string kDir = engine::ProjectTree::Path("content/animations");

class ShippedAnimations : public AnimFixture {
 protected:
  void SetUp() override {
    log.Clear();
    shipped = AnimationLibrary::Load(kDir);
  }
  // A function that returns a value cannot use ASSERT_NE, so a missing controller is recorded as a
  // failure and the test still runs on into Spawn with a null pointer.
  Animator* SpawnShipped(const char* controllerName, const char* objectName) {
    auto c = shipped.FindController(controllerName);
    EXPECT_NE(c, nullptr) << controllerName;
    return Spawn(objectName, c);
  }
  AnimationLibrary shipped;
};

TEST_F(ShippedAnimations, LoadWithoutErrors) {
  // The message after << is evaluated only when the check fails, which is when errors() has a
  // front() to read.
  EXPECT_TRUE(shipped.errors().empty()) << shipped.errors().front();
  EXPECT_EQ(ErrorCount(), 0u);
  ASSERT_NE(shipped.skeleton(), nullptr);
  EXPECT_EQ(shipped.skeleton()->size(), 17u);
  for (const char* clip : {"Idle", "Dance", "Dance2", "Run", "SlideTackle", "GKSideStepLeft", "GKSideStepRight",
                           "GKDiveLeft", "GKDiveRight", "GKMidSave", "StandUp", "Win", "Lose", "Fall"})
    EXPECT_NE(shipped.FindClip(clip), nullptr) << clip;
  // Compares the whole list in order, so adding a controller to the folder means adding it here
  // too.
  EXPECT_EQ(shipped.controllerNames(), (std::vector<std::string>{"ChestBox", "Defender", "Goalkeeper", "HudButton"}));
}

// The interface animators carry every state the HUD and the chest room play; each HUD exit
// moves its button away and hides it at its end.
TEST_F(ShippedAnimations, InterfaceControllersCarryEveryStateTheGamePlays) {
  struct Case {
    const char* controller;
    std::vector<const char*> states;
    bool exits;
  };
  const Case cases[] = {{"HudButton",
                         {"ContryButtonExit", "TrophyButtonExit", "AchivementButtonExit", "footballButtonExit", "PlayerProfileButtonExit"},
                         true},
                        {"ChestBox", {"ChestBoxAnim2", "ChestBoxAnim3"}, false}};
  for (const Case& c : cases) {
    auto ctl = shipped.FindController(c.controller);
    ASSERT_NE(ctl, nullptr) << c.controller;
    for (const char* name : c.states) {
      SCOPED_TRACE(name);
      int s = ctl->FindState(name);
      ASSERT_GE(s, 0);
      // A missing state gives a negative index, which the cast would turn into a huge one; the
      // assert before this has to stay ahead of it.
      auto clip = ctl->states()[static_cast<std::size_t>(s)].clip;
      ASSERT_NE(clip, nullptr);
      EXPECT_TRUE(clip->HasObjectTrack());
      if (!c.exits) continue;
      // Sampled with looping off, so that the time at exactly the clip's length reads the end pose
      // and cannot wrap round to the start.
      EXPECT_LT(clip->SampleObject(clip->length(), false).offset.x, -300.0f);
      ASSERT_FALSE(clip->events().empty());
      EXPECT_EQ(clip->events().back().functionName, "HideObjectOnComplete");
      EXPECT_FLOAT_EQ(clip->events().back().time, clip->length());
    }
  }
}

TEST_F(ShippedAnimations, ControllersCarryEveryNameTheOpponentsUse) {
  for (const char* name : {"Defender", "Goalkeeper"}) {
    SCOPED_TRACE(name);
    auto c = shipped.FindController(name);
    ASSERT_NE(c, nullptr);
    // The state is spelled "Idel" but its clip "Idle"; both spellings are looked up as they stand,
    // so changing either one breaks a lookup.
    EXPECT_GE(c->FindState("Idel"), 0);
    EXPECT_EQ(c->states()[static_cast<std::size_t>(c->entryState())].clipName, "Idle");
    for (const char* p : {"GK", "GKLeft", "GKRight", "Slide", "Running", "gkMidSave", "GKLeftDive", "GKRightDive",
                          "StandUp", "Stop"})
      EXPECT_GE(c->FindParameter(p), 0) << p;
    for (const AnimatorState& s : c->states()) EXPECT_NE(s.clip, nullptr) << s.name;
  }
}

// Nothing sinks into the pitch: every bone of every clip stays above the ground.
TEST_F(ShippedAnimations, PosesStayAboveTheGround) {
  const Skeleton& skel = *shipped.skeleton();
  std::vector<BonePose> pose;
  std::vector<Mat4> m;
  for (const std::string& name : shipped.clipNames()) {
    auto clip = shipped.FindClip(name);
    // Both ends are included: 21 samples, from 0 to the full length.
    for (int i = 0; i <= 20; ++i) {
      clip->Sample(clip->length() * i / 20.0f, clip->loop(), skel, pose);
      // Column 3 of each matrix is the bone's origin in object space, so the check covers joints,
      // not the body's thickness around them, and allows them 0.02 below zero.
      skel.ObjectMatrices(pose, m);
      for (std::size_t b = 0; b < m.size(); ++b)
        EXPECT_GT(m[b][3].y, -0.02f) << name << " bone " << skel.bone(static_cast<int>(b)).name << " at " << i;
    }
  }
}

TEST_F(ShippedAnimations, DefenderChasesSlidesAndGetsUp) {
  Animator* a = SpawnShipped("Defender", "Defender");
  std::vector<std::string> events;
  a->SetEventHandler([&](const std::string& fn) { events.push_back(fn); });
  a->Play("Idel");
  a->SetBool("Running", true);
  engine.StepFrames(10, 0.02);
  EXPECT_EQ(a->currentStateName(), "Run");
  // A 90 degree yaw turns the character's forward from +z to +x, so the slide shows up in x and
  // any sideways drift in z.
  a->transform().SetEulerAngles(Vec3(0, 90, 0));
  a->SetApplyRootMotion(true);
  a->SetTrigger("Slide");
  // 0.3 s, well past the 0.1 s crossfade into the slide.
  engine.StepFrames(15, 0.02);
  EXPECT_EQ(a->currentStateName(), "Slide");
  engine.StepSeconds(1.0, 0.02);
  EXPECT_EQ(events, std::vector<std::string>{"CheckEnemyHitTheBall"});
  // The slide carries the body along its facing (+x here): the authored 3 m less what the
  // 0.1 s crossfade in from running weighs down.
  EXPECT_GT(a->transform().position().x, 2.7f);
  EXPECT_LT(a->transform().position().x, 3.0f);
  EXPECT_NEAR(a->transform().position().z, 0.0f, 1e-3f);
  // The reset the opponents do after a tackle clears triggers through SetBool without complaint.
  for (const char* p : {"gkMidSave", "GKLeftDive", "GKRightDive", "Slide", "GK"}) a->SetBool(p, false);
  engine.StepSeconds(1.6, 0.02);
  EXPECT_EQ(a->currentStateName(), "Run");  // stood up and chases on
  a->SetBool("Stop", true);
  // Both flags change with no step between them, so the next update sees them together.
  a->SetBool("Running", false);
  engine.StepSeconds(0.5, 0.02);
  EXPECT_EQ(a->currentStateName(), "Stopped");
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ShippedAnimations, GoalkeeperPatrolsAndDives) {
  Animator* a = SpawnShipped("Goalkeeper", "Keeper");
  a->SetTrigger("GK");
  engine.StepFrames(20, 0.02);
  EXPECT_EQ(a->currentStateName(), "GKStepLeft");
  a->SetTrigger("GKRight");
  engine.StepFrames(20, 0.02);
  EXPECT_EQ(a->currentStateName(), "GKStepRight");
  a->SetTrigger("GKLeft");
  engine.StepFrames(20, 0.02);
  EXPECT_EQ(a->currentStateName(), "GKStepLeft");
  a->SetApplyRootMotion(true);
  // Taken after the patrol, so that only the dive's travel is measured.
  Vec3 start = a->transform().position();
  a->SetBool("GKLeftDive", true);
  engine.StepSeconds(1.5, 0.02);
  EXPECT_EQ(a->currentStateName(), "DiveLeft");
  EXPECT_LT(a->transform().position().x - start.x, -1.9f);  // to its left, less the fade in
  // The full 2 m is out of reach because the fade in weakens the start of the dive.
  EXPECT_GT(a->transform().position().x - start.x, -2.0f);
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ShippedAnimations, RootMotionCoversTheAuthoredDistanceInTheObjectsFacing) {
  struct Case {
    const char* controller;
    const char* state;
    Vec3 authored;  // character frame: x right, z forward
  };
  const Case cases[] = {
      {"Defender", "Slide", {0, 0, 3}},
      {"Goalkeeper", "Slide", {0, 0, 3}},
      {"Goalkeeper", "DiveLeft", {-2, 0, 0}},
      {"Goalkeeper", "DiveRight", {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + c.state);
    Animator* a = SpawnShipped(c.controller, "Mover");
    // Starting away from the origin shows that root motion adds to the position instead of
    // replacing it.
    a->transform().SetPosition(Vec3(10, 0, -4));
    a->transform().SetEulerAngles(Vec3(0, 180, 0));  // a keeper facing back up the pitch
    a->SetApplyRootMotion(true);
    // Play switches without a crossfade, so unlike the tests above the whole authored distance is
    // expected, to within 0.01.
    a->Play(c.state);
    engine.StepSeconds(1.5, 0.02);
    Vec3 moved = a->transform().position() - Vec3(10, 0, -4);
    // Half a turn about y flips x and z: the slide's {0, 0, 3} becomes {0, 0, -3} and the left
    // dive's {-2, 0, 0} becomes {2, 0, 0}.
    Vec3 expected = EulerQuat(0, 180, 0) * c.authored;
    EXPECT_NEAR(glm::length(moved - expected), 0.0f, 1e-2f);
    // Earlier movers stay in the same engine, so each is switched off before the next case steps
    // it.
    a->SetEnabled(false);
  }
}

TEST_F(ShippedAnimations, DanceReplacesIdleForOneOpponent) {
  Animator* dancer = SpawnShipped("Defender", "Dancer");
  Animator* still = SpawnShipped("Defender", "Still");
  // The override belongs to one animator: the other, on the same controller, must keep "Idle". The
  // state's name stays "Idel" for the dancer too, as only the clip under it is swapped.
  ASSERT_TRUE(dancer->OverrideClip("Idle", "Dance"));
  engine.StepFrames(5, 0.02);
  EXPECT_EQ(dancer->currentStateName(), "Idel");
  EXPECT_EQ(dancer->currentClip()->name(), "Dance");
  EXPECT_EQ(still->currentClip()->name(), "Idle");
  EXPECT_EQ(ErrorCount(), 0u);
}

}  // namespace
