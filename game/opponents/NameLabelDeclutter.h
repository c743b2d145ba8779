#pragma once
// Keeps the players' name labels readable: each frame the nearest labels are shown first, a label
// that would overlap one already shown on screen is hidden, and at most maxShown are up at once.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Label3D;
}

namespace game {

class NameLabelDeclutter : public engine::Component {
 public:
  int maxShown = 5;
  float charWidth = 0.5f;  // of a line's height: the width of one letter, roughly
  float margin = 4;        // pixels kept between two labels

  // The labels shown after the last frame, nearest first.
  const std::vector<engine::Label3D*>& shown() const { return shown_; }
  // Screen rectangle (pixels: x0, y0, x1, y1) a label takes now; false when it is behind the camera.
  static bool ScreenRect(const engine::Label3D& label, engine::Vec4& rect, float charWidth);

  void LateUpdate() override;

 private:
  std::vector<engine::Label3D*> shown_;
  struct Candidate {
    engine::Label3D* label;
    float distance;
  };
  std::vector<Candidate> candidates_;
  std::vector<engine::Vec4> taken_;
};

}  // namespace game
