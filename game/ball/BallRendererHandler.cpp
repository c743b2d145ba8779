/*
 * Shows and hides the ball's football models by index, skipping empty slots.
 */
#include "game/ball/BallRendererHandler.h"

#include "engine/core/Log.h"

namespace game {

// Switches one model on and leaves the others as they are, so the caller hides the previous one
// first, as SetFootballRenderer does with DisableAllFootballs.
void BallRendererHandler::SelectFootball(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= foorball_Renderers.size()) {
    // An unknown football keeps the ball visible with the first design.
    engine::Log::Error("Football " + std::to_string(index) + " has no model; showing football 0");
    index = 0;
  }
  // The list can still be empty after the fallback to 0, hence the second test.
  if (!foorball_Renderers.empty() && foorball_Renderers[static_cast<std::size_t>(index)])
    foorball_Renderers[static_cast<std::size_t>(index)]->SetActive(true);
}

void BallRendererHandler::DisableSelectedFootball(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < foorball_Renderers.size() && foorball_Renderers[static_cast<std::size_t>(index)])
    foorball_Renderers[static_cast<std::size_t>(index)]->SetActive(false);
}

void BallRendererHandler::DisableAllFootballs() {
  for (auto& m : foorball_Renderers)
    if (m) m->SetActive(false);
}

}  // namespace game
