/*
 * Implements the damped motion and rotation helpers that are too long to be inline. The rotation
 * functions take and return degrees and convert to radians only around the trigonometry. EulerQuat
 * and QuatEuler are a pair: both depend on the same yaw, pitch, roll order, so a change to one
 * needs the same change in the other.
 */
#include "engine/core/Math.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The floor avoids a division by zero, and keeps an infinite maxSpeed times smoothTime from
  // becoming NaN.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Mathf::Clamp(change, -maxChange, maxChange);
  // The spring aims at a target moved within reach of maxSpeed; the real one is kept in original
  // for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}

namespace V3 {
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vec3 adjustedTarget = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  Vec3 out = adjustedTarget + (change + temp) * e;
  // A positive dot product means out lies beyond the target, seen from the starting point.
  if (glm::dot(target - current, out - target) > 0.0f) {
    out = target;
    velocity = deltaTime > 0 ? (out - target) / deltaTime : Vec3(0);
  }
  return out;
}
}  // namespace V3

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, V3::Normalized(axis));
}

Quat EulerQuat(const Vec3& d) {
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 QuatEuler(const Quat& qIn) {
  // Inverse of Qy * Qx * Qz: read pitch from the rotated forward, then yaw and roll.
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // Column-major: m[col][row]. For R = Ry Rx Rz: m[2][1] = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about the same axis, so
    // yaw takes the whole turn. Pitch 90, yaw 30, roll 10 reads back as 90, 20, 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which is outside the promised
    // range.
    if (deg >= 360.0f - 1e-4f) deg = 0.0f;
    return deg;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = V3::Normalized(forwardIn);
  if (glm::length(f) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(upIn, f);
  // When up is parallel to forward, +z stands in for it; if forward lies along z too, the next
  // line settles on +x.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle <= 1e-5f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3; the cap at 1 stops it from passing the goal.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
