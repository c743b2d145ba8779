#pragma once
// The ad layer's object, made once per run with the first gameplay scene: device-based ad
// settings, the analytics and remote-configuration service and the session milestones.
#include "game/content/GameContent.h"

namespace game {

void BuildAdLayer(const GameContent& content);

}  // namespace game
