/*
 * Turns each part of a body shape into a mesh placed in its bone's own space, then hangs those
 * meshes on a player's bone objects. Build reads the skeleton's bind pose, lofts a part along its
 * bone line and fills pieces_, letting the sides of a part point at one mesh when their vertices
 * agree. Attach works from what Build made: it walks pieces_ and finds bones by name, and since
 * the meshes are shared and const it can run for each player without building again.
 */
#include "game/opponents/BodyMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/PlayerLook.h"

namespace game {

using engine::Mat4;
using engine::MeshData;
using engine::Quat;
using engine::Vec3;

namespace {
// Turns the loft's +y onto the bone line; a line pointing down turns about z, so the part's
// front (+z, where a boot's toe points) stays at the front.
Quat AlongLine(const Vec3& dir) {
  const Vec3 up(0, 1, 0);
  if (glm::dot(up, dir) < -0.9999f) return glm::angleAxis(engine::Mathf::PI, Vec3(0, 0, 1));
  Vec3 axis = glm::cross(up, dir);
  // Already along +y: the cross product has no length to normalise, and no turn is needed.
  if (glm::length(axis) < 1e-6f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(std::acos(std::clamp(glm::dot(up, dir), -1.0f, 1.0f)), glm::normalize(axis));
}

// Compares vertex positions only. That is enough for the sides of one part, which are lofted with
// the same ring count and segments.
bool SameMesh(const MeshData& a, const MeshData& b) {
  if (a.vertices.size() != b.vertices.size()) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i)
    if (glm::length(a.vertices[i] - b.vertices[i]) > 1e-5f) return false;
  return true;
}
}  // namespace

std::shared_ptr<const BodyMeshes> BodyMeshes::Build(const BodyShape& shape, const engine::Skeleton& skeleton) {
  auto out = std::make_shared<BodyMeshes>();
  std::vector<engine::BonePose> poses;
  std::vector<Mat4> bind;
  skeleton.BindPoses(poses);
  skeleton.ObjectMatrices(poses, bind);
  for (const BodyShape::Part& part : shape.parts) {
    std::vector<std::shared_ptr<const MeshData>> made;  // this part's meshes, shared between its sides
    for (const std::string& side : part.sides) {
      std::string names[] = {part.bone + side, part.from + side, part.to + side};
      int bones[3];
      bool found = true;
      for (int i = 0; i < 3; ++i) {
        bones[i] = skeleton.IndexOf(names[i]);
        if (bones[i] < 0) {
          engine::Log::Error("bodies.json: part '" + part.name + "': bone '" + names[i] + "' is not in the skeleton");
          found = false;
        }
      }
      // Drops this side only; the part's other side is still built.
      if (!found) continue;
      Vec3 a(bind[static_cast<std::size_t>(bones[1])][3]), b(bind[static_cast<std::size_t>(bones[2])][3]);
      float length = glm::length(b - a);
      if (length < 1e-4f) {
        engine::Log::Error("bodies.json: part '" + part.name + "': bones '" + names[1] + "' and '" + names[2] +
                           "' stand in one place");
        continue;
      }
      std::vector<MeshData::LoftRing> rings;
      // Ring heights scale with the bone line while widths and depths stay in metres: t 0.5 on a
      // 0.4 m line lands 0.2 m from `from`.
      for (const BodyShape::Ring& r : part.rings) rings.push_back({r.t * length, r.halfWidth, r.halfDepth, r.forward});
      // Read right to left: turn the loft onto the bone line, move its origin to `from`, then go
      // from object space into the riding bone's space, so the piece needs no offset when
      // parented.
      Mat4 place = glm::inverse(bind[static_cast<std::size_t>(bones[0])]) * glm::translate(Mat4(1.0f), a) *
                   glm::mat4_cast(AlongLine((b - a) / length));
      MeshData mesh;
      mesh.Append(MeshData::Loft(rings, shape.segments), place);
      std::shared_ptr<const MeshData> shared;
      for (const auto& m : made)
        if (SameMesh(*m, mesh)) shared = m;
      if (!shared) made.push_back(shared = std::make_shared<const MeshData>(std::move(mesh)));
      out->pieces_.push_back({part.name + side, names[0], part.piece, shared});
    }
  }
  return out;
}

std::size_t BodyMeshes::meshCount() const {
  std::vector<const MeshData*> seen;
  for (const Piece& p : pieces_)
    if (std::find(seen.begin(), seen.end(), p.mesh.get()) == seen.end()) seen.push_back(p.mesh.get());
  return seen.size();
}

int BodyMeshes::Attach(engine::GameObject& body, const std::map<std::string, engine::GameObject*>& boneObjects,
                       const BodyShape& shape) const {
  auto* look = body.AddComponent<PlayerLook>();
  look->skinTones = shape.skinTones;
  look->hairColours = shape.hairColours;
  look->boots = shape.boots;
  look->special = shape.special;
  int attached = 0;
  for (const Piece& p : pieces_) {
    auto at = boneObjects.find(p.bone);
    // A ragdoll without this bone, or with a null entry, goes without the piece, so the result can
    // be less than pieces().size().
    if (at == boneObjects.end() || !at->second) continue;
    engine::GameObject* g = engine::GameObject::Create(p.name, &at->second->transform());
    g->AddComponent<engine::MeshFilter>(p.mesh);
    g->AddComponent<engine::MeshRenderer>();
    g->AddComponent<BodyPiece>()->piece = p.piece;
    ++attached;
  }
  return attached;
}

}  // namespace game
