#pragma once
// Removes a short-lived object after destroyTime seconds of real time, so it also goes while
// the game is paused.
#include "engine/core/Engine.h"

namespace game {

class AutoDestroy : public engine::Component {
 public:
  float destroyTime = 0;  // seconds

  void Start() override;

 private:
  engine::Coroutine DestroyAfterDelay();
};

}  // namespace game
