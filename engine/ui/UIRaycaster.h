#pragma once
// Which UI graphics lie under a pointer, front-most first.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIRaycastResult.h"

namespace engine {

class Button;
class Selectable;

class UIRaycaster {
 public:
  // Every enabled graphic with raycastTarget on an active object of an enabled screen-space
  // root canvas whose rect holds the point (y down from the top-left). Order: higher canvas
  // sortOrder first (equal ones: the later-created canvas first), then later in draw order first.
  static std::vector<UIRaycastResult> RaycastAll(Vec2 screenPoint, int screenW, int screenH);
  // The same into a list the caller keeps (cleared first), so a cast every step allocates nothing
  // once the list has grown to the most graphics ever under one point.
  static void RaycastAll(Vec2 screenPoint, int screenW, int screenH, std::vector<UIRaycastResult>& hits);

  // The control a press on this result goes to: the nearest enabled Selectable on the object or
  // its parents. Null when there is none, or when that one is not interactable (a disabled
  // button swallows the press rather than passing it on).
  static Selectable* FindSelectable(const UIRaycastResult& result);
  // The same, for Buttons only.
  static Button* FindButton(const UIRaycastResult& result);
  // Where a press at this point goes: only the front-most graphic counts, so a panel in front
  // blocks the buttons behind it.
  static Selectable* ClickTarget(const std::vector<UIRaycastResult>& results);
};

}  // namespace engine
