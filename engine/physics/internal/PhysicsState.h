#pragma once
// Private to engine/physics: what the world keeps per collider and per body beside the Bullet
// objects, and what every Bullet object carries in its user pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/internal/ShapeDesc.h"

namespace engine {
class CharacterJoint;
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct ColliderState;
struct BodyState;

// Read by the broadphase filter, the contact scan, the queries and the material callbacks.
struct ObjectInfo {
  ColliderState* collider = nullptr;  // set on a collider's own object (static collider, trigger)
  BodyState* body = nullptr;          // set on a body
  int layer = 0;
  bool trigger = false;
  bool hasBody = false;   // a rigidbody is involved (the body itself or the one a trigger follows)
  bool dynamic = false;   // that rigidbody is not kinematic
  const void* bodyKey = nullptr;  // same key: parts of one body, never paired
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  bool SameFilter(const ObjectInfo& o) const {
    return layer == o.layer && trigger == o.trigger && hasBody == o.hasBody && dynamic == o.dynamic &&
           bodyKey == o.bodyKey;
  }
};

struct ColliderState {
  Collider* owner = nullptr;
  std::uint64_t id = 0;  // per enabling, so a re-enabled collider starts fresh pairs
  BodyState* body = nullptr;  // attached rigidbody as of the last sync

  ShapeDesc desc;  // scaled, as built
  bool built = false;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;

  // Own Bullet object: static colliders and triggers (also those following a body).
  ObjectInfo info;
  std::unique_ptr<btCollisionObject> object;
  btCollisionShape* objectShape = nullptr;  // the shape the object was added with
  bool inWorld = false;
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};

  bool hullWarned = false;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  std::uint64_t id = 0;

  struct Part {
    ColliderState* collider;
    ShapeDesc desc;
    Vec3 position;
    Quat rotation;
    bool operator==(const Part& o) const {
      return collider == o.collider && desc == o.desc && position == o.position && rotation == o.rotation;
    }
  };
  std::vector<ColliderState*> gathered;  // this sync's non-trigger colliders
  std::vector<Part> parts;               // as built; compound child i is parts[i]
  std::vector<Part> scratchParts;        // this sync's parts, compared with the built ones

  ObjectInfo info;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  bool inWorld = false;
  bool dirty = true;  // shape must be rebuilt
  bool kinematic = false;
  float builtMass = 0;
  int builtConstraints = -1;
  int builtCollisionMode = -1;

  Vec3 lastPos{0};  // Transform pose read back after the last write, to spot teleports
  Quat lastRot{1, 0, 0, 0};
  bool moved = false;  // a kinematic MovePosition/MoveRotation target to write after the step
  Vec3 movePos{0};
  Quat moveRot{1, 0, 0, 0};
  Vec3 stepVelocity{0};  // velocity going into the last step, for contact relative velocities

  bool Uses(const ColliderState* c) const {
    for (auto& p : parts)
      if (p.collider == c) return true;
    return false;
  }
};

struct JointState {
  CharacterJoint* owner = nullptr;
  std::uint64_t id = 0;
  std::unique_ptr<btConeTwistConstraint> constraint;  // in Bullet's world while set
  BodyState* a = nullptr;  // bodies the constraint was made for
  BodyState* b = nullptr;  // null: the world
  bool collide = false;
  // The rest pose, taken once: the joint frame in A's body space and in B's (or the world's).
  bool haveFrames = false;
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  bool warned = false;
};

}  // namespace engine::detail
