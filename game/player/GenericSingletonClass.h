#pragma once
// Base of components that exist once for the whole run and survive scene loads.
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"

namespace game {

template <class T>
class GenericSingletonClass : public engine::Component {
 public:
  // The live instance; found in the loaded scenes or created on a fresh object named after T.
  static T* Instance() {
    if (!instance) {
      if (T* found = engine::FindObjectOfType<T>()) {
        instance = found;
      } else {
        engine::GameObject* go = engine::GameObject::Create(engine::TypeName<T>());
        T* created = go->AddComponent<T>();
        if (!instance) instance = created;
      }
    }
    return instance.get();
  }

  void Awake() override {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // A copy that finds the instance taken destroys itself. The instance found by Instance()
    // before its own Awake ran must not count itself as a rival.
    if (instance && instance.get() != static_cast<T*>(this)) {
      engine::GameObject::Destroy(&gameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }

 protected:
  static inline engine::Ref<T> instance;
};

}  // namespace game
