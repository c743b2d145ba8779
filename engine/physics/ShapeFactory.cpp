/*
 * Scales a collider description, builds the Bullet shape for it, and answers point containment and
 * world box questions with plain maths. Scaled has to come first: Build and Contains read its
 * sizes as final, while WorldBounds takes the raw description and calls Scaled itself. No built
 * shape includes the centre offset, so whoever places the shape must add it to the transform.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::detail {

namespace {
// Lower limit for radii and half extents, so a zero size or a flattened scale still leaves a shape
// with some volume.
constexpr float kMinSize = 1e-4f;
// Hull margins sit outside the points in Bullet; keep them thin so a hull is close to its mesh.
constexpr float kHullMargin = 0.005f;

float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Capsule: half the length of the segment between the cap centres.
float HalfSegment(const ShapeDesc& d) { return std::max(0.0f, d.height * 0.5f - d.radius); }
}  // namespace

ShapeDesc ShapeFactory::Scaled(const ShapeDesc& raw, const Vec3& lossyScale) {
  ShapeDesc d = raw;
  // Sizes use the absolute scale, so a mirrored object with scale (-2, 1, 1) gets the same box as
  // one with (2, 1, 1).
  Vec3 a = glm::abs(lossyScale);
  switch (d.type) {
    case ShapeDesc::Type::Sphere:
      d.radius = std::max(kMinSize, std::fabs(raw.radius) * MaxOf(a));
      break;
    case ShapeDesc::Type::Box:
      d.halfExtents = glm::max(Vec3(kMinSize), glm::abs(raw.halfExtents) * a);
      break;
    case ShapeDesc::Type::Capsule: {
      int ax = std::clamp(raw.axis, 0, 2);
      d.axis = ax;
      // The two axes across the capsule; for axis 1 these are indices 2 and 0.
      float across = std::max(a[(ax + 1) % 3], a[(ax + 2) % 3]);
      d.radius = std::max(kMinSize, std::fabs(raw.radius) * across);
      // A capsule cannot be shorter than its two caps: radius 0.5 and height 2 along y under scale
      // (3, 1, 1) give radius 1.5 and height 3, a plain sphere.
      d.height = std::max(2.0f * d.radius, std::fabs(raw.height) * a[ax]);
      break;
    }
    case ShapeDesc::Type::Mesh:
      // The sign stays here, since Build multiplies every vertex by it and a mirrored mesh needs
      // mirrored points.
      d.scale = lossyScale;
      break;
    case ShapeDesc::Type::None:
      break;
  }
  return d;
}

BuiltShape ShapeFactory::Build(const ShapeDesc& d) {
  BuiltShape out;
  switch (d.type) {
    case ShapeDesc::Type::Sphere:
      out.shape = std::make_unique<btSphereShape>(d.radius);
      break;
    case ShapeDesc::Type::Box:
      out.shape = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
      break;
    case ShapeDesc::Type::Capsule: {
      // Bullet measures a capsule between its cap centres, not end to end: height 2 with radius
      // 0.5 becomes 1.
      float cylinder = HalfSegment(d) * 2.0f;
      if (d.axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
      else if (d.axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(d.radius, cylinder);
      break;
    }
    case ShapeDesc::Type::Mesh: {
      if (!d.mesh || d.mesh->empty()) break;
      const MeshData& m = *d.mesh;
      const auto vertexCount = m.vertices.size();
      if (d.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the box update, which recalcLocalAabb then does once for all
        // points.
        for (const Vec3& v : m.vertices) hull->addPoint(ToBt(v * d.scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        out.shape = std::move(hull);
        break;
      }
      auto tris = std::make_unique<btTriangleMesh>(true, false);
      std::size_t skipped = 0;
      // An incomplete triple at the end of the indices is ignored.
      for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto i0 = m.indices[i], i1 = m.indices[i + 1], i2 = m.indices[i + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
          ++skipped;
          continue;
        }
        tris->addTriangle(ToBt(m.vertices[i0] * d.scale), ToBt(m.vertices[i1] * d.scale),
                          ToBt(m.vertices[i2] * d.scale), false);
      }
      if (skipped) Log::Error("MeshCollider: " + std::to_string(skipped) + " triangles index past the vertices; left out");
      if (tris->getNumTriangles() == 0) break;
      out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
      // The Bullet shape only points at the triangle data, so both leave together and the data
      // must outlive the shape.
      out.triangles = std::move(tris);
      break;
    }
    case ShapeDesc::Type::None:
      break;
  }
  return out;
}

bool ShapeFactory::Contains(const ShapeDesc& d, const btTransform& shapeToWorld, const Vec3& point) {
  Vec3 p = ToVec(shapeToWorld.invXform(ToBt(point)));
  switch (d.type) {
    case ShapeDesc::Type::Sphere:
      return glm::dot(p, p) < d.radius * d.radius;
    case ShapeDesc::Type::Box: {
      Vec3 q = glm::abs(p);
      return q.x < d.halfExtents.x && q.y < d.halfExtents.y && q.z < d.halfExtents.z;
    }
    case ShapeDesc::Type::Capsule: {
      float h = HalfSegment(d);
      Vec3 onAxis(0);
      // Nearest point of the segment between the cap centres; the rest is a sphere test around it.
      onAxis[d.axis] = std::clamp(p[d.axis], -h, h);
      Vec3 r = p - onAxis;
      return glm::dot(r, r) < d.radius * d.radius;
    }
    case ShapeDesc::Type::Mesh:
    case ShapeDesc::Type::None:
      return false;
  }
  return false;
}

Bounds ShapeFactory::WorldBounds(const ShapeDesc& raw, const Transform& t) {
  ShapeDesc d = Scaled(raw, t.lossyScale());
  Bounds b;
  glm::mat3 r = glm::mat3_cast(t.rotation());
  // Absolute rotation entries give the tight world box of a turned box: half extents (1, 2, 3)
  // turned 90 degrees about z become (2, 1, 3).
  glm::mat3 absR(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
  switch (d.type) {
    case ShapeDesc::Type::Sphere:
      b.center = t.TransformPoint(raw.center);
      b.extents = Vec3(d.radius);
      break;
    case ShapeDesc::Type::Box:
      b.center = t.TransformPoint(raw.center);
      b.extents = absR * d.halfExtents;
      break;
    case ShapeDesc::Type::Capsule: {
      b.center = t.TransformPoint(raw.center);
      Vec3 axis = r[d.axis] * HalfSegment(d);
      b.extents = glm::abs(axis) + Vec3(d.radius);
      break;
    }
    case ShapeDesc::Type::Mesh: {
      if (!raw.mesh || raw.mesh->vertices.empty()) break;
      Mat4 m = t.localToWorldMatrix();
      Vec3 mn, mx;
      raw.mesh->Bounds(mn, mx);
      Vec3 lo(INFINITY), hi(-INFINITY);
      for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 takes max x, min y, max z. All eight are needed
        // because rotation can make any of them the extreme.
        Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        Vec3 w(m * Vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      b.SetMinMax(lo, hi);
      break;
    }
    case ShapeDesc::Type::None:
      break;
  }
  return b;
}

}  // namespace engine::detail
