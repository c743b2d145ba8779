/*
 * Lays out children in a grid on a canvas of the same size as the screen, so that the expected
 * rectangles can be read in canvas units with y pointing up, and checks the row count, the cell
 * offsets and the height the grid gives itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

namespace {

TEST(GridLayout, PlacesActiveChildrenRowByRowAndFitsItsHeight) {
  ManualClock clock;
  Engine engine(&clock);
  Canvas::SetScreenSize(1000, 2000);
  GameObject* canvas = MakeCanvas("UI", 0, {1000, 2000});
  GameObject* grid = MakeRect(canvas, "Grid", UILayout::At({0, 1}, {0, 0}, {1000, 10}, {0, 1}));
  auto* layout = grid->AddComponent<GridLayout>();
  layout->cellSize = {200, 100};
  layout->spacing = {10, 20};
  layout->padding = {5, 7};
  layout->columns = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(MakeRect(grid, "Cell" + std::to_string(i), UILayout::Centered({1, 1})));
  cells[2]->SetActive(false);  // left out: the next one takes its place
  // Replaces the cells' 1 x 1 size and the grid's height of 10. A cell's left edge is 5 + column *
  // 210 and its top 2000 - 7 - row * 120, so cell 4, fourth among the active ones, lands at 5 and
  // 1873.
  layout->Layout();
  const Rect g = grid->GetComponent<RectTransform>()->WorldRect(1000, 2000);
  struct Expect {
    int cell;
    float x, y;
  };
  // (left, top) in canvas units of the 7 active cells: 3, 3, 1.
  for (const Expect& e : {Expect{0, 5, 2000 - 7}, Expect{1, 215, 2000 - 7}, Expect{3, 425, 2000 - 7}, Expect{4, 5, 2000 - 127},
                          Expect{7, 5, 2000 - 247}}) {
    const Rect r = cells[static_cast<std::size_t>(e.cell)]->GetComponent<RectTransform>()->WorldRect(1000, 2000);
    EXPECT_FLOAT_EQ(r.x, e.x) << "cell " << e.cell;
    EXPECT_FLOAT_EQ(r.yMax(), e.y) << "cell " << e.cell;
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
  }
  EXPECT_EQ(layout->rows(7), 3);
  EXPECT_FLOAT_EQ(g.height, 7 * 2 + 3 * 100 + 2 * 20);
  EXPECT_FLOAT_EQ(g.yMax(), 2000) << "the grid grows downwards from its top";
}

TEST(GridLayout, ZeroColumnsCountAsOne) {
  ManualClock clock;
  Engine engine(&clock);
  GameObject* grid = GameObject::Create("Grid");
  auto* layout = grid->AddComponent<GridLayout>();
  layout->columns = 0;
  layout->cellSize = {10, 10};
  // Three rows show a single column; index 2 then sits two cell heights of 10 down, at -20.
  EXPECT_EQ(layout->rows(3), 3);
  EXPECT_EQ(layout->CellOffset(2), Vec2(0, -20));
}

}  // namespace
