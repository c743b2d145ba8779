#pragma once
// One hit of a ray or sphere cast.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};        // surface normal at the hit, facing the ray
  float distance = 0;    // from the ray origin along the ray
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;      // the body the collider belongs to, if any
  Ref<GameObject> gameObject;    // the collider's own object

  // The body's transform when the collider belongs to one, else the collider's (as the game reads hit.transform).
  Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
