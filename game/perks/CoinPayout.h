#pragma once
// Coins paid by a reward panel fly from the panel's own spot to the header's coin counter and are
// credited when the flight lands (the one way coin rewards are paid).
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/player/GameEvent.h"

namespace game {

// Where flown coins land and are counted: the header bar's coin icon and label. The header bar
// installs itself; with none installed no flight starts.
class CoinCounter {
 public:
  virtual ~CoinCounter() = default;
  virtual engine::GameObject* CoinIcon() const = 0;
  virtual engine::Label* CoinLabel() const = 0;
  static inline Hook<CoinCounter> installed;
};

// False when there is no flight to start (no coin animation or header in the scene): nothing is paid.
bool FlyCoinsToHeader(engine::GameObject* from, int amount);

}  // namespace game
