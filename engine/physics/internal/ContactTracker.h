#pragma once
// Private to engine/physics: finds touching collider pairs in Bullet's manifolds after a step,
// turns changes into enter/stay/exit events, and delivers them in the contacts phase.
#include <cstdint>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

struct ColliderState;

class ContactTracker {
 public:
  // live: colliders by id as registered now; pairs with a collider no longer there are dropped quietly.
  void Scan(btCollisionDispatcher& dispatcher, const std::unordered_map<std::uint64_t, ColliderState*>& live);
  void Dispatch();
  void Clear();
  // Room for a step of this many touching points and their events, so the busiest moment of play
  // finds its buffers ready.
  void Reserve(std::size_t points);
  int touchingPairs() const { return static_cast<int>(pairs_.size()); }

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Pair {
    bool trigger = false;
    float depth = 0;
    Vec3 point{0};
    Vec3 normal{0};  // towards the lower-id collider
  };
  struct Event {
    Kind kind;
    Ref<GameObject> receivers[2];
    Contact contact;
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // lower id first

  using Entry = std::pair<Key, Pair>;  // kept sorted by key

  void AddEvents(std::vector<Event>& out, Kind kind, const ColliderState& a, const ColliderState& b, const Pair& p);
  static const Pair* Find(const std::vector<Entry>& pairs, const Key& key);

  // Every buffer lives from step to step, so a step with the same contacts allocates nothing.
  std::vector<Entry> pairs_, current_;
  std::vector<Event> events_, exits_, enters_, stays_, dispatching_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace engine::detail
