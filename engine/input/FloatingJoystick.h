#pragma once
// An on-screen joystick that appears where the player presses inside its area.
//
// Its object's RectTransform is the touch area; Awake gives the area a transparent Image so the
// UI ray cast finds it (unless the object already has a graphic), and makes a hidden
// "Background" child with a "Handle" child. A press of the primary pointer whose front-most
// graphic belongs to the joystick (see Input) centres the background on the press and shows it;
// while held the handle follows the finger, kept within `radius`; on release the values go back
// to 0 and it hides.
//
// Values are offset / radius in -1..1 (the vector is clamped to length 1). Below `deadZone` both
// read 0. snapX/snapY snap that axis to -1, 0 or 1: the axis reads 0 when the direction lies
// within 22.5 degrees of the other axis, so snapping both gives eight directions.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILayout.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;

class FloatingJoystick : public Component {
 public:
  // Canvas units (the area's own units when it is scaled).
  float radius = 120.0f;
  float deadZone = 0.1f;
  bool snapX = false;
  bool snapY = false;
  std::string backgroundSprite = "joystick_background";
  std::string handleSprite = "joystick_handle";
  Color backgroundColor{1, 1, 1, 0.5f};
  Color handleColor{1, 1, 1, 0.9f};

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool held() const { return held_; }
  // Null until the parts are built (by MakeFloatingJoystick or Awake).
  Image* background() const { return background_.get(); }
  Image* handle() const { return handle_.get(); }

  // Input path: the primary pointer in pixels from the bottom-left of the screen.
  void OnPointerDown(Vec2 screenPoint);
  void OnDrag(Vec2 screenPoint);
  void OnPointerUp();

  // Makes the area's ray-cast catcher and the hidden background and handle; does nothing when
  // they exist. Awake calls it, so adding the component is enough.
  void BuildParts();

  void Awake() override;
  void OnDisable() override;

 private:
  // Screen pixels to the area's own units, measured from its bottom-left corner.
  Vec2 ToAreaLocal(Vec2 screenPoint) const;
  float SnapAxis(float value, float otherValue) const;
  void Release();

  Ref<Image> background_;
  Ref<Image> handle_;
  Vec2 centre_{0, 0};  // area-local
  Vec2 input_{0, 0};   // after the radius clamp and dead zone, before snapping
  bool held_ = false;
};

// A joystick object under a canvas (or any UI parent) laid out by `layout`.
FloatingJoystick* MakeFloatingJoystick(GameObject* parent, const std::string& name, const UILayout& layout);

}  // namespace engine
