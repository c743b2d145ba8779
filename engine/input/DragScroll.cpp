/*
 * Turns movement of the primary pointer into a scroll position and writes it to the content's
 * anchored y. Update starts tracking on a press, makes it a drag past the threshold, and hands
 * ScrollTo an absolute target to clamp and apply. Release clears both flags.
 */
#include "engine/input/DragScroll.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float DragScroll::MaxPosition() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt || !content) return 0;
  return std::max(0.0f, content->rect().height - rt->rect().height);
}

// Pixels per canvas unit, e.g. 200 pixels over 100 units gives 2. Without usable heights it is 1,
// so Update never divides by zero.
float DragScroll::PixelsPerUnit() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return 1.0f;
  const Rect own = rt->rect();
  const Rect screen = rt->ScreenRect();
  return own.height > 0 && screen.height > 0 ? screen.height / own.height : 1.0f;
}

void DragScroll::ScrollTo(float y) {
  position_ = std::clamp(y, 0.0f, MaxPosition());
  Apply();
}

void DragScroll::Apply() {
  if (content) content->anchoredPosition = {content->anchoredPosition.x, position_};
}

void DragScroll::Update() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  const Vec2 mouse(Input::mousePosition());
  if (Input::GetMouseButtonDown(0) && rt && rt->ScreenRect().Contains(mouse) && Input::FrontMostUIIsUnder(transform(), mouse)) {
    tracking_ = true;
    dragging_ = false;
    pressY_ = mouse.y;
    // The drag is measured from this start, not frame to frame: from 50, 60 pixels up at scale 2
    // gives 80.
    pressPosition_ = position_;
  }
  if (tracking_ && Input::GetMouseButton(0)) {
    if (!dragging_ && std::fabs(mouse.y - pressY_) > dragThreshold) {
      dragging_ = true;
      Input::CancelUIPress();  // a drag is not a tap on the row under it
    }
    // Screen y grows upwards: a finger moving up carries the list up, to its later rows.
    if (dragging_) ScrollTo(pressPosition_ + (mouse.y - pressY_) / PixelsPerUnit());
    return;
  }
  tracking_ = false;
  dragging_ = false;
}

}  // namespace engine
