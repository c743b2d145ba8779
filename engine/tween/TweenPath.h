#pragma once
// A path through points, walked at constant speed: straight segments or a Catmull-Rom curve
// through every point.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<Vec3> points, PathType type);

  // Point at the fraction t (0..1, clamped) of the path's length.
  Vec3 At(float t) const;
  float Length() const { return length_; }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 Curve(std::size_t segment, float u) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  // Samples along the path: curve parameter (segment + u) and distance from the start.
  std::vector<float> params_;
  std::vector<float> distances_;
  float length_ = 0;
};

}  // namespace engine
