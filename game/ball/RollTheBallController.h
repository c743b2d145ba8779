#pragma once
// The component on the football: it turns the player's finger into ball motion. A held finger
// dribbles with the floating joystick; a quick swipe kicks (upward: a rising shot that can be bent
// in the air; any other way: a ground pass). The keys and a gamepad do the same: the arrows or
// the stick dribble, the kick button held longer kicks harder (a shot ahead, or towards an upward
// direction held; a pass along any other direction held), and the direction held while a shot
// flies bends it.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIRaycastResult.h"

namespace engine {
class FloatingJoystick;
}

namespace game {

enum class BallStates { idelState = 0, dragState = 1, shootState = 2, hitByEnemyState = 3 };

class BallRendererHandler;

class RollTheBallController : public engine::Component {
 public:
  static inline engine::Ref<RollTheBallController> Instance;

  int uiLayerMask = 0;
  engine::Ref<engine::ParticleSystem> magnetParticle;
  engine::Ref<engine::ParticleSystem> fireballParticle;
  bool stopBall = false;
  bool isGrounded = false;
  bool applyShoot = false;
  bool levelFailed = false;
  bool _checkIfBallHitByEnemy = false;
  BallStates _ballStates = BallStates::idelState;
  int groundLayer = 0;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Rigidbody> _rigidBody;
  engine::Ref<engine::FloatingJoystick> _joystick;
  engine::Ref<BallRendererHandler> _ballRenderers;
  engine::Ref<engine::Collider> objectCollider;
  engine::Prefab scoreText;
  float maxShootForce = 0;
  float maxSwipeForce = 0;
  float maxSwipeYVelocity = 0;
  float _ballDragSpeed = 0;
  float _adjustSpeed = 0;
  float groundCheckDistance = 0;
  float _requiredSwipeDistance = 0;
  float startTime = 0;
  float _maxSwipeTime = 0;
  float _ballInAirBendForce = 0;
  engine::Vec2 _previousTouchPosition{0};
  engine::Vec2 _currentTouchPosition{0};
  float previousTime = 0;
  float currentTime = 0;
  engine::Vec3 swipeDirection{0};
  float timeDelta = 0;
  float distance = 0;
  float swipeSpeed = 0;
  engine::Vec3 currentDirection{0};
  engine::Vec3 lastMousePosition{0};
  bool firstTouch = false;
  float keyKickMinSpeed = 800;   // pixels per second, as if swiped: a tapped kick
  float keyKickMaxSpeed = 3200;  // a kick held for keyKickFullCharge seconds or longer
  float keyKickFullCharge = 0.6f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  void StopBall();
  void PlayBall();
  bool Grounded();
  void SetFootballRenderer(int index);
  void PlayMagnetParticle();
  void PlayFireballParticle();
  void ShowTackleScore(int _score);
  void BallHitByEnemy() { _checkIfBallHitByEnemy = true; }
  void AssignBallState(BallStates s) { _ballStates = s; }
  void CheckPerfectGoal();
  bool CheckUIRaycast();
  void FirstTouch();
  void HandleShoot(const engine::Vec3& swipe, float speed);
  void HandleSwipe(const engine::Vec3& swipe, float speed);
  // The kick's sound, at the ball, as loud as the kick is strong.
  void PlayKick(float speed);
  // The kick button let go after `held` seconds with the given direction held (x right, y up).
  void KeyKick(engine::Vec2 direction, float held);
  // Keys and the gamepad steer the ball only while nothing covers the pitch.
  static bool PitchOpen();

  bool IsPlayerWithinXBoundaries() const;
  bool IsPlayerWithinZBoundaries() const;
  bool IsPlayerWithinYUPBoundaries() const;

 private:
  void SwipeAndShoot();
  engine::Vec3 GetUpdatedDirection();
  void UpdateDirectionWhileInAir();
  engine::Coroutine TakeGroundAreaLater();
  engine::Quat CameraRotation() const;
  // A press is handled by the first physics step of its frame; a press in a frame that ran no step
  // waits for the next step instead of being lost.
  bool pressPending_ = false;
  std::int64_t pressHandledFrame_ = -1;
  void KeyControls(bool grounded);
  bool kickHeld_ = false;     // the kick button was held at the last step
  bool kickArmed_ = false;    // and went down while the pitch was open
  float kickSince_ = 0;       // game time it went down
  bool keysActive_ = false;   // a direction or the kick was held at the last step
  bool keyDribbling_ = false; // the keys moved the ball at the last step
};

}  // namespace game
