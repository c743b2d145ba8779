/*
 * Turns a curve choice and a time into a progress value, and a curve choice into its name, keeping
 * no state between calls. Evaluate settles both ends first, then its switch computes the simpler
 * curves in place and hands bounce and elastic ones to the file-local helpers, which do no
 * clamping of their own. Apart from InOutSine, the InOut cases branch at half time, where both
 * halves meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas that touch 1 where they join. 7.5625 is 2.75 squared, so the first reaches 1 at t
// = 1/2.75; the second is centred on 1.5/2.75 and gives 0.25 + 0.75 = 1 at both its edges.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Penner's elastic with amplitude 1: the phase shift is a quarter period.
float InElastic(float t, float period) {
  // With this shift the sine is -1 at the end (t = 0 after the subtraction), so the negated result
  // lands on 1.
  float s = period / 4.0f;
  t -= 1.0f;
  return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}
float OutElastic(float t, float period) {
  float s = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}
}  // namespace

float Evaluate(Ease ease, float t, float s) {
  // The formulas alone may miss the ends: InExpo at 0 would give 2^-10, about 0.001. Returning
  // early also keeps the Circ square roots off negative arguments.
  if (!(t > 0.0f)) return 0.0f;  // NaN lands here too
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      // u runs from 1 down to 0 over the second half, mirroring the first: t = 0.25 gives 0.125
      // and t = 0.75 gives 1 - 0.125 = 0.875.
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u / 2.0f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      // An even power drops the sign, so this subtracts from 1, while the odd powers use t - 1 and
      // add 1.
      float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * u / 2.0f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * u * u / 2.0f;
    }
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    // Negative while t < s / (s + 1), about 0.63 with the default overshoot.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      u -= 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InElastic: return InElastic(t, 0.3f);
    case Ease::OutElastic: return OutElastic(t, 0.3f);
    case Ease::InOutElastic: {
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * InElastic(u, 0.45f);
      return 0.5f * OutElastic(u - 1.0f, 0.45f) + 0.5f;
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enumerators, which then plays as Linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Must stay in the order of the Ease enumerators, since the enum value is the index.
  static constexpr std::string_view kNames[kEaseCount] = {
      "Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",     "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo", "InCirc",      "OutCirc",
      "InOutCirc", "InBack",     "OutBack",      "InOutBack", "InElastic", "OutElastic",  "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("?");
}

}  // namespace engine
