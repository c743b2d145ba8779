#pragma once
// A RectTransform's layout in one value, so builders can place an element in a single call.
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct UILayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Fills the parent, inset by this much on every side.
  static UILayout Fill(float inset = 0);
  // Stretched between two anchor points, edges offset from them (left/bottom, right/top).
  static UILayout Stretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
  // A fixed size at one anchor point; the pivot defaults to the anchor, so (1,1) with a
  // position of (-20,-20) keeps the rect 20 units in from the top-right corner.
  static UILayout At(Vec2 anchor, Vec2 position, Vec2 size);
  static UILayout At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot);
  // A fixed size at the centre of the parent.
  static UILayout Centered(Vec2 size, Vec2 position = {0, 0}) { return At({0.5f, 0.5f}, position, size); }

  void ApplyTo(RectTransform& rt) const;
};

}  // namespace engine
