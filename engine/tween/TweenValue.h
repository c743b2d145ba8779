#pragma once
// How each animatable type blends: Lerp for progress, Add for relative end values, and Step for
// incremental loops (the value after k repeats of the change from a to b).
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct TweenValue;  // float, Vec2, Vec3, Vec4, Color and Quat are animatable

namespace detail {
// a*(1-t) + b*t lands exactly on a at 0 and on b at 1 (a + (b-a)*t does not).
template <class T>
T LinearBlend(const T& a, const T& b, float t) {
  return a * (1.0f - t) + b * t;
}
}  // namespace detail

template <>
struct TweenValue<float> {
  static float Lerp(float a, float b, float t) { return detail::LinearBlend(a, b, t); }
  static float Add(float a, float b) { return a + b; }
  static float Step(float a, float b, int k) { return a + (b - a) * static_cast<float>(k); }
};
template <>
struct TweenValue<Vec2> {
  static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return detail::LinearBlend(a, b, t); }
  static Vec2 Add(const Vec2& a, const Vec2& b) { return a + b; }
  static Vec2 Step(const Vec2& a, const Vec2& b, int k) { return a + (b - a) * static_cast<float>(k); }
};
template <>
struct TweenValue<Vec3> {
  static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return detail::LinearBlend(a, b, t); }
  static Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
  static Vec3 Step(const Vec3& a, const Vec3& b, int k) { return a + (b - a) * static_cast<float>(k); }
};
template <>
struct TweenValue<Vec4> {
  static Vec4 Lerp(const Vec4& a, const Vec4& b, float t) { return detail::LinearBlend(a, b, t); }
  static Vec4 Add(const Vec4& a, const Vec4& b) { return a + b; }
  static Vec4 Step(const Vec4& a, const Vec4& b, int k) { return a + (b - a) * static_cast<float>(k); }
};
template <>
struct TweenValue<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {detail::LinearBlend(a.r, b.r, t), detail::LinearBlend(a.g, b.g, t), detail::LinearBlend(a.b, b.b, t),
            detail::LinearBlend(a.a, b.a, t)};
  }
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Step(const Color& a, const Color& b, int k) {
    float f = static_cast<float>(k);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
  }
};
template <>
struct TweenValue<Quat> {
  // Shortest-path slerp; eases that overshoot extrapolate along the same arc.
  static Quat Lerp(const Quat& a, const Quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
  }
  // A relative end rotates the start about its own axes.
  static Quat Add(const Quat& a, const Quat& b) { return glm::normalize(a * b); }
  static Quat Step(const Quat& a, const Quat& b, int k) {
    Quat delta = glm::normalize(b * glm::inverse(a));
    if (delta.w < 0) delta = -delta;
    float angle = glm::angle(delta);
    if (angle < 1e-6f || k == 0) return a;
    return glm::normalize(glm::angleAxis(angle * static_cast<float>(k), glm::axis(delta)) * a);
  }
};

}  // namespace engine
