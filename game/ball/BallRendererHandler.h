#pragma once
// The switchable football models on the ball, one per football of the catalogue.
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class BallRendererHandler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> foorball_Renderers;

  void SelectFootball(int index);
  void DisableSelectedFootball(int index);
  void DisableAllFootballs();
};

}  // namespace game
