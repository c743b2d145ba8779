#pragma once
// Marks one drawn part of a player with the piece of kit it wears, for the kit painter.
#include "engine/core/Component.h"
#include "game/content/BodyShape.h"

namespace game {

class BodyPiece : public engine::Component {
 public:
  KitPiece piece = KitPiece::skin;
};

}  // namespace game
