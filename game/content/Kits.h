#pragma once
// The kits a zone's players wear, as content/kits.json authors them; the opponents' painter puts
// them on the players.
#include "engine/core/Math.h"

namespace game {

struct Kit {
  engine::Color shirt{0.82f, 0.15f, 0.15f, 1}, shorts{1, 1, 1, 1}, socks{0.82f, 0.15f, 0.15f, 1};
  engine::Color gloves{0, 0, 0, 0};  // alpha 0: bare hands
  engine::Color stripe{0, 0, 0, 0};  // alpha 0: a plain shirt, else hoops of this colour
  bool longSleeves = false;
};

// The two sides of a zone: the defenders and their keeper.
struct ZoneKits {
  Kit defenders, keeper;
};

}  // namespace game
