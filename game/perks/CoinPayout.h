#pragma once
// Coins paid by a reward panel fly from the panel's own spot to the header's coin counter and are
// credited when the flight lands (the one way coin rewards are paid).
#include "engine/core/Engine.h"

namespace game {

// False when there is no flight to start (no coin animation or header in the scene): nothing is paid.
bool FlyCoinsToHeader(engine::GameObject* from, int amount);

}  // namespace game
