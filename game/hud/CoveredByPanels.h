#pragma once
// Keeps the pitch's own UI (the joystick, the HUD's buttons and texts) off screen while a panel
// covers play, so nothing of it shows through the panel's dimmed backdrop. Its canvas is drawn
// again, and takes presses again, once no covering panel is shown.
#include "engine/core/Engine.h"

namespace game {

class CoveredByPanels : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
