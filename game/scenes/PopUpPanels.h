#pragma once
// The panels' own parts, built on the registry's bare panels: the way out of each one, the
// daily reward calendar, the small panels (trophies, tournament, tutorial, no internet), the
// idle hint and Escape.
#include "game/content/GameContent.h"

namespace engine {
class GameObject;
}

namespace game {

// The close button (or other way out) of one panel, from its content.
void BuildWayOut(engine::GameObject* panel, const PanelSpec& entry);
// After the registry, the header and the HUD are built.
void WirePopUpPanels(const GameContent& content);

}  // namespace game
