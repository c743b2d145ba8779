#pragma once
// Steps every enabled animator of one engine in the animation phase (after coroutines, before
// LateUpdate), on scaled game time: a time scale of 0 holds every pose.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Engine;

class AnimatorSystem {
 public:
  // Adds the animation hook to the engine once; the system lives as long as the engine's hooks.
  static std::shared_ptr<AnimatorSystem> Install(Engine& engine);
  static std::shared_ptr<AnimatorSystem> Find(const Engine& engine);

  explicit AnimatorSystem(Engine& engine);  // use Install
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void Add(Animator* animator);
  void Remove(const Animator* animator);
  void Update();  // one animation phase; called by the hook
  std::size_t count() const;

 private:
  Engine* engine_;
  std::vector<Ref<Animator>> animators_;  // in the order they were enabled
};

}  // namespace engine
