/*
 * Forwards a component's calls to its game object and to the engine, which keeps the coroutines,
 * the delayed calls and the activation steps. Methods that read gameObject_ need the component to
 * be attached already, while engine() falls back to the current engine without one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_ ? gameObject_->engine() : Engine::Current(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = engine();
  // On an inactive object only the flag changes; ActivateComponent reads it when the object
  // becomes active.
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled)
    e.ActivateComponent(this);
  else
    e.DeactivateComponent(this);
}

CoroutineId Component::StartCoroutine(Coroutine routine) {
  return engine().StartCoroutine(this, std::move(routine));
}
void Component::StopCoroutine(CoroutineId id) { engine().StopCoroutine(id); }
void Component::StopAllCoroutines() { engine().StopCoroutinesOf(this); }

void Component::Invoke(std::function<void()> fn, float delaySeconds, std::string name) {
  engine().Invoke(this, std::move(fn), delaySeconds, 0.0, std::move(name));
}
void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds, std::string name) {
  // The engine takes a repeat of 0 or less as a single call, so it is refused here rather than run
  // once.
  if (repeatSeconds <= 0.0f) {
    Log::Error("InvokeRepeating needs a repeat time above 0; call ignored");
    return;
  }
  engine().Invoke(this, std::move(fn), delaySeconds, repeatSeconds, std::move(name));
}
// A null name matches every delayed call of this component, named or not.
void Component::CancelInvoke() { engine().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { engine().CancelInvokes(this, &name); }
bool Component::IsInvoking(const std::string& name) const { return engine().IsInvoking(this, &name); }
bool Component::IsInvoking() const { return engine().IsInvoking(this, nullptr); }

}  // namespace engine
