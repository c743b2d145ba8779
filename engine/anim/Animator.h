#pragma once
// Plays an AnimatorController on one object: parameters, states, crossfades, root motion,
// per-instance clip overrides and animation events, producing a pose per bone.
//
// Each animation phase (game time) the animator advances the playing states, then takes at most
// one transition: Any-state transitions first (they may interrupt a crossfade), then those of the
// current state (not while a crossfade runs). A transition's triggers are consumed when it fires;
// unconsumed triggers stay set. Exit times: on a looping state below 1 they are taken once per
// cycle, on the frame that crosses them; otherwise from that normalised time on.
//
// Events fire once per pass over their time, in time order, also when a long frame skips past
// them and on every cycle of a looping clip (several cycles in one frame fire several times).
// A handler registered for the function name wins over the catch-all handler.
//
// Root motion: the clip's displacement (character frame) is turned by the object's rotation;
// with applyRootMotion it moves the Transform, or goes to the receiver when one is set.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/BonePose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimatorSystem;
class GameObject;

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Parameters back to their defaults, overrides cleared, the entry state playing from 0.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. An unknown name (or a wrong kind) logs one error line per name per animator.
  // SetBool on a trigger sets or clears it.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // a trigger reads as whether it is set
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Playback. Play switches at once (the pose is sampled before it returns); CrossFade blends
  // from the current pose over `seconds` of animation time. False for an unknown state.
  bool Play(const std::string& stateName, float normalizedTime = 0.0f);
  bool CrossFade(const std::string& stateName, float seconds, float normalizedTime = 0.0f);
  // During a crossfade the current state is the one being left and the next the one entered.
  const std::string& currentStateName() const;
  const std::string& nextStateName() const;  // empty unless in a transition
  bool IsInTransition() const { return blending_; }
  float transitionProgress() const;          // 0..1 of the running crossfade
  float normalizedTime() const;              // of the current state; grows past 1 as it loops
  float currentStateTime() const;            // clip seconds since the current state started
  const AnimationClip* currentClip() const;  // after overrides; null for a state without clip
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

  // Root motion.
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  void SetRootMotionReceiver(std::function<void(const Vec3& worldDelta)> receiver) {
    rootMotionReceiver_ = std::move(receiver);
  }
  // The last update's root motion in world space, whether it was applied or not.
  const Vec3& deltaPosition() const { return deltaPosition_; }

  // Per-instance clip overrides: every state that plays `originalClip` plays the replacement
  // instead, keeping its normalised time. False (with an error line) for a clip no state plays
  // or a replacement the controller's library does not have.
  bool OverrideClip(const std::string& originalClip, const std::string& replacementClip);
  bool OverrideClip(const std::string& originalClip, std::shared_ptr<const AnimationClip> replacement);
  void ClearOverrides();

  // Animation events.
  void SetEventHandler(std::function<void(const std::string& functionName)> handler) {
    eventHandler_ = handler ? std::make_shared<const std::function<void(const std::string&)>>(std::move(handler)) : nullptr;
  }
  void AddEventHandler(const std::string& functionName, std::function<void(const AnimationEvent&)> handler);
  void RemoveEventHandler(const std::string& functionName) { namedHandlers_.erase(functionName); }

  // What the playing clips do to the object itself (see AnimationClip's "object" track): an
  // offset from its laid-out place and a scale; none when no clip has such a track.
  const ObjectPose& objectPose() const { return objectPose_; }

  // The pose: local pose per bone, bone-to-object and bone-to-world matrices.
  std::size_t boneCount() const { return pose_.size(); }
  int BoneIndex(std::string_view name) const;
  const BonePose& LocalPose(int bone) const;  // the identity pose for an index out of range
  const std::vector<BonePose>& localPoses() const { return pose_; }
  const Mat4& BoneMatrix(int bone) const;  // the identity for an index out of range
  Mat4 BoneWorldMatrix(int bone) const;
  // Descendant objects named like bones follow the pose in world space from now on (body parts
  // of a ragdoll while the animator drives them). Returns how many bones were bound.
  int BindBoneTransforms();

  // One animation step of dt seconds; the animation phase calls it with the frame's deltaTime.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;      // clip seconds since the state started, unwrapped
    double prevTime = 0;  // before the last advance
    bool fresh = true;    // not advanced yet: events at its start time still to fire
  };
  struct PendingEvent {
    double at;
    const AnimationEvent* event;
    std::shared_ptr<const AnimationClip> clip;  // keeps the event alive while handlers run
  };

  const AnimatorState* StateOf(int state) const;
  std::shared_ptr<const AnimationClip> ClipOf(int state) const;
  bool Loops(int state) const;
  double LengthOf(int state) const;
  Playback Enter(int state, float normalizedTime) const;
  Vec3 AdvancePlayback(Playback& p, double step);
  void CollectEvents(const Playback& p, double from, double to);
  void EvaluateTransitions();
  void Take(const AnimatorTransition& t);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  void Begin(int state, float seconds, float normalizedTime);
  void SamplePlayback(const Playback& p, std::vector<BonePose>& out) const;
  ObjectPose SampleObject(const Playback& p) const;
  void SamplePose();
  void ApplyRootMotion(const Vec3& local);
  void KeepingPlace(const std::function<void()>& change);
  void FireEvents();
  // Index of the named parameter when its kind is one the call accepts; otherwise reports
  // once and returns -1.
  int Parameter(const std::string& name, const char* use, bool (*accepts)(AnimatorParameterType)) const;
  void ReportOnce(const std::string& key, const std::string& text) const;
  std::string Who() const;

  std::shared_ptr<const AnimatorController> controller_;
  struct Value {
    bool b = false;
    float f = 0;
  };
  std::vector<Value> values_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> overrides_;

  Playback current_, next_;
  bool blending_ = false;
  bool frozen_ = false;  // the crossfade starts from a held pose (an interrupted crossfade)
  double blendElapsed_ = 0, blendDuration_ = 0;
  std::vector<BonePose> frozenPose_;
  ObjectPose objectPose_, frozenObject_;

  float speed_ = 1.0f;
  bool applyRootMotion_ = false;
  std::function<void(const Vec3&)> rootMotionReceiver_;
  Vec3 deltaPosition_{0, 0, 0};

  // Shared, so firing holds on to a handler that replaces itself without copying it.
  std::shared_ptr<const std::function<void(const std::string&)>> eventHandler_;
  std::map<std::string, std::shared_ptr<const std::function<void(const AnimationEvent&)>>, std::less<>> namedHandlers_;
  std::vector<PendingEvent> pending_;
  std::vector<PendingEvent> firing_;  // the last list fired, kept for its buffer

  std::vector<BonePose> pose_, scratchA_, scratchB_;
  std::vector<Mat4> objectMatrices_;
  std::vector<Ref<GameObject>> boundBones_;  // by bone; null where none is bound

  std::weak_ptr<AnimatorSystem> system_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
