/*
 * Lists a scene's top objects and passes the static scene calls on to the running engine, which
 * holds the registrations.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

// The pointers are borrowed from objects_, which owns them, and keep its order; each call builds a
// new list.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  Engine::Current().RegisterScene(name, std::move(builder));
}
bool SceneManager::HasScene(const std::string& name) { return Engine::Current().HasScene(name); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
int SceneManager::LoadCount() { return Engine::Current().sceneLoadCount(); }

}  // namespace engine
