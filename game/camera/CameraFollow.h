#pragma once
// The gameplay camera: behind the ball on the line from the goal, aiming between ball and goal.
// Its turns and aim ease in, it never looks down or up past a sane pitch, keeps the ball above
// the bottom strip of the screen, and holds its line while the ball is at the goal.
#include "engine/core/Engine.h"

namespace game {

class CameraFollow : public engine::Component {
 public:
  static inline engine::Ref<CameraFollow> Instance;

  engine::Ref<engine::GameObject> _ball;
  engine::Ref<engine::GameObject> _pole;
  engine::Ref<engine::GameObject> _cam;
  float distance = 5;
  float height = 3;
  float rotationSpeed = 5;
  float camFollowSpeed = 5;
  engine::Vec3 _lookDirection{0};
  float _currentYaw = 0, _currentPitch = 0;
  float yOffset = 1;
  float minPitch = 4, maxPitch = 38;  // degrees below the horizon
  float turnSpeed = 3;                // how fast the line behind the ball turns, per second
  float lookSpeed = 6;                // how fast the aim follows, per second
  float goalNear = 4;                 // metres: nearer the goal the line holds
  float snapDistance = 12;            // metres: a jump this far is a cut
  float ballKeep = 0.7f;              // the ball stays within this share of the half screen below the centre
  bool stopCameraFollow = false;
  // The lens: this many degrees across the screen, at most maxVerticalFov tall; 0 keeps the camera's own.
  float horizontalFov = 0, maxVerticalFov = 60;
  float goalHeight = 2.4f;  // metres: the crossbar that must stay on screen
  float goalKeep = 0.72f;   // the crossbar stays within this share of the half screen above the centre (under the header)
  // The camera's vertical field of view for a screen of this shape under those limits.
  static float VerticalFov(float horizontalFov, float maxVerticalFov, float aspect);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  void StopCameraFollow() { stopCameraFollow = true; }
  void ChangeCameraTarget();

 private:
  engine::Vec3 lookPoint_{0};
  bool aimed_ = false;
};

}  // namespace game
