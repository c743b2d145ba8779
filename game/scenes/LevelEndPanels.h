#pragma once
// The widgets and handlers of the panels a level ends in (passed, failed, revive, skip, football
// reward, combo, chest room) and of the gift, shortage and coin pop-ups, built into the registry's
// panels from content.
#include "game/content/GameContent.h"

namespace game {

void WireLevelEndPanels(const GameContent& content);

}  // namespace game
