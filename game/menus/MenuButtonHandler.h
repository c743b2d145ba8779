#pragma once
// The HUD's menu button: on offer from the start of a level until the player first touches the
// pitch, so the main menu can be opened over any level before it is played.
#include "engine/core/Engine.h"

namespace game {

class MenuButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> menuButton;

  // True from the hand-over to play until the first touch, while no panel is open.
  static bool MenuOnOffer();
  void Update() override;
  void OnClickMenuButton();
};

}  // namespace game
