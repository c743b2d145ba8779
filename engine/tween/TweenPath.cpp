/*
 * Samples the path once at construction so that it can later be walked by distance instead of by
 * curve parameter. The constructor fills params_ and distances_ in step, one entry per sample, and
 * At searches them to turn a fraction of the length into a segment and a local u for Curve.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kSamplesPerSegment = 24;  // arc length table resolution for curves
}

TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : points_(std::move(points)), type_(type) {
  if (points_.size() < 2) return;
  const std::size_t segments = points_.size() - 1;
  // One sample is enough for a straight segment, whose distance grows evenly with u; a curve's
  // length is the sum of short chords.
  const int samples = type_ == PathType::Linear ? 1 : kSamplesPerSegment;
  params_.push_back(0);
  distances_.push_back(0);
  Vec3 prev = points_[0];
  for (std::size_t s = 0; s < segments; ++s)
    for (int i = 1; i <= samples; ++i) {
      float u = static_cast<float>(i) / samples;
      Vec3 p = Curve(s, u);
      length_ += glm::length(p - prev);
      prev = p;
      params_.push_back(static_cast<float>(s) + u);
      distances_.push_back(length_);
    }
}

Vec3 TweenPath::Curve(std::size_t s, float u) const {
  const Vec3& p1 = points_[s];
  const Vec3& p2 = points_[s + 1];
  if (u <= 0) return p1;
  if (u >= 1) return p2;
  if (type_ == PathType::Linear) return p1 * (1 - u) + p2 * u;
  // Missing neighbours at the ends are mirrored, so the curve leaves and arrives straight.
  Vec3 p0 = s > 0 ? points_[s - 1] : p1 * 2.0f - p2;
  Vec3 p3 = s + 2 < points_.size() ? points_[s + 2] : p2 * 2.0f - p1;
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vec3 TweenPath::At(float t) const {
  if (points_.empty()) return Vec3(0);
  if (points_.size() == 1 || t <= 0) return points_.front();
  if (t >= 1) return points_.back();
  if (length_ <= 0) return points_.front();
  float d = t * length_;
  auto it = std::lower_bound(distances_.begin(), distances_.end(), d);
  std::size_t i = static_cast<std::size_t>(it - distances_.begin());
  if (i == 0) return points_.front();
  if (i >= distances_.size()) return points_.back();
  float d0 = distances_[i - 1], d1 = distances_[i];
  // With distances 0, 10, 40 and t = 0.5, d is 20, i is 2, f is 1/3 and param 1.33. Coinciding
  // samples give 0 instead of a division by zero.
  float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0;
  float param = params_[i - 1] + (params_[i] - params_[i - 1]) * f;
  // At the very end param can equal the segment count; the clamp then gives the last segment with
  // u = 1.
  std::size_t seg = std::min(static_cast<std::size_t>(param), points_.size() - 2);
  return Curve(seg, param - static_cast<float>(seg));
}

}  // namespace engine
