#pragma once
// An axis-aligned rectangle. UI rects use y up from the bottom-left corner (canvas space and
// the pixel space of ScreenRect alike); pointer positions arrive with y down from the top-left
// and are turned around by PointerToBottomUp only.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on a shared edge hits both neighbours and the ordering decides.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

  static Rect MinMax(Vec2 a, Vec2 b) {
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pointer (y down from the top-left) to UI pixels (y up from the bottom-left).
inline Vec2 PointerToBottomUp(Vec2 pointer, float screenHeight) { return {pointer.x, screenHeight - pointer.y}; }

}  // namespace engine
