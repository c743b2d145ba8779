#pragma once
// The drawn parts of a player, built once from the body shape and the skeleton's bind pose and
// shared by every player of a scene (one mesh per part and side, so the renderer draws each
// part of all players in one batch). Attach hangs them on a ragdoll's body parts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "game/content/BodyShape.h"

namespace engine {
class GameObject;
class Skeleton;
}  // namespace engine

namespace game {

class BodyMeshes {
 public:
  struct Piece {
    std::string name;  // the part's name and side, e.g. "ThighL"
    std::string bone;  // the body part it rides on
    KitPiece piece = KitPiece::skin;
    std::shared_ptr<const engine::MeshData> mesh;  // in the bone's own space
  };

  // A part naming a bone the skeleton lacks is reported (file and field) and left out.
  static std::shared_ptr<const BodyMeshes> Build(const BodyShape& shape, const engine::Skeleton& skeleton);

  const std::vector<Piece>& pieces() const { return pieces_; }
  std::size_t meshCount() const;  // distinct meshes: what one batch per part draws
  // Each piece becomes a drawn child of the object of its bone (skipped when absent), marked with
  // its piece of kit; `body` gets the player's look. Returns how many were attached.
  int Attach(engine::GameObject& body, const std::map<std::string, engine::GameObject*>& boneObjects,
             const BodyShape& shape) const;

 private:
  std::vector<Piece> pieces_;
};

}  // namespace game
