#pragma once
// Dresses an opponent in his zone's kit: shirt on the chest and upper arms, shorts on the hips
// and thighs, socks on the shins, skin on the head and forearms, or gloves on a keeper's.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace game {

struct Kit {
  engine::Color shirt{0.82f, 0.15f, 0.15f, 1}, shorts{1, 1, 1, 1}, socks{0.82f, 0.15f, 0.15f, 1};
  engine::Color gloves{0, 0, 0, 0};  // alpha 0: bare hands
};

// The two sides of a zone: the defenders and their keeper.
struct ZoneKits {
  Kit defenders, keeper;
};

class KitPainter {
 public:
  // Every body part of the player under `player`, by its bone name. Returns how many were dressed.
  static int Dress(engine::GameObject& player, const Kit& kit, engine::Color skin);
};

}  // namespace game
