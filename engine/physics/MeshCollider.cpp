/*
 * Keeps a shared mesh and a convex flag, and calls ShapeChanged whenever a setter touches either.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/internal/ShapeDesc.h"

namespace engine {

void MeshCollider::SetMesh(MeshData mesh) { SetMesh(std::make_shared<const MeshData>(std::move(mesh))); }

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
  mesh_ = std::move(mesh);
  // Tells a new mesh from an old one that had the same address.
  ++revision_;
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::Describe(detail::ShapeDesc& out) const {
  out.type = detail::ShapeDesc::Type::Mesh;
  out.mesh = mesh_.get();
  out.meshRevision = revision_;
  out.convex = convex_;
}

}  // namespace engine
