#pragma once
// What a component learns about the other side of a trigger or collision contact.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct Contact {
  Ref<GameObject> other;  // the object owning the other collider
  std::string tag;        // its tag at the time of contact
  int layer = 0;          // its layer at the time of contact
  Vec3 point{0};          // a contact point in world space (collisions)
  Vec3 normal{0};         // contact normal pointing towards this object (collisions)
  Vec3 relativeVelocity{0};
};

}  // namespace engine
