/*
 * Turns edge offsets, or a point and a size, into the values a RectTransform holds; ApplyTo copies
 * them over, so later changes to the layout don't reach the element.
 */
#include "engine/ui/UILayout.h"

#include "engine/ui/RectTransform.h"

namespace engine {

UILayout UILayout::Fill(float inset) { return Stretch({0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}); }

UILayout UILayout::Stretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
  UILayout l;
  l.anchorMin = anchorMin;
  l.anchorMax = anchorMax;
  l.pivot = {0.5f, 0.5f};
  l.sizeDelta = offsetMax - offsetMin;
  // Fill(8) has offsets 8 and -8: sizeDelta is -16 and the position 8 - 16 * 0.5 = 0, a centred
  // rect 16 units smaller than its parent.
  l.anchoredPosition = offsetMin + l.sizeDelta * l.pivot;
  return l;
}

UILayout UILayout::At(Vec2 anchor, Vec2 position, Vec2 size) { return At(anchor, position, size, anchor); }

UILayout UILayout::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  UILayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  return l;
}

void UILayout::ApplyTo(RectTransform& rt) const {
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = anchoredPosition;
  rt.sizeDelta = sizeDelta;
}

}  // namespace engine
