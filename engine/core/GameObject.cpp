/*
 * Keeps each object's cached active flag equal to its own switch combined with its parent's flag,
 * and reports changes to the engine, which handles the component callbacks. Switching an object
 * and moving it to another parent share one path: refresh the flags down the subtree, then notify
 * once from the top. Destruction is handed to the engine that owns the object, while creation and
 * searches go through the current engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

Engine& GameObject::engine() const {
  // An object lives in one of its engine's scenes; one built by hand outside them belongs to the
  // engine that is running.
  return scene_ && scene_->engine() ? *scene_->engine() : Engine::Current();
}

GameObject::~GameObject() {
  MarkDead();
  components_.clear();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Children follow only a change: each is its own flag and this one's.
  if (now == activeInHierarchy_) return;
  // Must be stored before the loop, because each child reads its parent's flag. A child with its
  // own switch off stays false, so the walk stops there.
  activeInHierarchy_ = now;
  for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
}

// Under an inactive parent only the object's own switch changes: the flag stays false and the
// engine hears nothing.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  // The whole subtree's flags are right before any OnEnable or OnDisable runs.
  RefreshActiveInHierarchy();
  if (was != activeInHierarchy_) engine().OnHierarchyActiveChanged(this, activeInHierarchy_);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  RefreshActiveInHierarchy();
  if (activeInHierarchy_ != wasActiveInHierarchy) engine().OnHierarchyActiveChanged(this, activeInHierarchy_);
}

// Clamps to 0..31, so -3 becomes 0 and 40 becomes 31.
void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner and list entry are set before registration, so code run from there can already reach
  // the object and its components.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  engine().RegisterComponent(raw);
}

void GameObject::Destroy(GameObject* object, float delaySeconds) {
  if (object) object->engine().Destroy(object, delaySeconds);
}
void GameObject::Destroy(Component* component) {
  if (component) component->engine().Destroy(component);
}
void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object) object->engine().DontDestroyOnLoad(object);
}

namespace {
template <class Pred>
void ForEachLoaded(Pred pred) {
  Engine& e = Engine::Current();
  // The active scene comes first, so it wins when both scenes hold a match. A false from pred ends
  // the whole search.
  for (Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (auto& o : s->objects())
      if (!pred(o.get())) return;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  ForEachLoaded([&](GameObject* g) {
    // An object queued for destruction stays in its scene until the engine processes the queue, so
    // it is skipped here.
    if (g->name() == name && g->activeInHierarchy() && !g->destroyQueued_) {
      found = g;
      return false;
    }
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  ForEachLoaded([&](GameObject* g) {
    if (g->tag() == tag && g->activeInHierarchy() && !g->destroyQueued_) {
      found = g;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void GameObject::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
  // Clearing drops the last results but keeps the buffer's capacity for reuse.
  out.clear();
  ForEachLoaded([&](GameObject* g) {
    if (g->tag() == tag && g->activeInHierarchy() && !g->destroyQueued_) out.push_back(g);
    return true;
  });
}

}  // namespace engine
