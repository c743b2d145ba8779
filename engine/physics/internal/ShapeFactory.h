#pragma once
// Private to engine/physics: collider descriptions to Bullet shapes, and the shape maths the
// queries and bounds need.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bounds.h"
#include "engine/physics/internal/ShapeDesc.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct BuiltShape {
  std::unique_ptr<btTriangleMesh> triangles;  // kept alive under a triangle mesh shape
  std::unique_ptr<btCollisionShape> shape;    // null when the description has nothing to collide with
};

class ShapeFactory {
 public:
  // Applies the object's lossy scale to a description as the collider gave it.
  static ShapeDesc Scaled(const ShapeDesc& raw, const Vec3& lossyScale);
  // Builds the shape centred on its own origin (the centre offset goes into its transform).
  static BuiltShape Build(const ShapeDesc& scaled);
  // Whether a world point lies strictly inside the (scaled) shape placed at shapeToWorld; a point on
  // the surface is outside, so a ray starting on the ground still hits it. Triangle meshes contain nothing.
  static bool Contains(const ShapeDesc& scaled, const btTransform& shapeToWorld, const Vec3& point);
  // World box of a collider description placed by its Transform.
  static Bounds WorldBounds(const ShapeDesc& raw, const Transform& t);
};

}  // namespace engine::detail
