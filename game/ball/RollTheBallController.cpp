/*
 * Two loops drive the ball and share its state. Update measures a finger's swipe and kicks when
 * the finger lifts, while FixedUpdate takes presses, dribbles, reads the keys and bends a shot in
 * the air. Swipes and key kicks meet in HandleShoot and HandleSwipe, which replace the body's
 * velocity and set _ballStates, and that state decides whether later steps may bend the flight.
 * Swipes and dribbling wait for firstTouch, and stopBall shuts out both finger and keys until
 * PlayBall.
 */
#include "game/ball/RollTheBallController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Label3D.h"
#include "game/ball/BallRendererHandler.h"
#include "game/level/PlayEvents.h"
#include "game/player/SelectedFootball.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/player/GameControls.h"
#include "game/player/PanelSwitch.h"

namespace game {

using engine::Input;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr double kGroundAreaDelay = 0.1;
constexpr float kSoftestKick = 0.45f;  // the gain of the gentlest kick
// Compared with a squared speed, so the ball counts as idle below about 0.00001 units per second.
constexpr float kStillSquared = 9.9999994e-11f;
constexpr float kTiny = 0.00001f;
constexpr float kDeadDribble = 0.01f;  // squared joystick deflection below which the ball stops
const Vec3 kScoreLabelScale{-0.1643595f, 0.1643595f, 0};
const Vec3 kScoreLabelOffset{0, 1.5f, 0};

// Drops the height and scales the rest to length 1: (3, 7, 4) becomes (0.6, 0, 0.8). A vector with
// no horizontal part gives zero instead of a division by zero.
Vec3 FlatNormalized(const Vec3& v) {
  Vec3 flat(v.x, 0, v.z);
  float len = glm::length(flat);
  return len > kTiny ? flat / len : Vec3(0);
}
Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > kTiny ? v / len : Vec3(0);
}
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

void RollTheBallController::Awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    // Returning here keeps a duplicate from taking over Instance or subscribing to football
    // changes.
    return;
  }
  Instance = this;
  if (!_rigidBody) _rigidBody = GetComponent<engine::Rigidbody>();
  // The ball wears the football in play; its owner says when that changes.
  SelectedFootball::changed.Subscribe(this, [this](int index) {
    if (Instance.get() == this) SetFootballRenderer(index);
  });
}

void RollTheBallController::OnEnable() {
  if (Instance.get() != this) return;
  SetFootballRenderer(GenericVariables::getCurSelectedBall());
  StartCoroutine(TakeGroundAreaLater());
}

// Until this has run, or when the level has no ground object, objectCollider is empty and the
// boundary tests let every position pass. The wait is in real time, so a paused game clock does
// not hold it up.
engine::Coroutine RollTheBallController::TakeGroundAreaLater() {
  co_await engine::WaitForSecondsRealtime(kGroundAreaDelay);
  if (GameplayManager* gm = GameplayManager::Instance.get())
    if (engine::GameObject* ground = gm->getLevelGroundNavMeshObject())
      objectCollider = ground->GetComponent<engine::Collider>();
}

engine::Quat RollTheBallController::CameraRotation() const {
  return mainCamera ? mainCamera->transform().rotation() : engine::Quat(1, 0, 0, 0);
}

// --- per frame: the swipe -----------------------------------------------------------------------

void RollTheBallController::Update() {
  // The button-down signal lasts the whole frame. If a physics step of this frame has already
  // taken the press, its frame number matches and the press is not queued a second time.
  if (Input::GetMouseButtonDown(0) && pressHandledFrame_ != engine::Time::frameCount()) pressPending_ = true;
  if (!stopBall) SwipeAndShoot();
}

void RollTheBallController::SwipeAndShoot() {
  if (!firstTouch) {
    // The press that makes the first touch is taken in the next physics step, which may come a
    // frame after this one; its swipe is still measured from where the finger went down.
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began) {
      _previousTouchPosition = Input::GetTouch(0).position;
      previousTime = engine::Time::time();
    }
    return;
  }
  if ((!IsPlayerWithinXBoundaries() || !IsPlayerWithinZBoundaries() || !IsPlayerWithinYUPBoundaries()) && !levelFailed) {
    // Set before the call so that leaving the ground area reports the failure once.
    levelFailed = true;
    if (GameplayManager* gm = GameplayManager::Instance.get()) gm->LevelFailed();
    StopBall();
  }
  if (Input::touchCount() == 0) return;
  engine::Touch touch = Input::GetTouch(0);
  float now = engine::Time::time();
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      _previousTouchPosition = touch.position;
      previousTime = now;
      break;
    case engine::TouchPhase::Moved:
      _currentTouchPosition = touch.position;
      currentTime = now;
      timeDelta = currentTime - previousTime;
      distance = glm::length(_previousTouchPosition - _currentTouchPosition);
      // Two events at the same game time give no usable speed, and the division on release needs a
      // positive timeDelta.
      if (!(timeDelta > 0)) return;
      // On the ground the start point stays put and the swipe grows with each move. In the air the
      // start is dragged along with the finger, so a swipe that lasts until landing counts only
      // from the last airborne point.
      if (Grounded()) {
        applyShoot = true;
        startTime = now;
      } else {
        applyShoot = false;
        _previousTouchPosition = _currentTouchPosition;
        previousTime = currentTime;
      }
      break;
    case engine::TouchPhase::Ended: {
      Log::Info("Distance Coverd :" + Num(distance));
      // startTime is the last grounded move, not the press, so this limits how long the finger may
      // rest before lifting. A finger that drags and then holds still for longer than
      // _maxSwipeTime does not kick.
      if (applyShoot && now - startTime <= _maxSwipeTime && distance >= _requiredSwipeDistance && timeDelta > 0) {
        Vec2 d = _currentTouchPosition - _previousTouchPosition;
        swipeDirection = Vec3(d.x, d.y, 0);
        // The time runs from the start point to the last move: 300 pixels in 0.2 s give 1500
        // pixels per second.
        swipeSpeed = glm::length(swipeDirection) / timeDelta;
        Log::Info("Swipe Speed Magnitude : " + Num(swipeSpeed));
        // Only a swipe steeper than 45 degrees upward is a shot. (100, 150) shoots, while (150,
        // 100) and an exact diagonal pass along the ground.
        if (swipeDirection.y > 0 && std::fabs(swipeDirection.y) > std::fabs(swipeDirection.x))
          HandleShoot(swipeDirection, swipeSpeed);
        else
          HandleSwipe(swipeDirection, swipeSpeed);
      }
      _previousTouchPosition = _currentTouchPosition = Vec2(0);
      currentTime = startTime = timeDelta = 0;
      applyShoot = false;
      break;
    }
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

void RollTheBallController::PlayKick(float speed) {
  SoundManager* s = SoundManager::Instance.get();
  if (!s) return;
  // A tap of a pass is a soft knock, a full-power shot a hard thump.
  const float strength = maxShootForce > 0 ? engine::Mathf::Clamp01(speed / maxShootForce) : 1.0f;
  // A pass is also measured against maxShootForce, so both kinds of kick share one loudness scale.
  // At half of that force the gain is 0.45 + 0.55 * 0.5 = 0.725.
  s->PlayEffectAt(s->shootSound, transform().position(), kSoftestKick + (1 - kSoftestKick) * strength);
}

void RollTheBallController::HandleShoot(const Vec3& swipe, float speedPx) {
  _ballStates = BallStates::shootState;
  float speed = speedPx / 100.0f;
  PlayKick(speed);
  Log::Info("Shoot Speed :" + Num(speed));
  // Up the screen becomes forward on the pitch: the swipe's y goes into z before the camera's
  // rotation is applied. Flattening afterwards removes the camera's tilt.
  Vec3 w = CameraRotation() * Vec3(swipe.x, 0, swipe.y);
  Vec3 flat = FlatNormalized(w);
  // The lift is set against a horizontal part of length 1, so faster kicks rise more steeply:
  // speed 20 gives 0.2, about 11 degrees. The lift uses the speed before the cap, while the
  // velocity below is limited to maxShootForce.
  Vec3 final = Normalized(Vec3(flat.x, speed * 0.01f, flat.z));
  Log::Info("Shoot Speed finalDirection.x :" + Num(final.x));
  Log::Info("Shoot Speed finalDirection.y :" + Num(final.y));
  Log::Info("Shoot Speed finalDirection.z :" + Num(final.z));
  if (_rigidBody) _rigidBody->SetVelocity(final * engine::Mathf::Clamp(speed, 0.0f, maxShootForce));
}

void RollTheBallController::HandleSwipe(const Vec3& swipe, float speedPx) {
  _ballStates = BallStates::dragState;
  float speed = speedPx / 100.0f;
  PlayKick(speed);
  Log::Info("Swipe Speed :" + Num(speed));
  Vec3 flat = FlatNormalized(CameraRotation() * Vec3(swipe.x, 0, swipe.y));
  if (_rigidBody) {
    Vec3 v = flat * engine::Mathf::Clamp(speed, 0.0f, maxSwipeForce);
    v.y = 0;
    _rigidBody->SetVelocity(v);
  }
}

// --- physics step: first touch, dribble, bending -------------------------------------------------

void RollTheBallController::FixedUpdate() {
  if (stopBall) {
    // A stopped ball ignores the finger but stays a ball: it rolls on over the goal line and
    // drops into a hole.
    pressPending_ = false;
    // The button is still followed while the ball is stopped. One held across PlayBall is then not
    // taken for a new press, and being disarmed it does not kick when let go.
    kickHeld_ = GameControls::KickHeld();
    kickArmed_ = false;
    return;
  }
  if (!_rigidBody) return;
  bool grounded = Grounded();
  Vec3 v = _rigidBody->velocity();
  if (grounded && glm::dot(v, v) < kStillSquared) _ballStates = BallStates::idelState;
  // A physics step can come before Update in a frame, so the press is looked for here as well. The
  // stored frame number keeps further steps of the same frame from taking it again.
  bool pressNow = Input::GetMouseButtonDown(0) && pressHandledFrame_ != engine::Time::frameCount();
  if (pressPending_ || pressNow) {
    pressPending_ = false;
    pressHandledFrame_ = engine::Time::frameCount();
    // Steering measures finger movement from where this press began, not from the screen corner.
    lastMousePosition = Input::mousePosition();
    // A press counts as one on the pitch when the layer it landed on is in uiLayerMask. Presses on
    // other layers, or on nothing, are dropped.
    if (CheckUIRaycast()) {
      PlayEvents::playAreaPressed.Emit();
      FirstTouch();
    }
  }
  if (firstTouch && grounded && Input::GetMouseButton(0)) {
    float h = _joystick ? _joystick->Horizontal() : 0.0f;
    float vv = _joystick ? _joystick->Vertical() : 0.0f;
    v = _rigidBody->velocity();
    if (h * h + vv * vv > kDeadDribble) {
      Vec3 d = FlatNormalized(CameraRotation() * Vec3(h, 0, vv));
      // A deflection of (0.3, 0.4) has length 0.5 and moves the ball at half of _ballDragSpeed. A
      // corner position such as (1, 1) is capped at full speed. The vertical velocity is kept so
      // that gravity still acts.
      _adjustSpeed = std::min(std::sqrt(h * h + vv * vv), 1.0f) * _ballDragSpeed;
      _rigidBody->SetVelocity(Vec3(d.x * _adjustSpeed, v.y, d.z * _adjustSpeed));
      _ballStates = BallStates::dragState;
    } else {
      _rigidBody->SetVelocity(Vec3(0, v.y, 0));
    }
  }
  KeyControls(grounded);
  // This is the ground test from the start of the step, so a ball kicked by a key just now is not
  // bent before a later step finds it in the air.
  if (grounded) return;
  v = _rigidBody->velocity();
  if (v.y > maxSwipeYVelocity) _rigidBody->SetVelocity(Vec3(v.x, maxSwipeYVelocity, v.z));
  // A held finger comes first; the keys bend the shot only while no finger is down.
  if (Input::GetMouseButton(0) && _ballStates == BallStates::shootState) {
    currentDirection = GetUpdatedDirection();
    UpdateDirectionWhileInAir();
  } else if (_ballStates == BallStates::shootState && PitchOpen()) {
    // A direction held while the shot flies bends it that way, as a finger moved would.
    Vec2 d = GameControls::Direction();
    if (d.x * d.x + d.y * d.y > kDeadDribble) {
      currentDirection = FlatNormalized(CameraRotation() * Vec3(d.x, 0, d.y));
      UpdateDirectionWhileInAir();
    }
  }
}

bool RollTheBallController::PitchOpen() {
  if (GenericVariables::UICheck) return false;
  return !PanelSwitch::PitchCovered();
}

// Works on changes between steps: kickHeld_ and keysActive_ hold the previous step's state and
// have to be updated on every path, or a press or release would be seen twice or missed.
void RollTheBallController::KeyControls(bool grounded) {
  const bool open = PitchOpen();
  const Vec2 d = GameControls::Direction();
  const bool held = GameControls::KickHeld();
  const float now = engine::Time::time();
  const bool steering = d.x * d.x + d.y * d.y > kDeadDribble;
  // The kick counts only when its button went down on an open pitch: a Space that pressed a
  // panel's button does not kick once the panel has gone.
  if (held && !kickHeld_) {
    kickArmed_ = open;
    kickSince_ = now;
  }
  const bool released = !held && kickHeld_ && kickArmed_;
  kickHeld_ = held;
  if (!open) {
    // Directions still held when the pitch opens again count as a new touch. A kick let go while
    // it is covered is lost, because kickHeld_ has already been updated above.
    keysActive_ = keyDribbling_ = false;
    return;
  }
  // A key going down on the pitch is a touch of it, as a press of the finger is.
  const bool active = steering || (held && kickArmed_);
  if (active && !keysActive_) {
    PlayEvents::playAreaPressed.Emit();
    FirstTouch();
  }
  keysActive_ = active;
  // A kick let go in the air is not saved for the landing; the next press sets the arming afresh.
  if (released && grounded) {
    kickArmed_ = false;
    // If this stayed set, the next grounded step without a direction would brake the ball that was
    // just kicked.
    keyDribbling_ = false;
    KeyKick(d, now - kickSince_);
    return;
  }
  if (!firstTouch || !grounded || Input::GetMouseButton(0)) return;
  Vec3 v = _rigidBody->velocity();
  // Charging a kick takes precedence over steering, so a direction held meanwhile only aims the
  // kick.
  if (steering && !(held && kickArmed_)) {
    Vec3 dir = FlatNormalized(CameraRotation() * Vec3(d.x, 0, d.y));
    _adjustSpeed = std::min(std::sqrt(d.x * d.x + d.y * d.y), 1.0f) * _ballDragSpeed;
    _rigidBody->SetVelocity(Vec3(dir.x * _adjustSpeed, v.y, dir.z * _adjustSpeed));
    _ballStates = BallStates::dragState;
    keyDribbling_ = true;
  } else if (keyDribbling_ || (held && kickArmed_)) {
    // Keys let go (or a kick being charged): the ball stops at the foot, as under a still finger.
    _rigidBody->SetVelocity(Vec3(0, v.y, 0));
    // After the keys are let go the ball is braked for one step only. Braking on would also stop
    // passes and any other free roll.
    keyDribbling_ = held && kickArmed_;
  }
}

void RollTheBallController::KeyKick(Vec2 direction, float held) {
  // With the default values, 0.3 s held gives a charge of 0.5 and 800 + 2400 * 0.5 = 2000 pixels
  // per second, which the kick handlers turn into speed 20. A full-charge time of zero or less
  // makes every kick a full one.
  float charge = keyKickFullCharge > 0 ? engine::Mathf::Clamp01(held / keyKickFullCharge) : 1.0f;
  float speedPx = keyKickMinSpeed + (keyKickMaxSpeed - keyKickMinSpeed) * charge;
  Log::Info("Key kick held " + Num(held) + " s");
  // As a swipe reads: no direction or an upward one is a shot that way, any other a ground pass.
  if (direction.x * direction.x + direction.y * direction.y <= kDeadDribble) direction = Vec2(0, 1);
  swipeDirection = Vec3(direction.x, direction.y, 0);
  swipeSpeed = speedPx;
  if (direction.y > 0 && std::fabs(direction.y) > std::fabs(direction.x))
    HandleShoot(swipeDirection, speedPx);
  else
    HandleSwipe(swipeDirection, speedPx);
}

// Turns the finger's movement since the last call into a direction on the pitch. Each call moves
// lastMousePosition on, so a second call in the same step would see no movement.
Vec3 RollTheBallController::GetUpdatedDirection() {
  Vec3 p = Input::mousePosition();
  p.z = 0;
  Vec3 delta = p - lastMousePosition;
  lastMousePosition = p;
  // A finger held still keeps the last direction, so the shot goes on bending that way.
  if (delta == Vec3(0) || !mainCamera) return currentDirection;
  // Both screen points are projected at the ball's own depth, so their difference is the finger's
  // movement as seen where the ball is.
  float depth = mainCamera->WorldToScreenPoint(transform().position()).z;
  Vec3 a = mainCamera->ScreenToWorldPoint(Vec3(p.x + delta.x, p.y + delta.y, p.z + depth));
  Vec3 b = mainCamera->ScreenToWorldPoint(Vec3(p.x, p.y, p.z + depth));
  return Normalized(Vec3(a.x - b.x, 0, a.z - b.z));
}

void RollTheBallController::UpdateDirectionWhileInAir() {
  Vec3 v = _rigidBody->velocity();
  float hs = std::max(std::sqrt(v.x * v.x + v.z * v.z), 0.1f);
  // Pulls the horizontal velocity towards the wanted direction at the same speed. Flying at (10,
  // 0, 0) with direction (0, 0, 1) and a bend force of 2 gives (-20, 0, 20). The height is left to
  // gravity, and the pull fades as the flight lines up.
  Vec3 accel((hs * currentDirection.x - v.x) * _ballInAirBendForce, 0, (hs * currentDirection.z - v.z) * _ballInAirBendForce);
  _rigidBody->AddForce(accel, engine::ForceMode::Acceleration);
}

// --- tests, first touch, looks --------------------------------------------------------------------

bool RollTheBallController::Grounded() {
  isGrounded = engine::Physics::Raycast(transform().position(), Vec3(0, -1, 0), groundCheckDistance, groundLayer);
  return isGrounded;
}

bool RollTheBallController::IsPlayerWithinXBoundaries() const {
  if (!objectCollider) return true;
  auto b = objectCollider->bounds();
  float x = transform().position().x;
  return b.min().x <= x && x <= b.max().x;
}
bool RollTheBallController::IsPlayerWithinZBoundaries() const {
  if (!objectCollider) return true;
  auto b = objectCollider->bounds();
  float z = transform().position().z;
  return b.min().z <= z && z <= b.max().z;
}
bool RollTheBallController::IsPlayerWithinYUPBoundaries() const {
  if (!objectCollider) return true;
  // Only the lower edge is tested, so a high shot is never out of bounds for its height.
  return transform().position().y >= objectCollider->bounds().min().y;
}

bool RollTheBallController::CheckUIRaycast() {
  // The press as it went down, not the screen now: a press that closed a panel (or took an
  // offer) on its release was never a press on the pitch behind it.
  int layer = Input::pressLayer();
  if (layer < 0) {
    Log::Info("No UI elements were hit.");
    return false;
  }
  std::string name = engine::LayerMask::LayerToName(layer);
  // The mask has one bit for each layer: layer 3 passes when the bit worth 8 is set.
  if (uiLayerMask & (1 << layer)) {
    Log::Info("First element is in the UI layer: ", name);
    return true;
  }
  Log::Info("First element is NOT in the UI layer: ", name);
  return false;
}

void RollTheBallController::FirstTouch() {
  if (firstTouch) return;
  // Set before the calls below, so a listener that leads back here does not start play twice.
  // Enemies are enabled before the event goes out.
  firstTouch = true;
  Log::Info("Ball first touch happened");
  GameplayManager* gm = GameplayManager::Instance.get();
  if (gm) gm->EnableEnemies();
  PlayEvents::firstTouch.Emit(gm && gm->isBonusLevel());
}

// Leaves the velocity alone: a rolling ball keeps rolling, and only control of it ends.
void RollTheBallController::StopBall() {
  if (stopBall) return;
  stopBall = true;
  Log::Info("Stop Ball");
}

void RollTheBallController::PlayBall() {
  stopBall = false;
  Log::Info("Play Ball");
}

void RollTheBallController::SetFootballRenderer(int index) {
  Log::Info("Selected Football : " + std::to_string(index));
  if (!_ballRenderers) return;
  // Everything is hidden first, so the caller need not know which football was showing.
  _ballRenderers->DisableAllFootballs();
  _ballRenderers->SelectFootball(index);
}

void RollTheBallController::PlayMagnetParticle() {
  if (!magnetParticle) return;
  // The effect's object may be inactive, so it is switched on before playing.
  magnetParticle->gameObject().SetActive(true);
  magnetParticle->Play();
}

void RollTheBallController::PlayFireballParticle() {
  if (!fireballParticle) return;
  fireballParticle->gameObject().SetActive(true);
  fireballParticle->Play();
}

void RollTheBallController::ShowTackleScore(int _score) {
  if (scoreText) {
    engine::GameObject* label = engine::Instantiate(scoreText, Vec3(0), engine::Quat(1, 0, 0, 0));
    label->SetActive(true);
    label->transform().SetLocalScale(kScoreLabelScale);
    if (mainCamera) label->transform().LookAt(mainCamera->transform().position());
    label->transform().SetPosition(transform().position() + kScoreLabelOffset);
    if (auto* text = label->GetComponentInChildren<engine::Label3D>()) {
      std::string points = std::to_string(_score);
      points.insert(points.begin(), '+');
      text->SetText(points);
    }
  }
  // Sent even when there is no label prefab, so the score does not depend on the floating text.
  PlayEvents::scoreChanged.Emit(_score);
}

void RollTheBallController::CheckPerfectGoal() {
  // Reads this component's own flag, which is separate from ballHitByEnemy on the colliding
  // controller. A defender's knock sets both.
  if (!_checkIfBallHitByEnemy) GenericVariables::setPerfectGoalDetailsProgress(1);
}

}  // namespace game
