#include "engine/physics/internal/ContactTracker.h"

#include "engine/core/InsertionSort.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsState.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine::detail {

namespace {
bool IsTrigger(const ColliderState& c) { return c.inWorld && c.info.trigger; }

// Each touching pair tells both of its sides.
constexpr std::size_t kEventsPerPoint = 2;
}  // namespace

void ContactTracker::Reserve(std::size_t points) {
  const std::size_t events = points * kEventsPerPoint;
  // pairs_ and current_ trade places every step, so both need the room of a step's points.
  for (auto* v : {&pairs_, &current_}) v->reserve(points);
  for (auto* v : {&events_, &exits_, &enters_, &stays_, &dispatching_}) v->reserve(events);
}

void ContactTracker::Clear() {
  pairs_.clear();
  events_.clear();
}

const ContactTracker::Pair* ContactTracker::Find(const std::vector<Entry>& pairs, const Key& key) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Entry& e, const Key& k) { return e.first < k; });
  return it != pairs.end() && it->first == key ? &it->second : nullptr;
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher,
                          const std::unordered_map<std::uint64_t, ColliderState*>& live) {
  // Every point of every manifold, then sorted by pair; the deepest point of a pair stands for it.
  std::vector<Entry>& current = current_;
  current.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderState* a = PhysicsWorldImpl::Resolve(m->getBody0(), pt.m_index0);
      ColliderState* b = PhysicsWorldImpl::Resolve(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = IsTrigger(*a) || IsTrigger(*b);
      float dist = pt.getDistance();
      // A trigger counts only real overlap; Bullet keeps points up to a couple of centimetres apart.
      if (trigger && dist > 0) continue;
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // on body1, towards body0
      if (a->id > b->id) {
        std::swap(a, b);
        normal = -normal;
      }
      current.push_back({Key{a->id, b->id}, Pair{trigger, dist, ToVec(pt.getPositionWorldOnB()), normal}});
    }
  }
  // Stable, so among equally deep points of a pair the first found stands, as before.
  InsertionSort(current.begin(), current.end(), [](const Entry& x, const Entry& y) { return x.first < y.first; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (kept > 0 && current[kept - 1].first == current[i].first) {
      if (current[i].second.depth < current[kept - 1].second.depth) current[kept - 1].second = current[i].second;
      continue;
    }
    current[kept++] = current[i];
  }
  current.resize(kept);

  // Exits first, then enters, then stays; each group in pair order, which is enable order.
  std::vector<Event>& exits = exits_;
  std::vector<Event>& enters = enters_;
  std::vector<Event>& stays = stays_;
  exits.clear();
  enters.clear();
  stays.clear();
  for (auto& [key, prev] : pairs_) {
    const Pair* now = Find(current, key);
    if (now && now->trigger == prev.trigger) continue;
    auto la = live.find(key.first), lb = live.find(key.second);
    if (la == live.end() || lb == live.end()) continue;  // a side is gone: dropped without an exit
    AddEvents(exits, prev.trigger ? Kind::TriggerExit : Kind::CollisionExit, *la->second, *lb->second, prev);
  }
  for (auto& [key, cur] : current) {
    auto la = live.find(key.first), lb = live.find(key.second);
    if (la == live.end() || lb == live.end()) continue;
    const Pair* before = Find(pairs_, key);
    bool was = before && before->trigger == cur.trigger;
    Kind kind = cur.trigger ? (was ? Kind::TriggerStay : Kind::TriggerEnter)
                            : (was ? Kind::CollisionStay : Kind::CollisionEnter);
    AddEvents(was ? stays : enters, kind, *la->second, *lb->second, cur);
  }
  for (auto* group : {&exits, &enters, &stays})
    for (auto& e : *group) events_.push_back(std::move(e));
  pairs_.swap(current);
}

void ContactTracker::AddEvents(std::vector<Event>& out, Kind kind, const ColliderState& a, const ColliderState& b,
                               const Pair& p) {
  auto side = [&](const ColliderState& self, const ColliderState& other, const Vec3& normal) {
    Event e;
    e.kind = kind;
    GameObject& go = self.owner->gameObject();
    e.receivers[0] = &go;
    if (self.body && &self.body->owner->gameObject() != &go) e.receivers[1] = &self.body->owner->gameObject();
    GameObject& og = other.owner->gameObject();
    e.contact.other = &og;
    e.contact.tag = og.tag();
    e.contact.layer = og.layer();
    e.contact.point = p.point;
    e.contact.normal = normal;
    Vec3 vs = self.body ? self.body->stepVelocity : Vec3(0);
    Vec3 vo = other.body ? other.body->stepVelocity : Vec3(0);
    e.contact.relativeVelocity = vo - vs;
    out.push_back(std::move(e));
  };
  side(a, b, p.normal);
  side(b, a, -p.normal);
}

void ContactTracker::Dispatch() {
  // Handlers may step physics queries that scan again; deliver from a buffer of our own.
  std::vector<Event>& events = dispatching_;
  events.clear();
  events.swap(events_);
  std::vector<Ref<Component>>& comps = receivers_;
  for (auto& e : events) {
    for (auto& r : e.receivers) {
      GameObject* go = r.get();
      if (!go || !go->activeInHierarchy()) continue;
      // Handlers may add, remove or destroy components; call the ones present now that still live.
      comps.clear();
      for (auto& c : go->components()) comps.emplace_back(c.get());
      for (auto& rc : comps) {
        Component* c = rc.get();
        if (!c) continue;
        switch (e.kind) {
          case Kind::TriggerEnter:
            c->OnTriggerEnter(e.contact);
            break;
          case Kind::TriggerStay:
            c->OnTriggerStay(e.contact);
            break;
          case Kind::TriggerExit:
            c->OnTriggerExit(e.contact);
            break;
          case Kind::CollisionEnter:
            c->OnCollisionEnter(e.contact);
            break;
          case Kind::CollisionStay:
            c->OnCollisionStay(e.contact);
            break;
          case Kind::CollisionExit:
            c->OnCollisionExit(e.contact);
            break;
        }
      }
    }
  }
  events.clear();
  comps.clear();
}

}  // namespace engine::detail
