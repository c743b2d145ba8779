/*
 * Steps a state machine of clips and turns its playing states into bone poses. Advance moves the
 * one or two running playbacks, collects the events they passed, takes at most one transition,
 * samples the pose, applies root motion and fires the events last. Play, CrossFade and the
 * transitions all start a state through Begin, and everything that needs a state's clip asks
 * ClipOf, so overrides apply throughout. Parameter values sit in values_ under the controller's
 * own indices, where conditions read them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Lets events at a state's very start fire on its first step.
constexpr double kStartSlack = 1e-7;
// A frame skipping this many cycles of a tiny clip still fires a bounded number of events.
constexpr std::size_t kMaxEventsPerStep = 1000;
// Lets the name getters return a reference that outlives the call when there is no state to name.
const std::string kEmpty;

const char* KindName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}

// Passed to Parameter() as its test of which kinds a call may use.
bool IsTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }
bool IsFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }
// Bools and triggers share the bool slot, so the bool calls read and write either.
bool HoldsBool(AnimatorParameterType t) { return t != AnimatorParameterType::Float; }

}  // namespace

// No bone is bound yet, so the SamplePose at the end of SetController works from the controller
// alone and does not need the object's transform.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  overrides_.clear();
  values_.clear();
  // Reset before the null check, so an animator left without a controller has state -1 in both
  // playbacks and StateOf answers null for them.
  blending_ = frozen_ = false;
  current_ = next_ = Playback{};
  if (!controller_) {
    pose_.clear();
    objectMatrices_.clear();
    return;
  }
  // One slot per parameter in the controller's order, so an index from Parameter() or from a
  // condition addresses values_ directly. A trigger starts cleared even if its defaultBool is set.
  for (const AnimatorParameter& p : controller_->parameters())
    values_.push_back({p.type == AnimatorParameterType::Bool && p.defaultBool, p.defaultFloat});
  boundBones_.resize(controller_->skeleton().size());
  // Every pose buffer sized to the skeleton now: the first crossfade in play grows nothing.
  const std::size_t bones = controller_->skeleton().size();
  // Reserves capacity only; the sizes are set when a pose is sampled.
  for (std::vector<BonePose>* pose : {&pose_, &scratchA_, &scratchB_, &frozenPose_}) pose->reserve(bones);
  // Room for one pass of every event of the states and the crossfade into another.
  std::size_t events = 0;
  for (const AnimatorState& st : controller_->states())
    if (st.clip) events += st.clip->events().size();
  pending_.reserve(2 * events);
  firing_.reserve(2 * events);
  current_ = Enter(controller_->entryState(), 0.0f);
  SamplePose();
}

// ---- parameters -----------------------------------------------------------------------------

std::string Animator::Who() const {
  return "Animator on '" + gameObject().name() + "'";
}

// The key decides what counts as the same error, not the text. It is const because getters report
// too, which is why reported_ is mutable. The set is kept across SetController, so a name reported
// once stays quiet under the next controller.
void Animator::ReportOnce(const std::string& key, const std::string& text) const {
  if (reported_.insert(key).second) Log::Error(Who() + ": " + text);
}

// The key holds the parameter name but not the call: after SetFloat on a bool has been reported,
// GetFloat on the same name returns -1 silently. "param:" and "kind:" keep an unknown name and a
// wrong kind apart, so each gets its own line.
int Animator::Parameter(const std::string& name, const char* use,
                        bool (*accepts)(AnimatorParameterType)) const {
  int p = controller_ ? controller_->FindParameter(name) : -1;
  if (p < 0) {
    ReportOnce("param:" + name, std::string(use) + " of unknown parameter '" + name + "'" +
                                    (controller_ ? " (controller '" + controller_->name() + "')" : " (no controller)"));
    return -1;
  }
  AnimatorParameterType type = controller_->parameters()[static_cast<std::size_t>(p)].type;
  if (!accepts(type)) {
    ReportOnce("kind:" + name, std::string(use) + " of '" + name + "', which is a " + KindName(type));
    return -1;
  }
  return p;
}

void Animator::SetTrigger(const std::string& name) {
  int p = Parameter(name, "SetTrigger", IsTrigger);
  if (p >= 0) values_[static_cast<std::size_t>(p)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  int p = Parameter(name, "ResetTrigger", IsTrigger);
  if (p >= 0) values_[static_cast<std::size_t>(p)].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  int p = Parameter(name, "SetBool", HoldsBool);
  if (p >= 0) values_[static_cast<std::size_t>(p)].b = value;
}

bool Animator::GetBool(const std::string& name) const {
  int p = Parameter(name, "GetBool", HoldsBool);
  return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}

void Animator::SetFloat(const std::string& name, float value) {
  int p = Parameter(name, "SetFloat", IsFloat);
  if (p >= 0) values_[static_cast<std::size_t>(p)].f = value;
}

float Animator::GetFloat(const std::string& name) const {
  int p = Parameter(name, "GetFloat", IsFloat);
  return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- states ---------------------------------------------------------------------------------

const AnimatorState* Animator::StateOf(int state) const {
  if (!controller_ || state < 0 || static_cast<std::size_t>(state) >= controller_->states().size()) return nullptr;
  return &controller_->states()[static_cast<std::size_t>(state)];
}

// Length, looping, events, root motion and sampling all get the clip here, so an override changes
// them together. Overrides are keyed by the state's clip name, so a state whose own clip is null
// can still be given one.
std::shared_ptr<const AnimationClip> Animator::ClipOf(int state) const {
  const AnimatorState* s = StateOf(state);
  if (!s) return nullptr;
  if (!s->clipName.empty()) {
    auto it = overrides_.find(s->clipName);
    if (it != overrides_.end()) return it->second;
  }
  return s->clip;
}

// The state's own flag wins over the clip's. With neither a flag nor a clip the state does not
// loop, so its exit time counts as reached from that moment on instead of once per cycle.
bool Animator::Loops(int state) const {
  const AnimatorState* s = StateOf(state);
  if (!s) return false;
  if (s->loop) return *s->loop;
  auto clip = ClipOf(state);
  return clip && clip->loop();
}

double Animator::LengthOf(int state) const {
  auto clip = ClipOf(state);
  return clip ? clip->length() : 1.0;  // a state without a clip still counts normalised time
}

// Converts a normalised start into clip seconds: 0.5 in a 2 s clip starts at 1.0, and a negative
// start becomes 0. The length comes from ClipOf, so an override in force is already counted.
Animator::Playback Animator::Enter(int state, float normalizedTime) const {
  Playback p;
  p.state = state;
  p.time = std::max(0.0f, normalizedTime) * LengthOf(state);
  p.prevTime = p.time - kStartSlack;
  p.fresh = true;
  return p;
}

const std::string& Animator::currentStateName() const {
  const AnimatorState* s = StateOf(current_.state);
  return s ? s->name : kEmpty;
}

const std::string& Animator::nextStateName() const {
  const AnimatorState* s = blending_ ? StateOf(next_.state) : nullptr;
  return s ? s->name : kEmpty;
}

float Animator::transitionProgress() const {
  // Begin starts a blend only for a positive duration; the test also keeps the division below away
  // from zero.
  if (!blending_ || blendDuration_ <= 0) return 0.0f;
  return static_cast<float>(std::min(1.0, blendElapsed_ / blendDuration_));
}

float Animator::normalizedTime() const {
  if (current_.state < 0) return 0.0f;
  return static_cast<float>(current_.time / LengthOf(current_.state));
}

float Animator::currentStateTime() const { return static_cast<float>(current_.time); }

// The shared pointer is dropped on return, so the raw one lives only as long as the controller or
// override holding the clip. Do not keep it across SetController or a change of overrides.
const AnimationClip* Animator::currentClip() const { return ClipOf(current_.state).get(); }

bool Animator::Play(const std::string& stateName, float normalizedTime) {
  // Zero seconds takes the immediate branch of Begin, which also drops a running crossfade.
  return CrossFade(stateName, 0.0f, normalizedTime);
}

bool Animator::CrossFade(const std::string& stateName, float seconds, float normalizedTime) {
  if (!controller_) {
    ReportOnce("nocontroller", "cannot play '" + stateName + "' without a controller");
    return false;
  }
  int s = controller_->FindState(stateName);
  if (s < 0) {
    ReportOnce("state:" + stateName, "no state '" + stateName + "' in controller '" + controller_->name() + "'");
    return false;
  }
  Begin(s, seconds, normalizedTime);
  // Callers outside Advance see the new pose at once. Take calls Begin directly because Advance
  // samples right after the transitions.
  SamplePose();
  return true;
}

// Starts a state without sampling the result; the caller does that. With a crossfade already
// running, the blended pose is held and becomes the start of the new one. Say Idle to Run is at
// 0.4 when Jump begins: the held pose is 60% Idle and 40% Run, current_ becomes Run, next_ becomes
// Jump, and from then on only Jump advances.
void Animator::Begin(int state, float seconds, float normalizedTime) {
  Playback target = Enter(state, normalizedTime);
  if (seconds <= 0.0f) {
    current_ = target;
    blending_ = frozen_ = false;
    return;
  }
  if (blending_) {
    // Interrupted: blend on from the pose of this moment rather than restarting either state.
    SamplePose();
    // The sample just taken must precede any change to current_, next_ or blendElapsed_, since it
    // reads all three. pose_ may be a step old here, because Advance evaluates transitions before
    // it samples.
    frozenPose_ = pose_;
    frozenObject_ = objectPose_;
    frozen_ = true;
    current_ = next_;
  } else {
    frozen_ = false;
  }
  next_ = target;
  blending_ = true;
  blendElapsed_ = 0;
  blendDuration_ = seconds;
}

// ---- overrides ------------------------------------------------------------------------------

bool Animator::OverrideClip(const std::string& originalClip, const std::string& replacementClip) {
  auto clip = controller_ ? controller_->FindClip(replacementClip) : nullptr;
  if (!clip) {
    // A missing replacement stops here, so this overload never reaches the null case below, which
    // removes an override.
    ReportOnce("override:" + replacementClip, "no clip '" + replacementClip + "' to override '" + originalClip + "' with");
    return false;
  }
  return OverrideClip(originalClip, std::move(clip));
}

bool Animator::OverrideClip(const std::string& originalClip, std::shared_ptr<const AnimationClip> replacement) {
  if (!controller_) {
    ReportOnce("nocontroller", "cannot override clip '" + originalClip + "' without a controller");
    return false;
  }
  // Compared with the states' original clip names, not with what they play now, so a clip already
  // overridden can be overridden again.
  bool used = std::any_of(controller_->states().begin(), controller_->states().end(),
                          [&](const AnimatorState& s) { return s.clipName == originalClip; });
  if (!used) {
    ReportOnce("override:" + originalClip,
               "no state of controller '" + controller_->name() + "' plays clip '" + originalClip + "'");
    return false;
  }
  KeepingPlace([&] {
    // A null replacement takes the override away and brings back the state's own clip.
    if (replacement) overrides_[originalClip] = std::move(replacement);
    else overrides_.erase(originalClip);
  });
  SamplePose();
  return true;
}

void Animator::ClearOverrides() {
  KeepingPlace([&] { overrides_.clear(); });
  SamplePose();
}

// The normalised times must be read before the change and turned back after it, as LengthOf
// follows the overrides. At 0.5 s of a 2 s clip the place is 0.25, which becomes 1.0 s in a 4 s
// clip. Whole cycles already played are kept: 5 s of the 2 s clip is 2.5 cycles, or 10 s in the
// new one.
void Animator::KeepingPlace(const std::function<void()>& change) {
  // Same place in the cycle, in the new clip's seconds.
  auto norm = [&](const Playback& p) { return p.time / LengthOf(p.state); };
  double cur = norm(current_), next = norm(next_);
  change();
  for (auto [p, n] : {std::pair{&current_, cur}, std::pair{&next_, next}}) {
    if (p->state < 0) continue;
    double shift = p->time - p->prevTime;
    p->time = n * LengthOf(p->state);
    p->prevTime = p->time - shift;
  }
}

void Animator::AddEventHandler(const std::string& functionName,
                               std::function<void(const AnimationEvent&)> handler) {
  // An empty function removes the handler, so a stored entry can always be called.
  if (handler) namedHandlers_[functionName] = std::make_shared<const std::function<void(const AnimationEvent&)>>(std::move(handler));
  else namedHandlers_.erase(functionName);
}

// ---- stepping -------------------------------------------------------------------------------

void Animator::Advance(float dt) {
  // A zero speed or step leaves everything as it is: no event fires, no transition is taken, and
  // triggers set meanwhile wait for the next real step.
  if (!controller_ || dt <= 0.0f || speed_ <= 0.0f) return;
  const double step = static_cast<double>(dt) * speed_;
  pending_.clear();

  Vec3 root(0);
  if (blending_) {
    // The blend runs on the animator's speed but not on the states' own speeds. With a 0.2 s
    // crossfade, two steps of 0.05 s at speed 1 bring w to 0.5, and root motion is mixed half and
    // half.
    blendElapsed_ += step;
    float w = transitionProgress();
    // A held pose has no playback behind it, so it adds neither root motion nor events.
    Vec3 from = frozen_ ? Vec3(0) : AdvancePlayback(current_, step);
    Vec3 to = AdvancePlayback(next_, step);
    root = from * (1.0f - w) + to * w;
    // Finished before the transitions are evaluated, so the state just entered can already be left
    // in this same step.
    if (blendElapsed_ >= blendDuration_) {
      current_ = next_;
      blending_ = frozen_ = false;
    }
  } else {
    root = AdvancePlayback(current_, step);
  }

  // Transitions come after the advance so exit times see the new time, and before sampling so the
  // pose belongs to the state chosen. Events already collected from a state left here still fire.
  EvaluateTransitions();
  SamplePose();
  ApplyRootMotion(root);
  // Kept last: a handler may start another state or destroy this animator, so nothing here may use
  // the members afterwards.
  FireEvents();
}

Vec3 Animator::AdvancePlayback(Playback& p, double step) {
  const AnimatorState* s = StateOf(p.state);
  if (!s) return Vec3(0);
  // On the first step the range opens slightly before the start time. An event at 0 in a state
  // entered at 0 then satisfies from < time, which a range opening at exactly 0 would miss. Later
  // steps begin where the last one ended, so no event falls in two ranges.
  double from = p.fresh ? p.time - kStartSlack : p.time;
  p.fresh = false;
  p.prevTime = from;
  p.time += step * s->speed;
  CollectEvents(p, from, p.time);
  auto clip = ClipOf(p.state);
  // The clamp removes the start slack, which would otherwise reach before the clip's beginning.
  return clip ? clip->RootDelta(std::max(0.0, from), p.time, Loops(p.state)) : Vec3(0);
}

// Queues the events in the half-open range (from, to], where both ends are unwrapped clip seconds
// that keep growing as the clip loops.
void Animator::CollectEvents(const Playback& p, double from, double to) {
  auto clip = ClipOf(p.state);
  if (!clip || clip->events().empty() || to <= from) return;
  const double len = clip->length();
  if (!Loops(p.state)) {
    // Time runs on past the end of a clip that does not loop; capping the range there makes it
    // empty once the end has been passed.
    to = std::min(to, len);
    for (const AnimationEvent& e : clip->events())
      if (e.time > from && e.time <= to) pending_.push_back({e.time, &e, clip});
    return;
  }
  for (const AnimationEvent& e : clip->events()) {
    // Passes k with from < e + k*len <= to.
    double first = std::max(0.0, std::floor((from - e.time) / len) + 1.0);
    // With len 1, an event at 0.25 and a step from 0.9 to 2.3, first is floor(0.65) + 1 = 1 and
    // last is floor(2.05) = 2, so it is queued at 1.25 and 2.25. The lower bound of 0 on first
    // rules out a pass before the clip began.
    double last = std::floor((to - e.time) / len);
    for (double k = first; k <= last && pending_.size() < kMaxEventsPerStep; k += 1.0)
      pending_.push_back({e.time + k * len, &e, clip});
  }
}

// The first match in the controller's order wins, so that order is the priority.
void Animator::EvaluateTransitions() {
  const int target = blending_ ? next_.state : current_.state;
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from != AnimatorTransition::kAnyState) continue;
    // While a crossfade runs, the state being entered counts as self. Without this test a bool
    // that stays true would start the same state again on every step.
    if (t.to == target && !t.canTransitionToSelf) continue;
    if (!ConditionsHold(t) || (t.hasExitTime && !ExitTimeReached(t))) continue;
    Take(t);
    return;
  }
  if (blending_) return;
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from != current_.state) continue;
    if (!ConditionsHold(t) || (t.hasExitTime && !ExitTimeReached(t))) continue;
    Take(t);
    return;
  }
}

// A transition taken uses up the triggers it was waiting on.
void Animator::Take(const AnimatorTransition& t) {
  // Bools keep their value; only the triggers named in this transition's conditions are cleared.
  for (const AnimatorCondition& c : t.conditions)
    if (IsTrigger(controller_->parameters()[static_cast<std::size_t>(c.parameter)].type))
      values_[static_cast<std::size_t>(c.parameter)].b = false;
  Begin(t.to, t.duration, t.offset);
}

// All conditions must hold, and an empty list holds, so a transition can depend on its exit time
// alone. Parameter indices are used without a range check and must be valid for values_.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!v.b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v.b) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Written as a negated comparison so that a NaN value fails both Greater and Less.
        if (!(v.f > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v.f < c.threshold)) return false;
        break;
    }
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  const double len = LengthOf(current_.state);
  const double cur = current_.time / len;
  if (!Loops(current_.state) || t.exitTime >= 1.0f) return cur >= t.exitTime;
  const double prev = current_.prevTime / len;
  // True only on the step that crosses the exit point of a cycle. With exitTime 0.75, going from
  // 0.7 to 0.8 compares floor(0.05) = 0 with floor(-0.05) = -1 and passes; going from 0.8 to 0.9
  // compares 0 with 0 and does not. The next chance comes at 1.75.
  return std::floor(cur - t.exitTime) > std::floor(prev - t.exitTime);
}

// ---- pose -----------------------------------------------------------------------------------

void Animator::SamplePlayback(const Playback& p, std::vector<BonePose>& out) const {
  const Skeleton& skel = controller_->skeleton();
  auto clip = ClipOf(p.state);
  if (clip) clip->Sample(static_cast<float>(p.time), Loops(p.state), skel, out);
  else skel.BindPoses(out);
}

ObjectPose Animator::SampleObject(const Playback& p) const {
  auto clip = ClipOf(p.state);
  return clip ? clip->SampleObject(static_cast<float>(p.time), Loops(p.state)) : ObjectPose{};
}

// Rebuilds the local pose, the object pose and the bone matrices from the playbacks without moving
// time, so it can be called again after any change of state or clip. Bound objects are then placed
// from the fresh matrices.
void Animator::SamplePose() {
  if (!controller_) return;
  if (!blending_) {
    SamplePlayback(current_, pose_);
    objectPose_ = SampleObject(current_);
  } else {
    const ObjectPose enter = SampleObject(next_);
    const ObjectPose leave = frozen_ ? frozenObject_ : SampleObject(current_);
    const float t = transitionProgress();
    objectPose_ = {leave.offset + (enter.offset - leave.offset) * t, leave.scale + (enter.scale - leave.scale) * t};
    SamplePlayback(next_, scratchB_);
    // The leaving side is either the held pose or a new sample of current_; a bone it does not
    // cover takes the entered state's pose unblended.
    const std::vector<BonePose>* from = &frozenPose_;
    if (!frozen_) {
      SamplePlayback(current_, scratchA_);
      from = &scratchA_;
    }
    float w = transitionProgress();
    pose_.resize(scratchB_.size());
    for (std::size_t i = 0; i < pose_.size(); ++i)
      pose_[i] = i < from->size() ? BlendPose((*from)[i], scratchB_[i], w) : scratchB_[i];
  }
  const Skeleton& skel = controller_->skeleton();
  skel.ObjectMatrices(pose_, objectMatrices_);

  for (std::size_t i = 0; i < boundBones_.size() && i < objectMatrices_.size(); ++i) {
    GameObject* go = boundBones_[i].get();
    if (!go) continue;
    const Mat4& m = objectMatrices_[i];
    go->transform().SetPosition(transform().TransformPoint(Vec3(m[3])));
    go->transform().SetRotation(transform().rotation() * glm::quat_cast(glm::mat3(m)));
  }
}

const BonePose& Animator::LocalPose(int bone) const {
  // Static, because the result is returned by reference.
  static const BonePose kIdentity;
  return bone >= 0 && static_cast<std::size_t>(bone) < pose_.size() ? pose_[static_cast<std::size_t>(bone)] : kIdentity;
}

const Mat4& Animator::BoneMatrix(int bone) const {
  static const Mat4 kIdentity(1.0f);
  return bone >= 0 && static_cast<std::size_t>(bone) < objectMatrices_.size()
             ? objectMatrices_[static_cast<std::size_t>(bone)]
             : kIdentity;
}

// An unknown name gives index -1 and so the identity, which makes the result the object's own
// matrix.
Mat4 Animator::BoneWorldMatrix(int bone) const { return transform().localToWorldMatrix() * BoneMatrix(bone); }

int Animator::BoneIndex(std::string_view name) const { return controller_ ? controller_->skeleton().IndexOf(name) : -1; }

int Animator::BindBoneTransforms() {
  if (!controller_) return 0;
  const Skeleton& skel = controller_->skeleton();
  // Drops the earlier bindings, so a second call binds afresh from the present hierarchy.
  boundBones_.assign(skel.size(), nullptr);
  int bound = 0;
  // Depth first through the descendants; the first object with a bone's name takes it.
  std::vector<Transform*> stack(transform().children().rbegin(), transform().children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    int b = skel.IndexOf(t->gameObject().name());
    if (b >= 0 && !boundBones_[static_cast<std::size_t>(b)]) {
      boundBones_[static_cast<std::size_t>(b)] = &t->gameObject();
      ++bound;
    }
    // Pushed in reverse so the first child is popped first: children A, B go on as B, A. This
    // makes "first object" mean hierarchy order. Bound objects are searched below as well.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  SamplePose();
  return bound;
}

void Animator::ApplyRootMotion(const Vec3& local) {
  deltaPosition_ = transform().rotation() * local;
  if (!applyRootMotion_ || deltaPosition_ == Vec3(0)) return;
  if (rootMotionReceiver_) rootMotionReceiver_(deltaPosition_);
  else transform().SetPosition(transform().position() + deltaPosition_);
}

void Animator::FireEvents() {
  if (pending_.empty()) return;
  // The kept buffer becomes the next pending list, so firing allocates nothing; a handler that
  // fires events again meanwhile finds it taken and uses a fresh one.
  std::vector<PendingEvent> events = std::move(firing_);
  events.clear();
  // Handlers may cause new events to be queued, so the loop runs over a local list that no member
  // call can change.
  events.swap(pending_);
  InsertionSort(events.begin(), events.end(), [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
  // Held locally so it can still be read after a handler has destroyed this animator.
  std::shared_ptr<LifeToken> life = this->life();
  for (const PendingEvent& pe : events) {
    const AnimationEvent& e = *pe.event;
    auto named = namedHandlers_.find(e.functionName);
    if (named != namedHandlers_.end()) {
      auto fn = named->second;  // the handler may replace itself
      (*fn)(e);
    } else if (eventHandler_) {
      auto fn = eventHandler_;
      (*fn)(e.functionName);
    } else {
      ReportOnce("event:" + e.functionName, "event '" + e.functionName + "' of clip '" + pe.clip->name() +
                                                "' has no handler");
    }
    // Must come before any further use of a member, including the return of the buffer to firing_
    // below.
    if (!life->alive) return;
  }
  // Releases the clips the events were holding but keeps the capacity for the next step.
  events.clear();
  firing_ = std::move(events);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Animator::OnEnable() {
  if (!Engine::HasCurrent()) return;
  auto system = AnimatorSystem::Install(engine());
  system->Add(this);
  // Kept weakly, so OnDisable can tell whether the system still exists before removing this
  // animator from it.
  system_ = system;
}

void Animator::OnDisable() {
  if (auto system = system_.lock()) system->Remove(this);
}

}  // namespace engine
