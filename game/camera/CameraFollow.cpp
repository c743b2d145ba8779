#include "game/camera/CameraFollow.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/ads/InGameAdsManager.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/GameplayManager.h"

namespace game {

using engine::Vec3;

namespace {
// The fixed goal view the camera glides to after a goal.
const Vec3 kGoalViewPosition{0, 3, -12};
const Vec3 kGoalViewEuler{15, 0, 0};
constexpr float kGoalViewSeconds = 2.0f;
}  // namespace

void CameraFollow::Awake() {
  if (!Instance) Instance = this;
  if (!_cam) _cam = &gameObject();
}

void CameraFollow::OnEnable() {
  if (auto* cam = _cam ? _cam->GetComponent<engine::Camera>() : nullptr) InGameAdsManager::Instance()->ChangeCameraForInGameAds(cam);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    _ball = gm->football();
    _pole = gm->pole();
  }
}

void CameraFollow::LateUpdate() {
  if (stopCameraFollow || !_ball || !_pole || !_cam) return;
  float dt = engine::Time::deltaTime();
  // The orbit axes read 0 without a keyboard or game pad.
  const float horizontal = engine::Input::GetAxis("Horizontal");
  const float vertical = engine::Input::GetAxis("Vertical");
  _currentYaw += horizontal * rotationSpeed * dt;
  _currentPitch += vertical * rotationSpeed * dt;
  Vec3 ball = _ball->transform().position();
  Vec3 goal = _pole->transform().position();
  Vec3 toGoal = goal - ball;
  _lookDirection = glm::length(toGoal) > 0.00001f ? glm::normalize(toGoal) : Vec3(0);
  Vec3 back = engine::EulerQuat(_currentPitch, _currentYaw, 0) * -_lookDirection;
  Vec3 desired = ball + back * distance + Vec3(0, height, 0);
  engine::Transform& cam = _cam->transform();
  Vec3 p = cam.position();
  cam.SetPosition(p + (desired - p) * engine::Mathf::Clamp01(camFollowSpeed * dt));
  cam.LookAt((ball + goal) * 0.5f + Vec3(0, yOffset, 0));
}

void CameraFollow::ChangeCameraTarget() {
  if (!_cam) return;
  engine::tw::DOMove(_cam->transform(), kGoalViewPosition, kGoalViewSeconds);
  engine::tw::DORotate(_cam->transform(), kGoalViewEuler, kGoalViewSeconds);
}

}  // namespace game
