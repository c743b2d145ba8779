#pragma once
// The shared settings of a looping attention animation (pulse, shake or flip), authored once and
// used by every element that carries the animation.
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class JsonNode;
}

namespace game {

enum class AnimationType { Scale = 0, vibration = 1, Flip = 2 };

struct AnimationParameters {
  float maxScale = 1.1f;
  float minScale = 1.0f;
  float timeDuration = 0.5f;
  engine::LoopType loopType = engine::LoopType::Yoyo;
  engine::Ease easeType = engine::Ease::InOutSine;
};

// One animated element's settings: the asset plus its own fields.
struct LoopAnimationSettings {
  AnimationType animationType = AnimationType::Scale;
  AnimationParameters animationParameters;
  float delay = 0;
  engine::Vec3 vibrationStrength{10, 10, 0};
  float animationDuration = 1;
  float delayBetweenLoops = 2;
  float maxYRotation = 90;

  // Reads the fields of an authored object; a bad field is reported and keeps its default.
  static LoopAnimationSettings Read(const engine::JsonNode& node);
};

}  // namespace game
