/*
 * Runs an opponent from flags that Update polls each frame and coroutines change later. Update
 * looks for the ball with sphere checks, then patrols, chases or tackles; a slide or dive sets
 * _alreadyAttacked, which bars another until FollowPlayerAgain clears it. With lives left, a slide
 * leads through CheckEnemyHasLife and FollowPlayerAgain back to the chase. The last slide, and a
 * dive, end in EnemyRagdollEffect, which sets collapsed_ and hands the body to physics through the
 * part lists filled in OnEnable.
 */
#include "game/opponents/EnemyController.h"

#include "game/opponents/KitPainter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ball/GoalDetermineHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/level/GameplayManager.h"
#include "game/opponents/KitPainter.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {
constexpr float kDefenderPoints = 10, kKeeperPoints = 25;
constexpr double kPointsDelay = 0.05;
// Seconds. With lives left, a slide is followed by this wait, the 1.0 passed to CheckEnemyHasLife
// and kFollowAgainDelay, so the chase resumes after about 0.8 + 1.0 + 1.5 = 3.3 s.
constexpr double kGetUpFirstWait = 0.8;
constexpr double kFollowAgainDelay = 1.5;
constexpr float kLastTackleCollapse = 0.8f;
constexpr float kDiveCollapse = 0.5f;
constexpr float kMidSaveDistance = 1.0f;
constexpr float kDiveStopDistance = 1.0f;
}  // namespace

// --- creation, enabling, first frame ------------------------------------------------------------

void EnemyController::Awake() {
  if (!_navAgent) _navAgent = GetComponent<engine::NavMeshAgent>();
}

void EnemyController::OnEnable() {
  // Cleared first, so that enabling the object again does not list its parts twice.
  _enemyRagdollColliders.clear();
  _enemyRagdollRigidbody.clear();
  if (_enemyRagdollObject) {
    for (auto* c : _enemyRagdollObject->GetComponentsInChildren<engine::Collider>(true)) _enemyRagdollColliders.push_back(c);
    for (auto* r : _enemyRagdollObject->GetComponentsInChildren<engine::Rigidbody>(true)) _enemyRagdollRigidbody.push_back(r);
  }
  // Has to come after the lists are filled, since it walks them; true holds the parts kinematic
  // for the animator.
  RagdollRigidboyEnableDisable(true);
  // Enabling uses up a life. With _enemyTotalLives at 2 and the count starting from 0, the first
  // slide finds 1 < 2 and the opponent gets up, raising the count to 2; the second slide finds no
  // life left and collapses.
  _enemyUsedLife += 1;
  if (!_Player)
    if (GameplayManager* gm = GameplayManager::Instance.get()) _Player = gm->football();
  if (_enemyAnimator) {
    if (_enemyType == EnemyType::GKEnemy)
      _enemyAnimator->SetTrigger("GK");
    else
      _enemyAnimator->Play("Idel");
  }
}

void EnemyController::Start() { AssignRandomDanceAnimaiton(); }

void EnemyController::AssignRandomDanceAnimaiton() {
  // Range leaves out its upper bound, as the indexing below relies on, so this draws 0 or 1 and
  // about half the opponents keep their own idle clip.
  if (engine::Random::Range(0, 2) == 1) {
    Log::Info("Do not change animaiton on idle");
    return;
  }
  if (_enemyAnimationClip.empty() || !_enemyAnimator) return;
  const std::string& dance =
      _enemyAnimationClip[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_enemyAnimationClip.size())))];
  Log::Info("Idel Animation clip Fetch here and ----------");
  _enemyAnimator->OverrideClip("Idle", dance);
}

// --- per frame ----------------------------------------------------------------------------------

bool EnemyController::BallWithin(float radius) const {
  // Whatever lies on the whatisPlayer layers counts, so the mask, not _Player, decides what is
  // seen.
  return engine::Physics::CheckSphere(transform().position(), radius, whatisPlayer);
}

void EnemyController::Update() {
  if (stopped_ || collapsed_) return;
  bool keeper = _enemyType == EnemyType::GKEnemy;
  // A field defender waits for EnemyPlayMode; the keeper is active without it.
  if (!keeper && !_enemyInPlayMode) return;
  // Both flags latch: once seen, the ball stays seen even if it rolls away, and no further query
  // is made. The sight range should be no smaller than the attack range, as attack without sight
  // matches none of the branches below.
  if (!_playerInSightRange) _playerInSightRange = BallWithin(_sightRange);
  if (!_playerInAttackRange) _playerInAttackRange = BallWithin(_attackRange);
  if (!_playerInSightRange && !_playerInAttackRange) {
    Patroling();
  } else if (_playerInSightRange && !_playerInAttackRange) {
    ChasingPlayer();
    if (_playerInSightRange && _playerInAttackRange) AttackPlayer();
  } else if (_playerInSightRange && _playerInAttackRange) {
    AttackPlayer();
  }
  // The dive's travel. It goes on until the keeper is within kDiveStopDistance or the collapse
  // clears the flag, so at a _gkDiveSpeed of 6 the 0.5 s of kDiveCollapse allow about 3 units.
  if (keeper && _gkDiveAttacked)
    if (GoalDetermineHandler* mouth = GoalDetermineHandler::Instance.get()) {
      Vec3 here = transform().position();
      Vec3 there = mouth->transform().position();
      if (glm::length(there - here) > kDiveStopDistance) {
        Log::Info("Gk is Diving");
        transform().SetPosition(engine::V3::MoveTowards(here, there, _gkDiveSpeed * engine::Time::deltaTime()));
      }
    }
}

void EnemyController::Patroling() {
  // A field defender stands still until it sees the ball; a keeper paces only with both points
  // set.
  if (_enemyType != EnemyType::GKEnemy || !_gkLeftPoint || !_gkRightPoint) return;
  float dt = engine::Time::deltaTime();
  float x = transform().position().x;
  // _rightCheck keeps the direction between frames, and the frame that flips it does not move. The
  // right point must lie at the lower world x, say -3 against 3 for the left; swapped, a keeper
  // between them would flip every frame and never walk.
  if (_rightCheck) {
    if (x > _gkRightPoint->transform().position().x) {
      transform().Translate(Vec3(1, 0, 0) * _gkSideSpeed * dt);
    } else {
      if (_enemyAnimator) _enemyAnimator->SetTrigger("GKLeft");
      _rightCheck = false;
    }
  } else {
    if (x < _gkLeftPoint->transform().position().x) {
      transform().Translate(Vec3(-1, 0, 0) * _gkSideSpeed * dt);
    } else {
      if (_enemyAnimator) _enemyAnimator->SetTrigger("GKRight");
      _rightCheck = true;
    }
  }
}

void EnemyController::ChasingPlayer() {
  if (!CheckGruntSound) {
    CheckGruntSound = true;
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffectGruntsAt(transform().position());
  }
  RollTheBallController* ball = RollTheBallController::Instance.get();
  // The keeper does not come out for a ball in the air, nor once he has slid or dived. With no
  // ball controller the ball counts as grounded.
  if (_enemyType == EnemyType::GKEnemy && ((ball && !ball->Grounded()) || _alreadyAttacked)) return;
  EnemyRunningStateAnimation(true);
  // The keeper is enabled with the scene, before the level controller that knows the ball.
  if (!_Player)
    if (GameplayManager* gm = GameplayManager::Instance.get()) _Player = gm->football();
  // Set again every frame because the ball keeps moving.
  if (!_playerInAttackRange && _navAgent && _navAgent->isActiveAndEnabled() && _Player)
    _navAgent->SetDestination(_Player->transform().position());
}

void EnemyController::EnemyRunningStateAnimation(bool check) {
  // Makes the call cheap to repeat from the chase: the animator is told once per run, until
  // CheckEnemyHasLife clears the flag.
  if (_enemyRunning) return;
  if (_enemyAnimator) _enemyAnimator->SetBool("Running", check);
  _enemyRunning = true;
}

void EnemyController::AttackPlayer() {
  // Update calls this every frame while the ball counts as in range; only the first call gets
  // through.
  if (_alreadyAttacked) return;
  _alreadyAttacked = true;
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffectAt(s->slideSound, transform().position());
  // Kept apart from _alreadyAttacked, which is cleared when the opponent gets up, so a second
  // slide is not counted.
  if (!tackleCounted_) {
    tackleCounted_ = true;
    GenericVariables::setPlayerTackelDetailsProgress(1);
  }
  EnemySlideStateAnimation();
  if (_Player) {
    Vec3 to = _Player->transform().position() - transform().position();
    // Height is dropped so that the body turns without tilting; a direction of almost no length
    // gives no heading and is skipped.
    to.y = 0;
    if (glm::length(to) > 1e-4f) transform().SetRotation(engine::LookRotation(to));
  }
  Log::Info("Enemy Attacked The Player");
  StartCoroutine(GivePointsOnEnemytackle());
}

void EnemyController::EnemySlideStateAnimation() {
  if (_enemyAnimator) _enemyAnimator->SetTrigger("Slide");
  if (_enemyUsedLife < _enemyTotalLives)
    StartCoroutine(CheckEnemyHasLife(1.0f));
  else
    StartCoroutine(EnemyRagdollEffect(kLastTackleCollapse));
}

// Started by both AttackPlayer and GKDiveAttack without testing for contact, so the amount depends
// on the type alone: 25 for a keeper, 10 for a defender.
engine::Coroutine EnemyController::GivePointsOnEnemytackle() {
  co_await engine::WaitForSeconds(kPointsDelay);
  if (RollTheBallController* ball = RollTheBallController::Instance.get())
    ball->ShowTackleScore(static_cast<int>(_enemyType == EnemyType::GKEnemy ? kKeeperPoints : kDefenderPoints));
}

engine::Coroutine EnemyController::CheckEnemyHasLife(float _time) {
  co_await engine::WaitForSeconds(kGetUpFirstWait);
  // The agent stays on for the first 0.8 s of the slide, then is off until FollowPlayerAgain.
  if (_navAgent) _navAgent->SetEnabled(false);
  co_await engine::WaitForSeconds(_time);
  Log::Info("GK has still life to tackle Player .............");
  // Must be cleared before FollowPlayerAgain runs, or EnemyRunningStateAnimation would return
  // without starting the run.
  _enemyRunning = false;
  if (_enemyAnimator) {
    _enemyAnimator->SetEnabled(true);
    _enemyAnimator->SetApplyRootMotion(false);
  }
  ResetAllAnimation();
  _enemyUsedLife += 1;
  StartCoroutine(FollowPlayerAgain(kFollowAgainDelay));
}

engine::Coroutine EnemyController::FollowPlayerAgain(float _time) {
  co_await engine::WaitForSeconds(_time);
  EnemyRunningStateAnimation(true);
  if (_navAgent) _navAgent->SetEnabled(true);
  _alreadyAttacked = false;
  // Sends the next Update to the chase instead of the patrol, and has the attack range measured
  // afresh; a ball still that close is tackled at once.
  _playerInSightRange = true;
  _playerInAttackRange = false;
}

void EnemyController::ResetAllAnimation() {
  if (!_enemyAnimator) return;
  for (const char* p : {"gkMidSave", "GKLeftDive", "GKRightDive", "Slide", "GK"}) _enemyAnimator->SetBool(p, false);
}

// --- collapse, explosion, dive ------------------------------------------------------------------

void EnemyController::RagdollRigidboyEnableDisable(bool active) {
  // True means held by the animation, kinematic and weightless; false lets the parts fall.
  for (auto& rb : _enemyRagdollRigidbody)
    if (rb) {
      rb->SetIsKinematic(active);
      rb->SetUseGravity(!active);
    }
}

void EnemyController::RagdollLayerChange(const std::string& layer) {
  int l = engine::LayerMask::NameToLayer(layer);
  // A name that is no layer gives a negative number; the parts then keep the layer they have.
  if (l < 0) return;
  for (auto& c : _enemyRagdollColliders)
    if (c) c->gameObject().SetLayer(l);
}

void EnemyController::RagdollColliderEnableDisable(bool active) {
  for (auto& c : _enemyRagdollColliders)
    if (c) c->SetEnabled(active);
}

void EnemyController::ChangeMassofEnemyies(float _mass) {
  // Each part gets the whole _mass: ten parts at 5 weigh 50 together.
  for (auto& rb : _enemyRagdollRigidbody)
    if (rb) rb->SetMass(_mass);
}

engine::Coroutine EnemyController::EnemyRagdollEffect(float _time) {
  co_await engine::WaitForSeconds(_time);
  _gkDiveAttacked = false;
  collapsed_ = true;
  RagdollLayerChange("EnemyLayer");
  // The animator and agent go off before the parts are freed, or they would go on posing and
  // moving a body that physics now owns.
  if (_enemyAnimator) _enemyAnimator->SetEnabled(false);
  if (_navAgent) _navAgent->SetEnabled(false);
  RagdollRigidboyEnableDisable(false);
}

void EnemyController::ApplyExplosionEffect() {
  Log::Info("Applying Explosion Effect------------- 1");
  if (!_enemyAnimator) return;
  _gkDiveAttacked = false;
  _enemyAnimator->SetEnabled(false);
  RagdollLayerChange("EnemyLayer");
  Log::Info("Applying Explosion Effect------------- 2");
  GameplayManager* gm = GameplayManager::Instance.get();
  engine::GameObject* ball = gm ? gm->football() : nullptr;
  for (auto& rb : _enemyRagdollRigidbody) {
    if (!rb) continue;
    // A kinematic body ignores forces, so this has to precede the push. Without a ball the parts
    // are released but not pushed.
    rb->SetIsKinematic(false);
    if (ball) rb->AddExplosionForce(explosionForce, ball->transform().position(), explosionRadius, 0.0f);
  }
}

void EnemyController::GKDiveAttack(engine::GameObject* goalDeterminePoint) {
  if (_alreadyAttacked || !goalDeterminePoint) return;
  if (_navAgent) _navAgent->SetEnabled(false);
  // Marking the ball as seen keeps Update from patrolling during the dive, and _alreadyAttacked
  // stops both chase and slide.
  _playerInSightRange = true;
  _alreadyAttacked = true;
  _gkDiveAttacked = true;
  StartCoroutine(GivePointsOnEnemytackle());
  Vec3 here = transform().position();
  Vec3 mark = goalDeterminePoint->transform().position();
  // The mark picks only the animation; Update does the travelling. With the keeper at x 0, a mark
  // 0.6 away is a middle save, one at x -2 a left dive and one at x 2 a right dive.
  if (glm::length(mark - here) < kMidSaveDistance) {
    Log::Info("GK Mid Save");
    if (_enemyAnimator) _enemyAnimator->SetBool("gkMidSave", true);
  } else if (here.x > mark.x) {
    if (_enemyAnimator) _enemyAnimator->SetBool("GKLeftDive", true);
    Log::Info("Left Dive");
  } else {
    if (_enemyAnimator) _enemyAnimator->SetBool("GKRightDive", true);
    Log::Info("Right Dive");
  }
  // Lives are not consulted: a dive ends in a collapse however many are left.
  StartCoroutine(EnemyRagdollEffect(kDiveCollapse));
}

// --- small operations ---------------------------------------------------------------------------

void EnemyController::EnemyPlayMode(bool check) {
  // Only switches on; passing false changes nothing, and StopEnemy is what clears the flag.
  if (!_enemyInPlayMode) _enemyInPlayMode = check;
}

void EnemyController::StopEnemy() {
  _enemyInPlayMode = false;
  // Nothing in this class clears it, so a later EnemyPlayMode(true) does not bring the opponent
  // back.
  stopped_ = true;
  if (_enemyAnimator) {
    _enemyAnimator->SetBool("Stop", true);
    _enemyAnimator->SetBool("Running", false);
  }
  if (_navAgent) _navAgent->SetEnabled(false);
}

void EnemyController::SetEnemySpeed(float speed) {
  if (_navAgent) _navAgent->speed = speed;
}

void EnemyController::SetEnemyName(const std::string& _name) {
  if (_enemyTextName) _enemyTextName->SetText(_name);
  // After the text, because the number is worked out from the name on the label.
  KitPainter::WriteNumber(gameObject());
}

engine::GameObject* EnemyController::getTextBody() const {
  return _enemyTextName ? &_enemyTextName->gameObject() : nullptr;
}

const std::string& EnemyController::name() const {
  // Static, so that the returned reference stays valid when there is no label.
  static const std::string none;
  return _enemyTextName ? _enemyTextName->text : none;
}

void EnemyController::CheckEnemyHitTheBall(bool check) {
  Log::Info("Enemy hit the ball ------------");
  _isBallHit = check;
}
void EnemyController::EnemyDead() { Log::Info("Enemy has been dead"); }
void EnemyController::EnemyAlive() { Log::Info("Enemy is alive again"); }
void EnemyController::GKStandUpStateAnimation(bool check) {
  if (_enemyAnimator) _enemyAnimator->SetBool("StandUp", check);
}

void EnemytextNameLookAt::LateUpdate() {
  if (engine::Camera* cam = engine::Camera::main()) {
    transform().LookAt(cam->transform().position());
    // LookAt turns the front to the camera; the half turn brings the readable side round.
    transform().Rotate(Vec3(0, -180, 0));
  }
  if (followObject) {
    Vec3 f = followObject->transform().position();
    Vec3 target(f.x, f.y + yThreshold, f.z);
    Vec3 p = transform().position();
    // Closes a share of the gap each frame: about 0.83 at 60 frames a second, all of it at 50 or
    // fewer. The clamp stops a long frame from overshooting.
    transform().SetPosition(p + (target - p) * engine::Mathf::Clamp01(engine::Time::deltaTime() * 50.0f));
  }
}

}  // namespace game
