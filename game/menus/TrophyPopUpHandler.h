#pragma once
// The trophy panel: one trophy per completed zone; trophies not yet won wear a dark cover.
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class TrophyPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<TrophyPopUpHandler> Instance;

  std::vector<engine::Ref<engine::GameObject>> blackTrophyImage;  // in trophy order

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClickClosePanel();
};

}  // namespace game
