#pragma once
// The walkable ground of a level: its authored pieces and the one mesh made from them, which the
// physics ground, the navigation mesh and the drawn pitch all use.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "game/content/LevelTemplate.h"

namespace game {

class LevelGround : public engine::Component {
 public:
  LevelGround(std::vector<GroundPiece> pieces, engine::MeshData mesh)
      : pieces_(std::move(pieces)), mesh_(std::move(mesh)) {}
  const std::vector<GroundPiece>& pieces() const { return pieces_; }
  const engine::MeshData& mesh() const { return mesh_; }

 private:
  std::vector<GroundPiece> pieces_;
  engine::MeshData mesh_;
};

}  // namespace game
