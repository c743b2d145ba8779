#pragma once
// A registry panel's framed card and heading. By default the card fills the screen under the
// header; a panel with little to show fits it round its content instead, the heading along the
// card's top, so it is not a large empty frame.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

struct PanelCard {
  // The card at size round centre (panel units from the panel's centre), the heading in a band
  // of titleHeight along its top. False when the panel has no card.
  static bool Fit(engine::GameObject* panel, engine::Vec2 size, engine::Vec2 centre, float titleHeight);
};

}  // namespace game
