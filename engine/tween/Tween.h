#pragma once
// One animation over time, driven by the TweenRunner of the engine (or by its Sequence).
//
//   TweenHandle t = tw::DOMove(transform, target, 0.5f);
//   t->SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([this] { Arrived(); });
//
// Game code keeps a TweenHandle (a shared_ptr) to control a tween later, or drops it: the runner
// keeps the tween until it completes or is killed. Settings are made before the tween starts
// (in practice: in the frame it is created, or before it is added to a sequence).
//
// Callbacks, in order within one update: OnStart (once, when the delay is over), OnUpdate,
// OnStepComplete (end of each loop), OnComplete. A tween whose target has been destroyed (or is
// queued for destruction) stops without a callback and without writing again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Object;
class Sequence;
class TweenRunner;
struct LifeToken;

// Restart: every loop runs start -> end. Yoyo: odd loops run back end -> start.
// Incremental: each loop continues from where the last ended (start + k * (end - start)).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  // --- settings --------------------------------------------------------------------------------
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);  // overshoot shapes the Back curves
  Tween& SetEase(std::function<float(float)> curve);  // custom curve on normalised time
  // loops: -1 repeats forever (not allowed inside a sequence), 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // true: runs on unscaled real time, so it keeps running while the time scale is 0.
  Tween& SetUpdate(bool realTime);
  // The end value is an offset from the value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // The tween dies quietly once this object is destroyed. Null clears it.
  Tween& SetTarget(Object* target);
  Tween& SetId(std::string id);

  Tween& OnStart(Callback fn);
  Tween& OnUpdate(Callback fn);
  Tween& OnStepComplete(Callback fn);
  Tween& OnComplete(Callback fn);

  // --- control (tweens inside a sequence are controlled through the sequence) -------------------
  // complete=true jumps to the end value and runs OnComplete; false stops where it is, silently.
  void Kill(bool complete = false);
  // Jumps to where the tween ends (for endless loops: the end of the current loop), runs its
  // callbacks including OnComplete, and finishes it.
  void Complete();
  void Pause();
  void Play();
  // Back to the start value and the start of the delay, playing; works on finished tweens too.
  void Restart();

  // --- queries ---------------------------------------------------------------------------------
  bool IsActive() const { return active_; }  // not finished and not killed
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return nested_; }
  // Seconds played after the delay; without loops, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // Without the delay; with loops, infinity for endless loops.
  float Duration(bool includeLoops = true) const;
  float Delay() const { return static_cast<float>(delay_); }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  int CompletedLoops() const { return completedLoops_; }
  Ease GetEase() const { return ease_; }
  bool IsRealTime() const { return realTime_; }
  bool IsRelative() const { return relative_; }
  const std::string& Id() const { return id_; }
  // The target while it lives, else null.
  Object* Target() const;
  bool HasTarget(const Object* target) const { return target && target_ == target; }

  // For coroutines: co_await tween->WaitForCompletion(); resumes once the tween has completed or
  // been killed (checked once per frame, in the coroutine phase).
  detail::Awaiter WaitForCompletion();

  TweenHandle Handle() { return shared_from_this(); }

 protected:
  explicit Tween(float duration, Ease ease);

  // Reads start values; called once, when the tween first starts.
  virtual void Startup() {}
  // Shows the tween at `position` seconds (0..duration) into loop number `loop`.
  virtual void Render(int loop, double position, bool fire) = 0;
  // Loop number `loop` has just been passed on the way forward (not called for the last one).
  virtual void OnLoopEnd(int /*loop*/, bool /*fire*/) {}
  // Restart has just shown the start again.
  virtual void OnRewound() {}

  float EasedTime(float t) const;
  int LoopCount() const;
  double FullDuration() const;
  bool StillRunning(std::uint32_t version) const { return active_ && version_ == version; }
  void SetDuration(double d) { duration_ = d; }

  double duration_;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  float overshoot_ = kDefaultOvershoot;
  std::function<float(float)> curve_;
  bool relative_ = false;

 private:
  friend class TweenRunner;
  friend class Sequence;

  // Root tweens: consumes the delay, then plays on.
  void Advance(double dt);
  // Moves to `elapsed` seconds after the delay (clamped to the tween), forwards or backwards.
  void MoveTo(double elapsed, bool fire);
  // Runs a callback; false when the tween must stop processing (killed, restarted, target gone).
  bool Fire(const Callback& fn, std::uint32_t version);
  bool TargetGone() const;
  void Die();
  int EndsAt(double elapsed) const;

  bool realTime_ = false;
  std::string id_;
  Object* target_ = nullptr;
  std::shared_ptr<LifeToken> targetLife_;
  GameObject* targetObject_ = nullptr;  // the target, or the object of a component target
  std::shared_ptr<LifeToken> targetObjectLife_;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_;

  double elapsed_ = 0;
  double delayElapsed_ = 0;
  int completedLoops_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool active_ = true;
  bool playing_ = true;
  bool nested_ = false;
  std::uint32_t version_ = 0;  // bumped by Kill/Restart/Complete so running updates stop

  // Runner bookkeeping.
  std::weak_ptr<TweenRunner> runner_;
  bool registered_ = false;
  std::int64_t createdFrame_ = 0;
};

}  // namespace engine
