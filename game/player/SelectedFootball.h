#pragma once
// The football in play ("_curBallSelect") has one owner. Whoever changes it (the football
// selection, the gift, the chest room) goes through here; the ball on the pitch and the football
// panel listen and take the new look, so nobody reaches into the ball to repaint it.
#include "game/player/GameEvent.h"

namespace game {

struct SelectedFootball {
  static int Current();
  // Chosen in the football selection: stored as the previous and the current football.
  static void Choose(int index);
  // Won and put straight into play (a gift, the chest room's best reward).
  static void PutInPlay(int index);
  // The football in play changed; with its index.
  static inline GameEvent<int> changed;
};

}  // namespace game
