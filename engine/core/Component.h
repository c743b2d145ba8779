#pragma once
// Behaviour attached to a game object. The engine calls the lifecycle hooks in a fixed order:
// Awake once when the object is first active, OnEnable/OnDisable whenever the component starts or
// stops taking part, Start before its first Update, then FixedUpdate/Update/LateUpdate, and
// OnDestroy once when it is destroyed (only if it was ever awake).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Contact.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The engine that runs this component's scene, and so its systems.
  Engine& engine() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (window lost focus) or came back.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Contact hooks, called by the physics module after each step.
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerStay(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnCollisionStay(const Contact&) {}
  virtual void OnCollisionExit(const Contact&) {}

  // Coroutines run until they finish, are stopped, or the object is deactivated or destroyed.
  // Disabling only the component does not stop them. The body runs at once up to its first wait.
  CoroutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Delayed calls on game time; they survive deactivation and die with the component.
  void Invoke(std::function<void()> fn, float delaySeconds, std::string name = {});
  void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds, std::string name = {});
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  template <class T>
  T* GetComponent() const;

 // Which of FixedUpdate, Update and LateUpdate a component type has of its own: the engine
  // calls each only on the components that have it.
  enum PhaseBits : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
  template <class T>
  static constexpr std::uint8_t PhasesOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kLateUpdate;
    return bits;
  }
  std::uint8_t phases() const { return phases_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  std::uint8_t phases_ = kAllPhases;  // made some other way than AddComponent<T>: every phase
  std::uint32_t slot_ = 0;  // where it stands in the engine's list of components
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
