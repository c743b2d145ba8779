/*
 * Builds a copy of a prefab between BeginBatch and EndBatch, so components added early cannot wake
 * while later parts are still absent.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!prefab) {
    Log::Error("Instantiate: template '" + prefab.name + "' has nothing to build");
    return nullptr;
  }
  Engine& e = Engine::Current();
  e.BeginBatch();
  GameObject* go = e.CreateObject(prefab.name + "(Clone)", parent);
  // The pose is set in world space before build runs, so the build function can already read it.
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  prefab.build(*go);
  e.EndBatch();
  return go;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  Vec3 p = parent ? parent->position() : Vec3(0);
  Quat q = parent ? parent->rotation() : Quat(1, 0, 0, 0);
  return Instantiate(prefab, p, q, parent);
}

}  // namespace engine
