#pragma once
// The colours a player is not given by his kit: the skin tones and hair colours to choose from
// (one pair per player, by his name), his boots, and the special defender's mark.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlayerLook : public engine::Component {
 public:
  std::vector<engine::Color> skinTones, hairColours;
  engine::Color boots{0.08f, 0.08f, 0.09f, 1};
  engine::Color special{1.0f, 0.78f, 0.1f, 1};
};

}  // namespace game
