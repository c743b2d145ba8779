#pragma once
// Lays the active children of its object out in a grid of equal cells, row by row from the
// top-left corner, and makes its own rect tall enough for every row (its width is left alone).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayout : public Component {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Vec2 padding{0, 0};  // left and top inset
  int columns = 1;     // at least 1

  // Top-left corner of cell `index`, as an offset from this rect's top-left corner (y down is negative).
  Vec2 CellOffset(int index) const;
  int rows(int itemCount) const;
  // Places the children now; Start does it once by itself.
  void Layout();
  void Start() override { Layout(); }
};

}  // namespace engine
