/*
 * Picks which transform a hit reports: body first, then object, null when neither resolves.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  if (GameObject* go = gameObject.get()) return &go->transform();
  return nullptr;
}

}  // namespace engine
