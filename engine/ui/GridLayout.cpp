/*
 * Puts each active child with a RectTransform into the next free cell, then sets its own height
 * from the number placed.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 GridLayout::CellOffset(int index) const {
  const int cols = std::max(1, columns);
  const int col = index % cols, row = index / cols;
  return {padding.x + static_cast<float>(col) * (cellSize.x + spacing.x),
          -(padding.y + static_cast<float>(row) * (cellSize.y + spacing.y))};
}

int GridLayout::rows(int itemCount) const {
  const int cols = std::max(1, columns);
  // Rounds up, so 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  return itemCount <= 0 ? 0 : (itemCount + cols - 1) / cols;
}

void GridLayout::Layout() {
  int i = 0;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    // With anchors and pivot at the top-left corner, anchoredPosition is exactly the offset
    // CellOffset returns.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = cellSize;
    rt->anchoredPosition = CellOffset(i++);
  }
  if (auto* own = gameObject().GetComponent<RectTransform>()) {
    const int r = rows(i);
    // There is one gap fewer than rows; an empty grid keeps just its two paddings.
    const float height = padding.y * 2 + static_cast<float>(r) * cellSize.y + static_cast<float>(std::max(0, r - 1)) * spacing.y;
    own->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
  }
}

}  // namespace engine
