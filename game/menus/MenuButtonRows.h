#pragma once
// Lays a menu's buttons out in rows of a few, in their listed order, leaving out the hidden ones,
// so the rows close up instead of showing holes where a button is not offered.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace game {

class MenuButtonRows : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;  // siblings, laid out on their parent
  int columns = 2;
  engine::Vec2 cellSize{400, 100};
  engine::Vec2 spacing{20, 20};
  engine::Vec2 top{0, 0};  // the middle of the first row's top edge, from the parent's centre

  // Places the shown buttons now; runs after every frame's updates by itself.
  void Layout();
  void LateUpdate() override { Layout(); }
};

}  // namespace game
