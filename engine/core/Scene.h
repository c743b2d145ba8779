#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// A loaded scene owns its objects. The engine keeps the active scene plus one scene for objects
// that survive loads.
class Scene {
 public:
  explicit Scene(std::string name, Engine* engine = nullptr) : name_(std::move(name)), engine_(engine) {}
  const std::string& name() const { return name_; }
  // The engine that runs this scene; null for a scene made outside one.
  Engine* engine() const { return engine_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes are registered by name with a builder; a load takes effect at the start of the next frame.
class SceneManager {
 public:
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  static void LoadScene(const std::string& name);
  static Scene& GetActiveScene();
  static int LoadCount();  // scenes loaded so far in this run
};

}  // namespace engine
