/*
 * Scrolls a row of items under a viewport by one number, position_, in canvas units. Each Update
 * first looks for a press, then either follows the held pointer and returns, coasts while the
 * speed is above snapVelocity, or eases to an item. Apply turns the position into the content's
 * offset and UpdatePage derives the page from it, so both run after position_ changes.
 */
#include "engine/input/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kSettled = 0.5f;  // canvas units from the item: close enough to sit on it
}

int ScrollSnap::itemCount() const {
  if (!content) return 0;
  int n = 0;
  for (Transform* child : content->transform().children())
    if (child->gameObject().activeSelf()) ++n;
  return n;
}

float ScrollSnap::MaxPosition() const { return std::max(0, itemCount() - 1) * itemSpacing; }

// Ratio of the viewport's width on screen to its own width: 1200 pixels over 600 units gives 2.
// The fallback of 1 keeps the division in Update valid.
float ScrollSnap::PixelsPerUnit() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return 1.0f;
  const Rect own = rt->rect();
  const Rect screen = rt->ScreenRect();
  return own.width > 0 && screen.width > 0 ? screen.width / own.width : 1.0f;
}

void ScrollSnap::LayoutItems() {
  if (!content) return;
  int i = 0;
  for (Transform* child : content->transform().children()) {
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt || !child->gameObject().activeSelf()) continue;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->anchoredPosition = {static_cast<float>(i) * itemSpacing, rt->anchoredPosition.y};
    ++i;
  }
  position_ = std::clamp(position_, 0.0f, MaxPosition());
  Apply();
  UpdatePage();
}

void ScrollSnap::ScrollTo(int index, bool animate) {
  const int n = itemCount();
  if (n == 0) return;
  index = std::clamp(index, 0, n - 1);
  velocity_ = 0;
  // Easing only records the goal; Update does the moving, and a new press drops the goal.
  if (animate) {
    target_ = index;
    return;
  }
  target_ = -1;
  position_ = static_cast<float>(index) * itemSpacing;
  Apply();
  UpdatePage();
}

void ScrollSnap::Apply() {
  if (content) content->anchoredPosition = {-position_, content->anchoredPosition.y};
}

void ScrollSnap::UpdatePage() {
  const int n = itemCount();
  const int now = n == 0 || itemSpacing <= 0 ? 0 : std::clamp(static_cast<int>(std::lround(position_ / itemSpacing)), 0, n - 1);
  if (now == page_) return;
  // Stored before the event fires, so a listener that calls page() reads the new value.
  page_ = now;
  onPageChanged.Invoke(page_);
}

void ScrollSnap::Start() { LayoutItems(); }

void ScrollSnap::Update() {
  const float dt = Time::unscaledDeltaTime();
  auto* rt = gameObject().GetComponent<RectTransform>();
  const Vec2 mouse(Input::mousePosition());
  if (Input::GetMouseButtonDown(0) && rt && rt->ScreenRect().Contains(mouse) && Input::FrontMostUIIsUnder(transform(), mouse)) {
    tracking_ = true;
    dragging_ = false;
    pressX_ = lastX_ = mouse.x;
    pressPosition_ = position_;
    velocity_ = 0;
    target_ = -1;
  }
  const float perUnit = PixelsPerUnit();
  if (tracking_ && Input::GetMouseButton(0)) {
    if (!dragging_ && std::fabs(mouse.x - pressX_) > dragThreshold) {
      dragging_ = true;
      Input::CancelUIPress();  // a drag is not a tap on the item under it
    }
    if (dragging_) {
      const float before = position_;
      // Measured from the press, not the last frame, so rounding does not pile up. At 2 pixels per
      // unit, moving 60 pixels left adds 30 to the position.
      position_ = std::clamp(pressPosition_ - (mouse.x - pressX_) / perUnit, 0.0f, MaxPosition());
      if (dt > 0) velocity_ = (position_ - before) / dt;
    }
    lastX_ = mouse.x;
    Apply();
    UpdatePage();
    return;
  }
  if (tracking_) {  // let go
    tracking_ = false;
    if (!dragging_) velocity_ = 0;
    dragging_ = false;
  }
  if (std::fabs(velocity_) > snapVelocity) {
    position_ += velocity_ * dt;
    // Raising the rate to dt makes the decay independent of frame rate: two steps of 0.5 s keep
    // the same share as one of 1 s.
    velocity_ *= std::pow(decelerationRate, dt);
    if (position_ < 0 || position_ > MaxPosition()) velocity_ = 0;
    position_ = std::clamp(position_, 0.0f, MaxPosition());
  } else {
    velocity_ = 0;
    const int n = itemCount();
    const int goal = target_ >= 0 ? std::min(target_, std::max(0, n - 1))
                                  : (itemSpacing > 0 ? static_cast<int>(std::lround(position_ / itemSpacing)) : 0);
    const float to = std::clamp(static_cast<float>(goal) * itemSpacing, 0.0f, MaxPosition());
    // The cap stops an overshoot on long frames: at a rate of 12, a 0.1 s frame would otherwise
    // cover 1.2 times the gap.
    position_ += (to - position_) * std::min(1.0f, snapRate * dt);
    if (std::fabs(to - position_) < kSettled) {
      position_ = to;
      target_ = -1;
    }
  }
  Apply();
  UpdatePage();
}

}  // namespace engine
