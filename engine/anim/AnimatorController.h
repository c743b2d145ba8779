#pragma once
// A state machine of clips: parameters, states and the transitions between them, read from JSON.
//
//   {"name": "Defender", "entry": "Idel",
//    "parameters": [{"name": "Running", "type": "bool", "default": false},
//                   {"name": "Slide", "type": "trigger"}, {"name": "Speed", "type": "float"}],
//    "states": [{"name": "Idel", "clip": "Idle", "speed": 1, "loop": true}, ...],
//    "transitions": [{"from": "Idel" | "Any", "to": "Run",
//                     "conditions": [{"parameter": "Running", "mode": "true"}],
//                     "hasExitTime": false, "exitTime": 1, "duration": 0.15, "offset": 0,
//                     "canTransitionToSelf": false}, ...]}
//
// Condition modes: "trigger" for a trigger, "true"/"false" for a bool, "greater"/"less" with
// "value" for a float. A transition naming an unknown state or parameter is reported and left
// out; a state with an unknown clip is reported and holds the bind pose.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"

namespace engine {

class JsonNode;

enum class AnimatorParameterType { Trigger, Bool, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultBool = false;
  float defaultFloat = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less };  // If: trigger set or bool true

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string clipName;
  std::shared_ptr<const AnimationClip> clip;  // null: the bind pose
  float speed = 1.0f;
  std::optional<bool> loop;  // overrides the clip's own flag
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
  float duration = 0.1f;  // crossfade, seconds
  float offset = 0.0f;    // normalised start time in the target
  bool canTransitionToSelf = false;  // Any-state transitions only
};

class AnimatorController {
 public:
  using ClipTable = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

  // Clips are looked up by name in `clips`, which also serves clip overrides later. Null only
  // when not one state could be read.
  static std::shared_ptr<AnimatorController> FromJson(const JsonNode& root, const std::string& fallbackName,
                                                      std::shared_ptr<const Skeleton> skeleton,
                                                      ClipTable clips);

  const std::string& name() const { return name_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  const std::shared_ptr<const Skeleton>& skeletonPtr() const { return skeleton_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int entryState() const { return entry_; }

  int FindState(std::string_view name) const;      // -1 when absent
  int FindParameter(std::string_view name) const;  // -1 when absent
  std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;  // any clip of the table

 private:
  void ReadParameters(const JsonNode& list);
  void ReadStates(const JsonNode& list);
  void ReadTransitions(const JsonNode& list);
  std::optional<AnimatorCondition> ReadCondition(const JsonNode& c) const;

  std::string name_;
  std::shared_ptr<const Skeleton> skeleton_;
  ClipTable clips_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int entry_ = 0;
};

}  // namespace engine
