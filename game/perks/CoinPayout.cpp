/*
 * Checks the coin manager and the header icon before starting a flight, so false means nothing was
 * started; without a source object the flight leaves from the manager's centre object.
 */
#include "game/perks/CoinPayout.h"

#include "game/perks/PerksAnimationManager.h"

namespace game {

bool FlyCoinsToHeader(engine::GameObject* from, int amount) {
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  CoinCounter* counter = CoinCounter::installed.get();
  engine::GameObject* icon = counter ? counter->CoinIcon() : nullptr;
  if (!perks || !icon) return false;
  perks->PerksToMove(from ? from : perks->CenterPos(), icon, GamePerks::coins, counter->CoinLabel(), amount);
  return true;
}

}  // namespace game
