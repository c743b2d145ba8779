#pragma once
// Something a canvas draws: a colour (its alpha is the graphic's alpha) and whether it takes
// part in UI ray casts. Needs a RectTransform on the same object to be drawn or hit.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Transparent graphics still catch pointers (full-screen blockers rely on that).
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a);  // clamped to 0..1, NaN reads as 0
  void SetColor(const Color& c) { color = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the root canvas above, or null
};

}  // namespace engine
