#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Engines carry no module state, so systems are found by engine address; the weak pointer
// tells a live system from one whose engine has gone (and whose address may be reused).
struct Registered {
  const Engine* engine;
  std::weak_ptr<AnimatorSystem> system;
};
std::vector<Registered>& Registry() {
  static std::vector<Registered> r;
  return r;
}
}  // namespace

std::shared_ptr<AnimatorSystem> AnimatorSystem::Install(Engine& engine) {
  if (auto existing = Find(engine)) return existing;
  auto system = std::make_shared<AnimatorSystem>(engine);
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(),
                           [&](const Registered& r) { return r.engine == &engine || r.system.expired(); }),
            reg.end());
  reg.push_back({&engine, system});
  engine.AddHook(Phase::Animation, [system] { system->Update(); });
  return system;
}

std::shared_ptr<AnimatorSystem> AnimatorSystem::Find(const Engine& engine) {
  for (auto& r : Registry())
    if (r.engine == &engine)
      if (auto live = r.system.lock()) return live;
  return nullptr;
}

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(&engine) {}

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
