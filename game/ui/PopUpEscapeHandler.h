#pragma once
// Escape (or a gamepad's B or Back) leaves the top-most open panel by its close or its own way
// out, and closes an advertisement once it may be closed; during play it opens the pause menu,
// as the pad's Start does. The keys arrive through the one input path, so they are recorded and
// replayed like any press.
#include "engine/core/Engine.h"

namespace game {

class PanelWayOut;

class PopUpEscapeHandler : public engine::Component {
 public:
  void Update() override;
  // The open panel Escape would leave now: the last drawn of the registry's panels with a way out
  // shown.
  static PanelWayOut* TopMostClosable();
};

}  // namespace game
