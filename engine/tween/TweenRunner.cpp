/*
 * Holds the playing tweens of one engine and advances them once a frame from a hook. Install
 * registers the runner as a system, Add stamps a tween with the current frame and appends it, and
 * Update advances the list and then compacts it. The kill methods erase no entries themselves:
 * they work on a copy of the list, and Update later drops what is no longer active.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
TweenRunner& TweenRunner::Install(Engine& engine) {
  if (TweenRunner* existing = Find(engine)) return *existing;
  auto runner = std::make_shared<TweenRunner>(engine);
  // Weak, since a strong reference to itself would keep the runner alive forever; Add hands it to
  // each tween.
  runner->self_ = runner;
  engine.AddSystem(runner);
  TweenRunner* raw = runner.get();
  // The hook holds a plain pointer, so it relies on the engine keeping the system as long as it
  // runs hooks.
  engine.AddHook(Phase::Tweens, [raw] { raw->Update(); });
  return *raw;
}

TweenRunner* TweenRunner::Find(const Engine& engine) { return engine.FindSystem<TweenRunner>().get(); }

TweenRunner* TweenRunner::Current() {
  if (!Engine::HasCurrent()) {
    Log::Error("Tweens: no engine is running; the tween will not play");
    return nullptr;
  }
  return &Install(Engine::Current());
}

TweenRunner::TweenRunner(Engine& engine) : engine_(&engine) { tweens_.reserve(kReservedTweens); }

TweenRunner::~TweenRunner() {
  // Handles can outlive the runner; with the flag cleared, another runner's Add accepts them.
  for (auto& t : tweens_) t->registered_ = false;
}

void TweenRunner::Add(const TweenHandle& tween) {
  // Listing a tween twice would advance it twice a frame.
  if (!tween || tween->registered_ || tween->nested_) return;
  tween->registered_ = true;
  tween->runner_ = self_;
  tween->createdFrame_ = engine_->frameCount();
  tweens_.push_back(tween);
}

void TweenRunner::Update() {
  const std::int64_t frame = engine_->frameCount();
  const double dt = engine_->deltaTime();
  const double realDt = engine_->unscaledDeltaTime();
  // Tweens added during this loop are appended and skipped by their frame stamp.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenHandle t = tweens_[i];  // a copy: callbacks may grow the vector
    // Add refuses nested tweens, so one found here joined its sequence after being added.
    if (t->createdFrame_ >= frame || t->nested_) continue;
    t->Advance(t->realTime_ ? realDt : dt);
  }
  // The running ones stay in order at the front (std::stable_partition would take a buffer
  // every frame).
  std::size_t keep = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i)
    if (tweens_[i]->active_ && !tweens_[i]->nested_) {
      // Entries from keep up to i are all finished, so the swap cannot reorder running ones: A, x,
      // B, C becomes A, B, x, C and then A, B, C, x.
      if (keep != i) std::swap(tweens_[keep], tweens_[i]);
      ++keep;
    }
  // Cleared before the erase, so a dropped tween whose handle is still held can be added again.
  for (std::size_t i = keep; i < tweens_.size(); ++i) tweens_[i]->registered_ = false;
  tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(keep), tweens_.end());
}

template <class Pred>
int TweenRunner::KillWhere(Pred pred, bool complete) {
  std::vector<TweenHandle> snapshot = tweens_;  // completing may create tweens
  int n = 0;
  // The state is tested again at each step, so a tween ended by an earlier one's callback is not
  // counted.
  for (auto& t : snapshot)
    if (t->active_ && !t->nested_ && pred(*t)) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int TweenRunner::Kill(const std::string& id, bool complete) {
  return KillWhere([&](const Tween& t) { return t.Id() == id; }, complete);
}
int TweenRunner::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([&](const Tween& t) { return t.HasTarget(target); }, complete);
}
int TweenRunner::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenRunner::IsTweening(const Object* target) const {
  for (auto& t : tweens_)
    if (t->active_ && !t->nested_ && t->HasTarget(target)) return true;
  return false;
}

std::size_t TweenRunner::ActiveCount() const {
  std::size_t n = 0;
  for (auto& t : tweens_)
    if (t->active_ && !t->nested_) ++n;
  return n;
}

}  // namespace engine
