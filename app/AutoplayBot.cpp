#include "app/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/RollTheBallController.h"
#include "game/level/GameplayManager.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kPointerId = 0;
constexpr float kArriveDistance = 1.2f;     // metres from the shooting spot
constexpr float kShotDistance = 9.0f;       // metres in front of the goal
constexpr float kDribbleReach = 0.85f;      // of the joystick radius
constexpr float kJoystickRadius = 120.0f;   // canvas units, as authored
constexpr float kSwipeLength = 200.0f;      // pixels
constexpr int kSwipeFrames = 6;
constexpr int kSettleFrames = 45;
constexpr int kShotWaitFrames = 150;
constexpr float kHoleMargin = 1.6f;  // metres kept between the ball and a hole's edge

float CanvasScale() {
  auto canvases = engine::Canvas::ActiveRootCanvases();
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  return canvases.empty() ? 1.0f : canvases.front()->ScaleFactor(w, h);
}
}  // namespace

void AutoplayBot::Begin(const Vec2& p) {
  finger_ = p;
  fingerDown_ = true;
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, p});
}
void AutoplayBot::MoveTo(const Vec2& p) {
  finger_ = p;
  engine::Input::Inject({kPointerId, engine::PointerAction::Move, p});
}
void AutoplayBot::End() {
  if (!fingerDown_) return;
  fingerDown_ = false;
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, finger_});
}

Vec2 AutoplayBot::ScreenDirection(const Vec3& worldDirection) const {
  // The ball maps the finger through the camera's rotation; undo it to aim on screen.
  engine::Camera* cam = engine::Camera::main();
  engine::Quat rot = cam ? cam->transform().rotation() : engine::Quat(1, 0, 0, 0);
  Vec3 local = glm::inverse(rot) * Vec3(worldDirection.x, 0, worldDirection.z);
  Vec2 d(local.x, local.z);
  float len = glm::length(d);
  return len > 1e-5f ? d / len : Vec2(0, 1);
}

Vec3 AutoplayBot::ShootingSpot() const {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  Vec3 goal = gm && gm->pole() ? gm->pole()->transform().position() : Vec3(0);
  return goal + Vec3(0, 0, -kShotDistance);
}

std::deque<Vec3> AutoplayBot::PlanRoute(const Vec3& from, const Vec3& to) const {
  std::deque<Vec3> route;
  Vec3 at = from;
  for (engine::GameObject* hole : engine::GameObject::FindGameObjectsWithTag("Hole")) {
    auto* box = hole->GetComponent<engine::Collider>();
    if (!box) continue;
    engine::Bounds b = box->bounds();
    Vec3 mn = b.min() - Vec3(kHoleMargin), mx = b.max() + Vec3(kHoleMargin);
    // Does the straight line from here to the target cross the widened hole (seen from above)?
    bool crosses = false;
    for (int i = 0; i <= 20 && !crosses; ++i) {
      Vec3 p = at + (to - at) * (static_cast<float>(i) / 20.0f);
      crosses = p.x > mn.x && p.x < mx.x && p.z > mn.z && p.z < mx.z;
    }
    if (!crosses) continue;
    float side = std::fabs(at.x - mn.x) < std::fabs(at.x - mx.x) ? mn.x : mx.x;
    bool forward = to.z > at.z;
    route.push_back(Vec3(side, at.y, forward ? mn.z : mx.z));
    route.push_back(Vec3(side, at.y, forward ? mx.z : mn.z));
    at = route.back();
  }
  route.push_back(to);
  return route;
}

bool AutoplayBot::PressVisibleButton(const char* panelField, const char* buttonName) {
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  if (!reg) return false;
  engine::Ref<engine::GameObject>* panel = reg->FieldByName(panelField);
  if (!panel || !*panel || !(*panel)->activeInHierarchy()) return false;
  engine::Transform* t = (*panel)->transform().Find(buttonName);
  if (!t || !t->gameObject().activeInHierarchy()) return false;
  auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return false;
  engine::Rect r = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  Vec2 c = r.center();
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, c});
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, c});
  return true;
}

void AutoplayBot::Tick() {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
  if (gm != level_) {
    level_ = gm;
    phase_ = Phase::WaitForPlay;
    fingerDown_ = false;
    frames_ = 0;
    shots_ = 0;
  }
  ++frames_;
  if (!gm || !ball) return;
  if (gm->_levelFailCheck || gm->_levelPassedCheck) {
    End();
    // Go on from whichever end-of-level panel offers a way on.
    if (frames_ % 30 == 0) PressVisibleButton("_levelFailedPopUp", "RetryButton");
    return;
  }
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  Vec2 home(w * 0.5f, h * 0.25f);
  Vec3 at = ball->transform().position();
  switch (phase_) {
    case Phase::WaitForPlay:
      if (!ball->stopBall && frames_ > 50) phase_ = Phase::Press;
      break;
    case Phase::Press:
      anchor_ = home;
      route_ = PlanRoute(at, ShootingSpot());
      Begin(anchor_);
      phase_ = Phase::Dribble;
      frames_ = 0;
      break;
    case Phase::Dribble: {
      Vec3 to = route_.front() - at;
      to.y = 0;
      if (glm::length(to) < kArriveDistance && route_.size() > 1) {
        route_.pop_front();
        break;
      }
      if (glm::length(to) < kArriveDistance || frames_ > 900) {
        End();
        phase_ = Phase::Settle;
        frames_ = 0;
        break;
      }
      Vec2 d = ScreenDirection(to);
      MoveTo(anchor_ + d * (kJoystickRadius * kDribbleReach * CanvasScale()));
      break;
    }
    case Phase::Settle: {
      auto* rb = ball->_rigidBody.get();
      if (frames_ > kSettleFrames || (rb && glm::length(rb->velocity()) < 0.3f)) {
        Vec3 goal = gm->pole() ? gm->pole()->transform().position() : at + Vec3(0, 0, 10);
        Vec2 d = ScreenDirection(goal - at);
        if (d.y < 0.2f) d = Vec2(d.x, 0.2f);  // always a rising shot
        swipeStep_ = glm::normalize(d) * (kSwipeLength / kSwipeFrames);
        anchor_ = home;
        Begin(anchor_);
        phase_ = Phase::Swipe;
        frames_ = 0;
      }
      break;
    }
    case Phase::Swipe:
      if (frames_ <= kSwipeFrames) {
        MoveTo(anchor_ + swipeStep_ * static_cast<float>(frames_));
      } else {
        End();
        ++shots_;
        phase_ = Phase::WaitForShot;
        frames_ = 0;
      }
      break;
    case Phase::WaitForShot:
      if (frames_ > kShotWaitFrames) phase_ = Phase::Press;  // missed: go round again
      break;
  }
}

}  // namespace app
