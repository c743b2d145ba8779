#pragma once
// Builds the panels of the long game into the pop-up registry's panel objects: main menu,
// football selection, country and name, shop, fortune wheel and achievements, and the HUD's menu
// button. Call after the pop-ups and the HUD are built.
namespace engine {
class GameObject;
}

namespace game {

struct GameContent;

void WireMenuPanels(const GameContent& content, engine::GameObject* hudCanvas);

}  // namespace game
