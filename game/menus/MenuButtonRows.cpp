/*
 * Collects the active buttons and places each by its index in that shorter list, centring every
 * row on its own width.
 */
#include "game/menus/MenuButtonRows.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace game {

void MenuButtonRows::Layout() {
  // At least one column, because the index is divided by this.
  const int cols = std::max(1, columns);
  std::vector<engine::RectTransform*> shown;
  for (const auto& b : buttons)
    if (b && b->activeSelf())
      if (auto* rt = b->GetComponent<engine::RectTransform>()) shown.push_back(rt);
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    const int row = i / cols, col = i % cols;
    // A short last row is centred under the full ones.
    const int inRow = std::min(cols, count - row * cols);
    // With the default sizes and three buttons, the first row is 820 wide with centres at -210 and
    // 210; the third sits at 0.
    const float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
    const float x = top.x - rowWidth * 0.5f + cellSize.x * 0.5f + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float y = top.y - cellSize.y * 0.5f - static_cast<float>(row) * (cellSize.y + spacing.y);
    engine::UILayout::Centered(cellSize, {x, y}).ApplyTo(*shown[static_cast<std::size_t>(i)]);
  }
}

}  // namespace game
