/*
 * Runs an endless pulse, shake or flip on its object for as long as the component is enabled.
 * Apply stores the settings, OnEnable starts the tween they select, and OnDisable kills it and
 * puts a shaken or flipped object back in its rest pose.
 */
#include "game/ui/LoopScaleAnimation.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr int kForever = -1;
constexpr float kShakeSeconds = 1.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

// Only copies values; a running tween keeps its old ones until the next OnEnable.
void LoopScaleAnimation::Apply(const LoopAnimationSettings& s) {
  animationType = s.animationType;
  animationParameters = s.animationParameters;
  delay = s.delay;
  vibrationStrength = s.vibrationStrength;
  animationDuration = s.animationDuration;
  delayBetweenLoops = s.delayBetweenLoops;
  maxYRotation = s.maxYRotation;
}

void LoopScaleAnimation::OnEnable() {
  engine::Transform& t = transform();
  // The rest pose is taken before any tween moves the object.
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  switch (animationType) {
    case AnimationType::Scale: {
      t.SetLocalScale(engine::Vec3(animationParameters.minScale));
      engine::tw::DOScale(t, animationParameters.maxScale, animationParameters.timeDuration)
          ->SetDelay(delay)
          .SetLoops(kForever, animationParameters.loopType)
          .SetEase(animationParameters.easeType)
          .SetUpdate(true);
      break;
    }
    case AnimationType::vibration:
      engine::tw::DOShakePosition(t, kShakeSeconds, vibrationStrength, kShakeVibrato, kShakeRandomness, true)
          ->SetLoops(kForever)
          .SetUpdate(true);
      break;
    case AnimationType::Flip: {
      auto s = engine::Tweens::Sequence();
      // Each half turn takes half the time: with the defaults, 0.5 s to 90 degrees and 0.5 s back.
      s->Append(engine::tw::DOLocalRotate(t, engine::Vec3(0, maxYRotation, 0), animationDuration / 2));
      s->Append(engine::tw::DOLocalRotate(t, engine::Vec3(0, 0, 0), animationDuration / 2));
      s->SetEase(engine::Ease::InSine).SetLoops(kForever).SetDelay(delayBetweenLoops).SetUpdate(true);
      // OnDisable kills by this target, so the sequence must carry it.
      s->SetTarget(&gameObject());
      break;
    }
  }
}

void LoopScaleAnimation::OnDisable() {
  // Kill first, or a live tween could overwrite the restored pose.
  engine::Tweens::KillTarget(&gameObject());
  if (animationType == AnimationType::vibration) transform().SetLocalPosition(restPosition_);
  if (animationType == AnimationType::Flip) transform().SetLocalRotation(restRotation_);
}

}  // namespace game
