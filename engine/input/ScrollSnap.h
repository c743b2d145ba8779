#pragma once
// A horizontal list that a finger drags, that coasts on after a flick and then settles with one
// item centred. It reads the one pointer stream (the primary pointer of Input), so the bot, a
// replay and a real finger scroll it alike.
//
// The component's own RectTransform is the viewport; `content` is a child rect whose children are
// the items. Item i is laid out `itemSpacing` canvas units right of item i-1; position 0 centres
// item 0, position (n-1) * itemSpacing centres the last. A press inside the viewport that moves
// more than `dragThreshold` pixels becomes a drag: the control it pressed lets go without a click.
// On release the drag's speed carries on and decays by `decelerationRate` per second; once below
// `snapVelocity` the list eases to the nearest item. onPageChanged fires whenever the centred item
// changes (during a drag too). Real time drives it, so it scrolls under a paused game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollSnap : public Component {
 public:
  Ref<RectTransform> content;
  float itemSpacing = 300.0f;     // canvas units between item centres
  float dragThreshold = 20.0f;    // pixels
  float decelerationRate = 0.05f;  // share of the speed kept after one second
  float snapVelocity = 400.0f;    // canvas units per second
  float snapRate = 12.0f;         // per second: how fast the snap closes the gap
  UIEvent<int> onPageChanged;

  int itemCount() const;
  int page() const { return page_; }
  float position() const { return position_; }
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // Centres item `index` (clamped): at once, or by easing there.
  void ScrollTo(int index, bool animate = true);
  // Lays the items out again (after adding or removing some).
  void LayoutItems();

  void Start() override;
  void Update() override;

 private:
  float MaxPosition() const;
  float PixelsPerUnit() const;
  void Apply();
  void UpdatePage();

  float position_ = 0;
  float velocity_ = 0;
  bool tracking_ = false;
  bool dragging_ = false;
  float pressX_ = 0;
  float pressPosition_ = 0;
  float lastX_ = 0;
  int page_ = 0;
  int target_ = -1;  // an item ScrollTo eases to; -1 for the nearest
};

}  // namespace engine
