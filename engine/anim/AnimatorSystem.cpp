/*
 * Holds references to animators in the order they were added and steps the active ones by the
 * engine's delta time when the animation hook runs. Handlers may change the list during that walk,
 * so Remove only empties a slot and Update erases empty slots after its loop.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {
std::shared_ptr<AnimatorSystem> AnimatorSystem::Install(Engine& engine) {
  if (auto existing = Find(engine)) return existing;
  auto system = std::make_shared<AnimatorSystem>(engine);
  engine.AddSystem(system);
  AnimatorSystem* raw = system.get();
  engine.AddHook(Phase::Animation, [raw] { raw->Update(); });
  return system;
}

std::shared_ptr<AnimatorSystem> AnimatorSystem::Find(const Engine& engine) {
  return engine.FindSystem<AnimatorSystem>();
}

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(&engine) {}

// Adding an animator twice has no effect, so none is stepped twice in a frame.
void AnimatorSystem::Add(Animator* animator) {
  for (auto& a : animators_)
    if (a.get() == animator) return;
  animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(const Animator* animator) {
  for (auto& a : animators_)
    if (a.get() == animator) a.reset();
}

void AnimatorSystem::Update() {
  const float dt = engine_->deltaTime();
  // Event handlers may enable or disable animators; those enabled now wait for the next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Fetched by index each time, since an Add from a handler can reallocate the vector.
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled() && !a->gameObject().pendingDestroy()) a->Advance(dt);
  }
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                   animators_.end());
}

std::size_t AnimatorSystem::count() const {
  return static_cast<std::size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace engine
