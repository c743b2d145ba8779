/*
 * Keeps the clock, loops and callbacks of a tween, and leaves showing a value to the virtual
 * Render. Advance uses up the delay and passes the rest of the time to MoveTo, which Complete and
 * Restart also go through. MoveTo picks the loop and position, renders, then fires callbacks. A
 * callback may kill, complete or restart the same tween, so each of these bumps version_, and a
 * running update stops when its saved version no longer matches.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {
// Frame deltas are floats summed in doubles; a move this close to a loop end counts as reaching it.
constexpr double kEpsilon = 1e-5;
}  // namespace

Tween::Tween(float duration, Ease ease) : duration_(duration > 0 ? duration : 0), ease_(ease) {}
Tween::~Tween() = default;

// --- settings ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // EasedTime prefers a custom curve, so it must be cleared for the named ease to take effect.
  curve_ = nullptr;
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
  overshoot_ = overshoot;
  return SetEase(ease);
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  curve_ = std::move(curve);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
  realTime_ = realTime;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  target_ = target;
  targetLife_ = target ? target->life() : nullptr;
  targetObject_ = nullptr;
  targetObjectLife_.reset();
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    targetObject_ = go;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    // A component's object is tracked as well, so the tween also stops when that object is queued
    // for destruction.
    targetObject_ = &c->gameObject();
  }
  if (targetObject_) targetObjectLife_ = targetObject_->life();
  return *this;
}
Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}
Tween& Tween::OnStart(Callback fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
  onStepComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(Callback fn) {
  onComplete_ = std::move(fn);
  return *this;
}

// --- control -------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !nested_) Complete();
  Die();
}

void Tween::Complete() {
  if (!active_) return;
  if (nested_) {
    Log::Error("Tween: Complete() on a tween inside a sequence is ignored; complete the sequence");
    return;
  }
  if (TargetGone()) {
    Die();
    return;
  }
  // Stops an update that is already running if this is called from one of its callbacks; v then
  // guards the steps below.
  std::uint32_t v = ++version_;
  delayElapsed_ = delay_;
  if (loops_ >= 0 || LoopCount() == 1) {
    MoveTo(FullDuration(), true);  // finishes and deactivates
    return;
  }
  // Endless: finish at the end of the loop being played.
  MoveTo((completedLoops_ + 1) * duration_, true);
  if (!StillRunning(v)) return;
  // Set by hand because the full duration is infinite here, so MoveTo never reaches its own
  // completion step.
  complete_ = true;
  if (!Fire(onComplete_, v)) return;
  active_ = false;
}

void Tween::Pause() {
  if (nested_) Log::Error("Tween: Pause() on a tween inside a sequence is ignored");
  else playing_ = false;
}
void Tween::Play() {
  if (nested_) Log::Error("Tween: Play() on a tween inside a sequence is ignored");
  else playing_ = true;
}

void Tween::Restart() {
  if (nested_) {
    Log::Error("Tween: Restart() on a tween inside a sequence is ignored");
    return;
  }
  auto runner = runner_.lock();
  if (!runner) {
    Log::Error("Tween: Restart() after its engine has gone is ignored");
    return;
  }
  if (TargetGone()) {
    Die();
    return;
  }
  ++version_;
  active_ = true;
  playing_ = true;
  // started_ stays true, so neither Startup nor OnStart runs again and the start value read the
  // first time is reused.
  if (started_) MoveTo(0, false);  // shows the start value again
  OnRewound();
  elapsed_ = 0;
  delayElapsed_ = 0;
  completedLoops_ = 0;
  complete_ = false;
  if (!registered_) runner->Add(shared_from_this());
}

// --- queries -------------------------------------------------------------------------------------

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0) return static_cast<float>(elapsed_);
  // With a duration of 2 and 5 s played, two loops are complete and this gives 1. A finished tween
  // would give 0, so the next line reports the full loop instead.
  double inLoop = elapsed_ - completedLoops_ * duration_;
  if (complete_) inLoop = duration_;
  return static_cast<float>(inLoop < 0 ? 0 : inLoop);
}
float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? FullDuration() : duration_);
}
Object* Tween::Target() const { return target_ && targetLife_->alive ? target_ : nullptr; }

detail::Awaiter Tween::WaitForCompletion() {
  // A weak pointer, so that waiting does not keep the tween alive; a tween that has been released
  // also ends the wait.
  std::weak_ptr<Tween> self = weak_from_this();
  return WaitUntil([self] {
    auto t = self.lock();
    return !t || !t->IsActive() || t->IsComplete();
  });
}

// --- playing -------------------------------------------------------------------------------------

float Tween::EasedTime(float t) const { return curve_ ? curve_(t) : Evaluate(ease_, t, overshoot_); }

int Tween::LoopCount() const {
  // Endless loops of nothing would spin forever within one update.
  if (loops_ < 0 && duration_ <= 0) return 1;
  return loops_;
}
double Tween::FullDuration() const {
  int n = LoopCount();
  return n < 0 ? std::numeric_limits<double>::infinity() : duration_ * n;
}
int Tween::EndsAt(double elapsed) const {
  int n = LoopCount();
  if (duration_ <= 0) return elapsed >= FullDuration() ? n : 0;
  // Counts loop ends reached, so landing on a boundary counts the loop just finished: 1.0 s at 0.5
  // s per loop gives 2.
  double k = std::floor((elapsed + kEpsilon) / duration_);
  if (n >= 0 && k > n) k = n;
  return static_cast<int>(k);
}

bool Tween::TargetGone() const {
  if (!targetLife_) return false;
  if (!targetLife_->alive) return true;
  // The object's own life token is checked before the raw pointer is used.
  return targetObject_ && targetObjectLife_->alive && targetObject_->pendingDestroy();
}

void Tween::Die() {
  active_ = false;
  ++version_;
}

bool Tween::Fire(const Callback& fn, std::uint32_t version) {
  // Checked before each callback, even an empty one, since an earlier callback may have destroyed
  // the target.
  if (TargetGone()) {
    Die();
    return false;
  }
  if (fn) fn();
  return StillRunning(version);
}

void Tween::Advance(double dt) {
  if (!active_ || !playing_ || nested_) return;
  if (TargetGone()) {
    Die();
    return;
  }
  if (delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kEpsilon < delay_) return;
    // Time beyond the delay is played in the same update: with a delay of 0.2, two steps of 0.15
    // leave 0.1 to play.
    dt = delayElapsed_ > delay_ ? delayElapsed_ - delay_ : 0;
    delayElapsed_ = delay_;
  }
  MoveTo(elapsed_ + dt, true);
}

void Tween::MoveTo(double target, bool fire) {
  if (TargetGone()) {
    Die();
    return;
  }
  const double full = FullDuration();
  if (target < 0) target = 0;
  if (target > full - kEpsilon) target = full;
  const std::uint32_t v = version_;
  if (!started_) {
    started_ = true;
    Startup();
    // If a callback stops the tween, this and the later checks return before any more state is
    // written.
    if (fire && !Fire(onStart_, v)) return;
  } else if (target == elapsed_ && (complete_ || target < full)) {
    // Being at the end without complete_ set still goes on, which lets a restarted tween of zero
    // duration finish again.
    return;  // nothing moved
  }
  const bool forward = target >= elapsed_;
  elapsed_ = target;

  const int n = LoopCount();
  int loop = 0;
  double position = 0;
  if (duration_ > 0) {
    // Three loops of 0.5 s at 1.5 s give loop 3, which the next line cuts to 2, so the last loop
    // shows its end at position 0.5. The epsilon can also round up to the next loop slightly
    // early, hence the clamp of a negative position.
    loop = static_cast<int>(std::floor((target + kEpsilon) / duration_));
    if (n >= 0 && loop > n - 1) loop = n - 1;
    position = target - loop * duration_;
    if (position < 0) position = 0;
    if (position > duration_) position = duration_;
  } else {
    loop = n - 1;
  }

  const int endsBefore = completedLoops_;
  const int endsNow = EndsAt(target);
  if (forward)
    for (int k = endsBefore; k < loop; ++k) {
      OnLoopEnd(k, fire);
      if (!StillRunning(v)) return;
    }
  Render(loop, position, fire);
  if (!StillRunning(v)) return;
  // Stored before the callbacks so that they see the new count; endsBefore keeps the old one, and
  // OnStepComplete fires once for each loop end crossed in this update.
  completedLoops_ = endsNow;

  if (fire) {
    if (!Fire(onUpdate_, v)) return;
    if (forward)
      for (int k = endsBefore; k < endsNow; ++k)
        if (!Fire(onStepComplete_, v)) return;
  }
  if (target < full) {
    complete_ = false;
    return;
  }
  if (complete_) return;
  complete_ = true;
  // If OnComplete restarts the tween, Fire returns false and the new run is not deactivated below.
  if (fire && !Fire(onComplete_, v)) return;
  // Nested tweens stay alive: their sequence may loop back over them.
  if (!nested_) active_ = false;
}

}  // namespace engine
