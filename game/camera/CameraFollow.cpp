#include "game/camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/ads/InGameAdsManager.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/GameplayManager.h"
#include "game/level/PlayEvents.h"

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
  // The camera lets go of the ball when the level ends either way, and turns to the goal on a pass.
  auto live = [this] { return Instance.get() == this; };
  PlayEvents::levelPassed.Subscribe(this, [this, live] {
    if (!live()) return;
    StopCameraFollow();
    ChangeCameraTarget();
  });
  PlayEvents::levelFailed.Subscribe(this, [this, live] { if (live()) StopCameraFollow(); });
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
  // The line from the goal, on the ground; at the goal itself it holds, so the view does not swing.
  Vec3 toGoal = goal - ball;
  toGoal.y = 0;
  const bool hasLine = glm::length(_lookDirection) > 0.5f;
  if (glm::length(toGoal) > goalNear || !hasLine) {
    Vec3 line = glm::length(toGoal) > 0.00001f ? glm::normalize(toGoal) : Vec3(0, 0, 1);
    Vec3 eased = hasLine ? _lookDirection + (line - _lookDirection) * engine::Mathf::Clamp01(turnSpeed * dt) : line;
    _lookDirection = glm::length(eased) > 0.00001f ? glm::normalize(eased) : line;
  }
  Vec3 back = engine::EulerQuat(_currentPitch, _currentYaw, 0) * -_lookDirection;
  Vec3 desired = ball + back * distance + Vec3(0, height, 0);
  engine::Transform& cam = _cam->transform();
  Vec3 p = cam.position();
  // A ball put somewhere new (a level's kick-off spot) is a cut, not a fly-over.
  const bool cut = glm::length(desired - p) > snapDistance;
  p = cut ? desired : p + (desired - p) * engine::Mathf::Clamp01(camFollowSpeed * dt);
  cam.SetPosition(p);
  Vec3 aim = (ball + goal) * 0.5f + Vec3(0, yOffset, 0);
  lookPoint_ = aimed_ && !cut ? lookPoint_ + (aim - lookPoint_) * engine::Mathf::Clamp01(lookSpeed * dt) : aim;
  aimed_ = true;
  // Pitch limits: never steeper or flatter than allowed, and low enough to keep the ball in view.
  auto below = [&](const Vec3& at) {
    float across = glm::length(Vec3(at.x - p.x, 0, at.z - p.z));
    return std::atan2(p.y - at.y, std::max(across, 0.001f)) * engine::Mathf::Rad2Deg;
  };
  float halfFov = 30.0f;
  if (auto* c = _cam->GetComponent<engine::Camera>()) {
    if (horizontalFov > 0) {
      // As wide as the lens, but tall enough to hold both the ball (in the bottom ballKeep of the
      // lower half) and the crossbar (in the top goalKeep of the upper half) on screen.
      float fov = VerticalFov(horizontalFov, maxVerticalFov, c->aspect());
      const float apart = (below(ball) - below(goal + Vec3(0, goalHeight, 0))) * engine::Mathf::Deg2Rad;
      auto fits = [&](float t) { return std::atan(ballKeep * t) + std::atan(goalKeep * t) >= apart; };
      float t = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
      const float most = std::tan(maxVerticalFov * 0.5f * engine::Mathf::Deg2Rad);
      if (!fits(t)) {
        float lo = t, hi = most;
        for (int i = 0; i < 20; ++i) {
          const float mid = (lo + hi) / 2;
          (fits(mid) ? hi : lo) = mid;
        }
        t = hi;
      }
      c->fieldOfView = 2 * std::atan(t) * engine::Mathf::Rad2Deg;
    }
    halfFov = c->fieldOfView * 0.5f;
  }
  const float keep = std::atan(ballKeep * std::tan(halfFov * engine::Mathf::Deg2Rad)) * engine::Mathf::Rad2Deg;
  const float lowest = std::min(maxPitch, std::max(minPitch, below(ball) - keep));
  const float pitch = std::clamp(below(lookPoint_), lowest, maxPitch);
  Vec3 flat(lookPoint_.x - p.x, 0, lookPoint_.z - p.z);
  float across = glm::length(flat);
  if (across < 0.001f) {
    flat = _lookDirection;
    across = 1;
  }
  Vec3 target = p + flat + Vec3(0, -std::tan(pitch * engine::Mathf::Deg2Rad) * across, 0);
  cam.LookAt(target);
}

float CameraFollow::VerticalFov(float horizontalFov, float maxVerticalFov, float aspect) {
  if (!(aspect > 0)) return maxVerticalFov;
  const float v = 2 * std::atan(std::tan(horizontalFov * 0.5f * engine::Mathf::Deg2Rad) / aspect) * engine::Mathf::Rad2Deg;
  return std::min(v, maxVerticalFov);
}

void CameraFollow::ChangeCameraTarget() {
  if (!_cam) return;
  engine::tw::DOMove(_cam->transform(), kGoalViewPosition, kGoalViewSeconds);
  engine::tw::DORotate(_cam->transform(), kGoalViewEuler, kGoalViewSeconds);
}

}  // namespace game
