/*
 * Walks from an object up through its ancestors and intersects the screen rects of the enabled
 * masks it meets; UIRaycaster uses the result to drop hits outside them.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask::ClipFor(const GameObject& go, int screenW, int screenH, Rect* clip) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    auto* mask = g.GetComponent<RectMask>();
    auto* rt = g.GetComponent<RectTransform>();
    if (!mask || !mask->enabled() || !rt) continue;
    const Rect r = rt->ScreenRect(screenW, screenH);
    if (!any) {
      x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
      any = true;
    } else {
      x0 = std::max(x0, r.xMin()), y0 = std::max(y0, r.yMin());
      x1 = std::min(x1, r.xMax()), y1 = std::min(y1, r.yMax());
    }
  }
  // Masks that don't overlap give a zero size instead of a negative one: x spans 0..100 and
  // 150..200 leave x0 = 150 and x1 = 100, so the width is 0.
  if (any && clip) *clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return any;
}

}  // namespace engine
