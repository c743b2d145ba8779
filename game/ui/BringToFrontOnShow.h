#pragma once
// A panel drawn over whatever is open: each time it is shown it becomes the last (front) panel of
// its canvas, so its close is never hidden under the panel that asked for it or was opened first.
#include "engine/core/Engine.h"

namespace game {

class BringToFrontOnShow : public engine::Component {
 public:
  void OnEnable() override { transform().SetAsLastSibling(); }
};

}  // namespace game
