/*
 * Gives animation tests a ready-made skeleton, clips and controller, written as JSON text and
 * loaded through the same library calls as content files. A test derives from AnimFixture, spawns
 * an Animator on a new object and tells which clip is playing from the spine's pitch. The three
 * texts depend on each other by name: clips refer to bones, and controller states refer to clips,
 * so a rename has to be made in all of them.
 */
#pragma once
// A fresh engine on a manual clock, a log capture, and a small library: a two-bone skeleton
// (hips, spine) whose clips hold the spine at a pitch that names them, so poses read as numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"

namespace animtest {

// SpinePitch looks up "spine" by name, so that bone must keep its name.
inline constexpr const char* kSkeleton = R"({"bones": [
  {"name": "hips", "position": [0, 1, 0]},
  {"name": "spine", "parent": "hips", "position": [0, 0.5, 0]}]})";

// Spine pitch: A 0, B 90, Dance 45. Slide moves 3 m forward; Walk 1 m per 1 s cycle.
inline constexpr const char* kClips = R"({"clips": [
  {"name": "A", "length": 1, "loop": true,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]]]}}},
  {"name": "B", "length": 1, "loop": true,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [90, 0, 0]]]}}},
  {"name": "Dance", "length": 2, "loop": true,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [45, 0, 0]]]}}},
  {"name": "Once", "length": 1, "loop": false,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]], [1, [60, 0, 0]]]}}},
  {"name": "Slide", "length": 1, "loop": false,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]], "position": [[0, [0, 1, 0]], [0.5, [0, 0.4, 0]]]},
             "spine": {"rotation": [[0, [-20, 0, 0]]]}},
   "rootMotion": [[0, [0, 0, 0]], [0.2, [0, 0, 1.5]], [1, [0, 0, 3]]]},
  {"name": "Walk", "length": 1, "loop": true,
   "bones": {"hips": {"rotation": [[0, [0, 0, 0]]]}, "spine": {"rotation": [[0, [0, 0, 0]]]}},
   "rootMotion": [[0, [0, 0, 0]], [1, [0, 0, 1]]]}]})";

// Idle --Go--> Jump --exit--> Idle; Idle <--Run--> Run; Any --Speed > 5--> Slide;
// Idle --Fade--> Fast (clip B) over 0.4 s; Rest plays clip A like Idle.
inline constexpr const char* kController = R"({"name": "Test", "entry": "Idle",
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Fade", "type": "trigger"},
                 {"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float", "default": 0}],
  "states": [{"name": "Idle", "clip": "A"}, {"name": "Run", "clip": "B"}, {"name": "Jump", "clip": "Once"},
             {"name": "Slide", "clip": "Slide"}, {"name": "Rest", "clip": "A"}, {"name": "Walk", "clip": "Walk"},
             {"name": "Fast", "clip": "B"}],
  "transitions": [
    {"from": "Any", "to": "Slide", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 5}], "duration": 0},
    {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Go", "mode": "trigger"}], "duration": 0},
    {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"}], "duration": 0},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "false"}], "duration": 0},
    {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Fade", "mode": "trigger"}], "duration": 0.4},
    {"from": "Walk", "to": "Rest", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Run", "mode": "true"}], "duration": 0}]})";

// Parses text held in memory, so no test file is needed on disk. The name identifies the text in
// the failure message.
inline engine::ContentFile Text(const std::string& name, const std::string& text) {
  auto f = engine::ContentFile::FromText(name, text);
  EXPECT_TRUE(f.has_value()) << name;
  return std::move(*f);
}

class AnimFixture : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so loading errors land in log, where
  // ErrorCount can see them. The skeleton goes first, then the clips that name its bones, then the
  // controller that names the clips.
  AnimFixture() {
    engine::Log::SetEcho(false);
    lib.LoadSkeleton(Text("skeleton.json", kSkeleton));
    lib.LoadClips(Text("clips.json", kClips));
    controller = lib.LoadController(Text("test.json", kController));
  }
  // Echo is a global setting, so it is turned back on for the tests that follow.
  ~AnimFixture() override { engine::Log::SetEcho(true); }

  // With no controller given, the animator gets the fixture's shared one; pass another to test a
  // different graph.
  engine::Animator* Spawn(const std::string& name = "Player",
                          std::shared_ptr<const engine::AnimatorController> c = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    return go->AddComponent<engine::Animator>(c ? c : controller);
  }
  // Spine pitch of the current pose, degrees in (-180, 180].
  static float SpinePitch(const engine::Animator& a) {
    float x = engine::QuatEuler(a.LocalPose(a.BoneIndex("spine")).rotation).x;
    // Brings angles above 180 down to negative ones, so a pitch that reads as 340 is returned as
    // -20, the value written in the Slide clip.
    return x > 180.0f ? x - 360.0f : x;
  }
  std::size_t ErrorCount() const {
    std::size_t n = 0;
    // The comparison adds 1 for an error line and 0 for any other level.
    for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Error;
    return n;
  }

  // Order matters here: members are destroyed from last to first, so the engine goes before the
  // clock whose address it holds, and the log capture outlives both.
  engine::Log::Capture log;
  engine::ManualClock clock;
  engine::Engine engine{&clock};
  engine::AnimationLibrary lib;
  std::shared_ptr<const engine::AnimatorController> controller;
};

}  // namespace animtest
