#pragma once
// The idle hint: when the player has not touched the screen for a while during play, the hand
// tutorial shows; the next touch hides it and the wait starts again.
#include "engine/core/Engine.h"

namespace game {

class ScreenInactivityHandler : public engine::Component {
 public:
  static inline engine::Ref<ScreenInactivityHandler> Instance;

  float screenTimerInactivity = 0;  // seconds left before the hint

  void Awake() override;
  void Start() override;
  void Update() override;
  void ResetInactiveTimer();
};

}  // namespace game
