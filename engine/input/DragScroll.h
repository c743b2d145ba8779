#pragma once
// A vertical list that a finger drags up and down, for lists taller than their window. It reads
// the one pointer stream (the primary pointer of Input), like ScrollSnap, so the bot, a replay
// and a real finger scroll it alike, and real time drives it.
//
// The component's own RectTransform is the window; `content` is a child rect anchored at the
// window's top whose anchored y is the scroll position: 0 shows its top, and it goes up to the
// content's height less the window's. A press inside the window that moves more than
// `dragThreshold` pixels becomes a drag: the control it pressed lets go without a click.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class DragScroll : public Component {
 public:
  Ref<RectTransform> content;
  float dragThreshold = 20.0f;  // pixels

  float position() const { return position_; }
  float MaxPosition() const;
  bool dragging() const { return dragging_; }
  // Scrolls to `y` canvas units from the top, clamped to the list.
  void ScrollTo(float y);

  void Update() override;

 private:
  float PixelsPerUnit() const;
  void Apply();

  float position_ = 0;
  bool tracking_ = false;
  bool dragging_ = false;
  float pressY_ = 0;
  float pressPosition_ = 0;
};

}  // namespace engine
