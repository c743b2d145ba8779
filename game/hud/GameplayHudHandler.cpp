#include "game/hud/GameplayHudHandler.h"

#include "game/player/GenericVariables.h"

namespace game {

namespace {
constexpr int kCoinsForACleanLevel = 20;
}

void GameplayHudHandler::DisablePowerUpsButton() {
  if (rewardMagnetBtn) rewardMagnetBtn->SetActive(false);
  if (rewardStrengthBtn) rewardStrengthBtn->SetActive(false);
}

void GameplayHudHandler::DisableOnScreenButtons() {
  for (auto& b : onScreenButtons)
    if (b) b->SetActive(false);
}

void GameplayHudHandler::ShowFinalScoreEarned() {
  if (scorePoints <= 0) {
    GenericVariables::CoinsEarned = kCoinsForACleanLevel;
    return;
  }
  DisablePowerUpsButton();
  GenericVariables::CoinsEarned = scorePoints;
  if (finalScoreText) {
    finalScoreText->SetText("WON " + std::to_string(scorePoints));
    finalScoreText->gameObject().SetActive(true);
  }
}

}  // namespace game
