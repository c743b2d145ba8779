#pragma once
// Plays every tween of one engine, in the tween phase of the frame (after LateUpdate).
//
// Each update advances the tweens by deltaTime, or by unscaledDeltaTime for SetUpdate(true),
// in the order they were created. A tween created during frame N (in Update, a coroutine, or a
// tween callback) first advances in frame N+1; so a 1 s tween made in frame N shows its end
// value in the frame 1 s later, whatever the order of systems within the frame. Callbacks may
// create, kill and complete tweens freely during the update.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Object;

class TweenRunner {
 public:
  // Adds the tween hook to the engine once; the runner lives as long as the engine.
  static TweenRunner& Install(Engine& engine);
  static TweenRunner* Find(const Engine& engine);
  // The runner of the current engine, installed on first use; null (with an error line) when
  // no engine is running.
  static TweenRunner* Current();

  explicit TweenRunner(Engine& engine);  // use Install
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Starts playing the tween from the next update. Tweens inside a sequence are not added.
  void Add(const TweenHandle& tween);
  // One tween phase; called by the hook.
  void Update();

  // Tweens the runner plays itself (not those inside sequences); `complete` as Tween::Kill.
  int Kill(const std::string& id, bool complete = false);
  int KillTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target) const;
  std::size_t ActiveCount() const;

  Engine& engine() const { return *engine_; }

 private:
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  // Tweens at once that take no memory to track: the busiest screens run a few dozen.
  static constexpr std::size_t kReservedTweens = 64;

  Engine* engine_;
  std::weak_ptr<TweenRunner> self_;
  std::vector<TweenHandle> tweens_;
};

}  // namespace engine
