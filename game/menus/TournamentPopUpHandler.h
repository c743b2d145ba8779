#pragma once
// The tournament panel: a notice with nothing to do but close.
#include "engine/core/Engine.h"

namespace game {

class TournamentPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<TournamentPopUpHandler> Instance;

  void Awake() override;
  void OnClickClosePanel();
};

}  // namespace game
