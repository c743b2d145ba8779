#pragma once
// The face shown over a player's name at the end of a level.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

struct EmojiMaterial {
  std::string name;
  engine::Color color;
};

class EmojiBadge : public engine::Component {
 public:
  std::vector<EmojiMaterial> materials;  // the badge's own materials; the first is its face
  const EmojiMaterial* face() const { return materials.empty() ? nullptr : &materials.front(); }
};

}  // namespace game
