/*
 * Turns a held pointer into a direction and draws the stick under it. A press fixes centre_ in the
 * area's own units, each drag stores the clamped offset from it in input_, and a release, or
 * disabling the component, zeroes the value and hides the pictures. Snapping is applied only when
 * an axis is read, so input_ stays analog. BuildParts must have run before a press has any effect.
 */
#include "engine/input/FloatingJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace engine {

namespace {
constexpr float kSnapDegrees = 22.5f;

// Looks at direct children only, and passes over a child of that name that has no Image.
Image* ChildImage(Transform& parent, const std::string& name) {
  for (Transform* c : parent.children())
    if (c->gameObject().name() == name)
      if (auto* img = c->gameObject().GetComponent<Image>()) return img;
  return nullptr;
}

Image* MakeChildImage(GameObject& parent, const std::string& name, const UILayout& layout, const std::string& sprite,
                      Color color) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  go->SetLayer(parent.layer());
  layout.ApplyTo(*go->AddComponent<RectTransform>());
  auto* img = go->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  // The area decides what the joystick catches, not where its pictures happen to be.
  img->raycastTarget = false;
  return img;
}
}  // namespace

void FloatingJoystick::Awake() { BuildParts(); }

// Existing children with the expected names are adopted rather than duplicated, though a press
// still overwrites their sprite, colour and size with this component's settings.
void FloatingJoystick::BuildParts() {
  if (background_ && handle_) return;
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  if (!GetComponent<Graphic>()) {
    // Invisible, but it makes the area something a press can land on.
    auto* catcher = gameObject().AddComponent<Image>();
    catcher->color = {1, 1, 1, 0};
  }
  Image* bg = ChildImage(transform(), "Background");
  if (!bg) {
    bg = MakeChildImage(gameObject(), "Background", UILayout::At({0, 0}, {0, 0}, {2 * radius, 2 * radius}, {0.5f, 0.5f}),
                        backgroundSprite, backgroundColor);
  }
  Image* h = ChildImage(bg->transform(), "Handle");
  if (!h) h = MakeChildImage(bg->gameObject(), "Handle", UILayout::Centered({radius, radius}), handleSprite, handleColor);
  background_ = bg;
  handle_ = h;
  bg->gameObject().SetActive(false);
}

// Input sends no drags to a disabled joystick, so without this the last direction would keep being
// read. After re-enabling, held_ stays false until a new press.
void FloatingJoystick::OnDisable() { Release(); }

Vec2 FloatingJoystick::ToAreaLocal(Vec2 screenPoint) const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return {0, 0};
  const Vec2 screen = Input::screenSize();
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  Canvas* canvas = rt->canvas();
  const float s = canvas ? canvas->ScaleFactor(w, h) : 1.0f;
  const Rect world = rt->WorldRect(w, h);
  const Rect local = rt->rect(w, h);
  Vec2 scale{1, 1};
  for (int i = 0; i < 2; ++i)
    if (local.size()[i] > 0 && world.size()[i] > 0) scale[i] = world.size()[i] / local.size()[i];
  // Pixels become canvas units, then an offset from the area's corner, then the area's own units.
  // On one axis, pixel 400 with canvas factor 2, corner 50 and area scale 1.5 gives (200 - 50) /
  // 1.5 = 100.
  return (screenPoint / (s > 0 ? s : 1.0f) - world.min()) / scale;
}

void FloatingJoystick::OnPointerDown(Vec2 screenPoint) {
  if (!background_ || !handle_) return;  // not awake
  centre_ = ToAreaLocal(screenPoint);
  held_ = true;
  // The look is applied on each showing, so settings changed after building take effect.
  background_->sprite = backgroundSprite;
  background_->color = backgroundColor;
  handle_->sprite = handleSprite;
  handle_->color = handleColor;
  auto* bgRect = background_->GetComponent<RectTransform>();
  // centre_ fits here unconverted because the background is anchored at the area's bottom-left
  // corner, where ToAreaLocal measures from; an adopted Background needs the same anchor.
  bgRect->anchoredPosition = centre_;
  bgRect->sizeDelta = {2 * radius, 2 * radius};
  handle_->GetComponent<RectTransform>()->sizeDelta = {radius, radius};
  background_->gameObject().SetActive(true);
  // Dragging to the press point itself gives a zero offset, which centres the handle and clears
  // input_. held_ must already be true or OnDrag would return early.
  OnDrag(screenPoint);
}

void FloatingJoystick::OnDrag(Vec2 screenPoint) {
  if (!held_ || !handle_) return;
  Vec2 offset = ToAreaLocal(screenPoint) - centre_;
  // Written as a negation so a NaN radius is caught too; the division by radius below depends on
  // it.
  if (!(radius > 0) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    input_ = {0, 0};
    handle_->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    return;
  }
  const float len = glm::length(offset);
  // Scaling the whole vector keeps its direction: with radius 120, (180, 240) has length 300 and
  // becomes (72, 96), which reads as (0.6, 0.8).
  if (len > radius) offset *= radius / len;
  handle_->GetComponent<RectTransform>()->anchoredPosition = offset;
  input_ = offset / radius;
  // The dead zone tests the vector's length, not each axis, and values beyond it are not rescaled.
  // The handle still shows the small offset.
  if (glm::length(input_) <= deadZone) input_ = {0, 0};
}

void FloatingJoystick::OnPointerUp() { Release(); }

void FloatingJoystick::Release() {
  held_ = false;
  input_ = {0, 0};
  if (handle_) handle_->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  if (background_) background_->gameObject().SetActive(false);
}

// For the direction (0.3, 0.9), x lies about 18 degrees from the vertical axis and reads 0, while
// y lies about 72 degrees from the horizontal one and reads 1.
float FloatingJoystick::SnapAxis(float value, float otherValue) const {
  if (value == 0) return 0;
  // Angle between the direction and the other axis: close to it, this axis reads 0.
  const float fromOther = std::atan2(std::fabs(value), std::fabs(otherValue)) * Mathf::Rad2Deg;
  if (fromOther < kSnapDegrees) return 0;
  return value > 0 ? 1.0f : -1.0f;
}

float FloatingJoystick::Horizontal() const { return snapX ? SnapAxis(input_.x, input_.y) : input_.x; }
float FloatingJoystick::Vertical() const { return snapY ? SnapAxis(input_.y, input_.x) : input_.y; }

FloatingJoystick* MakeFloatingJoystick(GameObject* parent, const std::string& name, const UILayout& layout) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->SetLayer(kUILayer);
  layout.ApplyTo(*go->AddComponent<RectTransform>());
  auto* joystick = go->AddComponent<FloatingJoystick>();
  // Inside a scene builder Awake comes later; the parts are wanted now so the builder can style them.
  joystick->BuildParts();
  // The later Awake finds both parts in place and returns at once, so it does not undo the
  // builder's changes.
  return joystick;
}

}  // namespace engine
