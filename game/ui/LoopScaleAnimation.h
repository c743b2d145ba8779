#pragma once
// A small looping attention animation for an interface element: a pulse, a shake or a flip,
// started each time the element is shown. It runs on real time, so it keeps going while the
// game's time scale is 0.
#include "engine/core/Engine.h"
#include "game/content/AnimationParameters.h"

namespace game {

class LoopScaleAnimation : public engine::Component {
 public:
  AnimationType animationType = AnimationType::Scale;
  AnimationParameters animationParameters;
  float delay = 0;
  engine::Vec3 vibrationStrength{10, 10, 0};
  float animationDuration = 1;
  float delayBetweenLoops = 2;
  float maxYRotation = 90;

  void Apply(const LoopAnimationSettings& settings);
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Where a shake or flip started, put back on hiding so the next showing starts clean.
  engine::Vec3 restPosition_{0};
  engine::Quat restRotation_{1, 0, 0, 0};
};

}  // namespace game
