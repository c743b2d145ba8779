#pragma once
// Easing curves: the standard Penner equations, mapping normalised time 0..1 to progress.
// Every curve starts at exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at normalised time t (clamped to 0..1). The overshoot only shapes the Back curves;
// Elastic uses Penner's amplitude 1 and period 0.3 (0.45 for InOut).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

std::string_view EaseName(Ease ease);

}  // namespace engine
