/*
 * Builds pooled tweens and forwards every request to the runner of the current engine. The runner
 * is looked up anew on each call, which may install it. Without a running engine, Play still
 * returns the tween, though nothing advances it, and the kill and query calls answer 0 or false.
 */
#include "engine/core/PoolAllocator.h"
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenRunner.h"

namespace engine {

TweenHandle Tweens::Play(TweenHandle tween) {
  if (TweenRunner* r = TweenRunner::Current()) r->Add(tween);
  return tween;
}

TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  // The getter yields the fixed `from`, so the start value does not depend on when the tween
  // starts.
  auto t = std::allocate_shared<ValueTween<float>>(PoolAllocator<ValueTween<float>>(), [from] { return from; },
                                               [fn = std::move(onUpdate)](const float& v) {
                                                 if (fn) fn(v);
                                               },
                                               to, duration);
  return Play(t);
}

SequenceHandle Tweens::Sequence() {
  auto s = std::allocate_shared<engine::Sequence>(PoolAllocator<engine::Sequence>());
  // The runner skips a tween in the frame it was added, which leaves the caller the rest of this
  // frame to fill the sequence.
  Play(s);
  return s;
}

int Tweens::Kill(const std::string& id, bool complete) {
  TweenRunner* r = TweenRunner::Current();
  return r ? r->Kill(id, complete) : 0;
}
int Tweens::KillTarget(const Object* target, bool complete) {
  TweenRunner* r = TweenRunner::Current();
  return r ? r->KillTarget(target, complete) : 0;
}
int Tweens::KillAll(bool complete) {
  TweenRunner* r = TweenRunner::Current();
  return r ? r->KillAll(complete) : 0;
}
bool Tweens::IsTweening(const Object* target) {
  TweenRunner* r = TweenRunner::Current();
  return r && r->IsTweening(target);
}
std::size_t Tweens::ActiveCount() {
  TweenRunner* r = TweenRunner::Current();
  return r ? r->ActiveCount() : 0;
}

}  // namespace engine
