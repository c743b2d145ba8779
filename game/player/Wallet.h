#pragma once
// The coin and key balances changed; whatever shows them (the header bar) listens.
#include "game/player/GameEvent.h"

namespace game {

struct Wallet {
  static inline GameEvent<> coinsChanged;
  static inline GameEvent<> keysChanged;
};

}  // namespace game
