#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const {
  // An object always lives in one of its engine's scenes; one built by hand outside them
  // belongs to the engine that is running.
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  return scene && scene->engine() ? *scene->engine() : Engine::Current();
}
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = Engine::Current();
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled)
    e.ActivateComponent(this);
  else
    e.DeactivateComponent(this);
}

CoroutineId Component::StartCoroutine(Coroutine routine) {
  return Engine::Current().StartCoroutine(this, std::move(routine));
}
void Component::StopCoroutine(CoroutineId id) { Engine::Current().StopCoroutine(id); }
void Component::StopAllCoroutines() { Engine::Current().StopCoroutinesOf(this); }

void Component::Invoke(std::function<void()> fn, float delaySeconds, std::string name) {
  Engine::Current().Invoke(this, std::move(fn), delaySeconds, 0.0, std::move(name));
}
void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds, std::string name) {
  if (repeatSeconds <= 0.0f) {
    Log::Error("InvokeRepeating needs a repeat time above 0; call ignored");
    return;
  }
  Engine::Current().Invoke(this, std::move(fn), delaySeconds, repeatSeconds, std::move(name));
}
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { Engine::Current().CancelInvokes(this, &name); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Current().IsInvoking(this, &name); }
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(this, nullptr); }

}  // namespace engine
