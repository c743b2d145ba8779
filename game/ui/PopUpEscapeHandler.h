#pragma once
// Escape (or the back key) closes the top-most open panel that has a close. The key arrives
// through the one input path, so it is recorded and replayed like any press.
#include "engine/core/Engine.h"

namespace game {

class PanelWayOut;

class PopUpEscapeHandler : public engine::Component {
 public:
  void Update() override;
  // The open panel Escape would close now: the last drawn of the registry's panels with a close.
  static PanelWayOut* TopMostClosable();
};

}  // namespace game
