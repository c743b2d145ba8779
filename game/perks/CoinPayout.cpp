/*
 * Checks that the manager, the header and its coin image exist before starting a flight, and uses
 * the manager's centre object when no starting object is given.
 */
#include "game/perks/CoinPayout.h"

#include "game/hud/HeaderBarHandler.h"
#include "game/perks/PerksAnimationManager.h"

namespace game {

bool FlyCoinsToHeader(engine::GameObject* from, int amount) {
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  if (!perks || !header || !header->coinImage) return false;
  perks->PerksToMove(from ? from : perks->CenterPos(), &header->coinImage->gameObject(), GamePerks::coins, header->CoinText(), amount);
  return true;
}

}  // namespace game
