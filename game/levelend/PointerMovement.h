#pragma once
// Sweeps the multiplier pointer back and forth between two markers, on scaled game time, from
// each time it is shown until it is stopped.
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace game {

class PointerMovement : public engine::Component {
 public:
  engine::Ref<engine::GameObject> leftTarget;
  engine::Ref<engine::GameObject> rightTarget;
  float moveDuration = 1.0f;
  engine::TweenHandle pointerTween;
  bool movingRight = true;

  void OnEnable() override;
  void OnDisable() override;
  void MovePointer();
  // Stops where it stands; nothing happens when no sweep runs.
  void StopPointer();
};

}  // namespace game
