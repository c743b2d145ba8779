/*
 * Once a frame, sets its canvas's enabled flag to the opposite of "a covering panel is shown",
 * writing it only on a change.
 */
#include "game/hud/CoveredByPanels.h"

#include "engine/ui/Canvas.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

void CoveredByPanels::LateUpdate() {
  auto* canvas = gameObject().GetComponent<engine::Canvas>();
  if (!canvas) return;
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  // Without a handler nothing counts as covering, so the canvas is on.
  const bool covered = reg && reg->AnyCoveringPanelShown();
  if (canvas->enabled() == covered) canvas->SetEnabled(!covered);
}

}  // namespace game
