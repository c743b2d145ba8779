#pragma once
// Moves the hint's hand up and back, like a finger showing a flick, while it is shown. Runs on
// real time.
#include "engine/core/Engine.h"

namespace game {

class HandHintMotion : public engine::Component {
 public:
  engine::Vec2 swipe{0, 220};  // canvas units
  float seconds = 0.8f;        // one way

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vec2 home_{0};
  bool homeKnown_ = false;
};

}  // namespace game
