#pragma once
// The in-play HUD: tackle score, boost buttons, the final score of a passed level.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

class GameplayHudHandler : public engine::Component {
 public:
  static inline engine::Ref<GameplayHudHandler> Instance;

  int scorePoints = 0;
  engine::Ref<engine::GameObject> rewardMagnetBtn;
  engine::Ref<engine::GameObject> rewardStrengthBtn;
  engine::Ref<engine::Label> finalScoreText;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void UpdateScore(int _score) { scorePoints += _score; }
  void DisablePowerUpsButton();
  // Every press on the play area slides the on-screen buttons away.
  void DisableOnScreenButtons();
  std::vector<engine::Ref<engine::GameObject>> onScreenButtons;
  void ShowFinalScoreEarned();
};

}  // namespace game
