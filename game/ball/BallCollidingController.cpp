/*
 * Turns the ball's contacts into game results. Trigger contacts are told apart by their tag and
 * finish the level, pay out a pickup or stop play; solid contacts with the ragdoll layer go either
 * against the ball, which is knocked back, or against the defender, who is bowled over. A knock
 * sets ballHitByEnemy, and a later goal reads that flag to decide whether it earns perfect goal
 * progress, so the flag has to last until the goal trigger has been handled.
 */
#include "game/ball/BallCollidingController.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "game/ball/RollTheBallController.h"
#include "game/level/GameplayManager.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/player/PanelSwitch.h"

namespace game {

using engine::Log;
using engine::Vec3;

void BallCollidingController::Awake() {
  if (!Instance) Instance = this;
  // Only references left empty are looked up, so a body or collider assigned beforehand is kept.
  if (!_rigidBody) _rigidBody = GetComponent<engine::Rigidbody>();
  if (!_collider) _collider = GetComponent<engine::Collider>();
}

void BallCollidingController::OnTriggerEnter(const engine::Contact& other) {
  engine::GameObject* o = other.other.get();
  GameplayManager* gm = GameplayManager::Instance.get();
  SoundManager* sound = SoundManager::Instance.get();
  Vec3 ballPos = transform().position();
  if (other.tag == "GoalPost") {
    Log::Info("Ball Hit inside the Goal post and Level Passed------------- ");
    SoundManager::Vibrate();
    if (gm) gm->PlayParticle(ParticleType::levelPassed, ballPos);
    if (o)
      if (auto* c = o->GetComponent<engine::Collider>()) c->SetEnabled(false);  // the goal counts once
    CheckIfEnemyHit();
    if (gm) StartCoroutine(gm->delayLevelPassedEnable());
  }
  if (other.tag == "Coin") {
    if (sound) sound->PlayEffectAt(sound->coinCollectFromGroundSound, transform().position());
    Log::Info("Coin Collected");
    GenericVariables::addCoins(1);
    if (o) engine::GameObject::Destroy(o);
  }
  if (other.tag == "Key") {
    SoundManager::Vibrate();
    if (sound) sound->PlayEffectAt(sound->coinCollectFromGroundSound, transform().position());
    Log::Info("Key Collected");
    GenericVariables::addKeys(1);
    if (gm) gm->KeyCollected();
    if (o) engine::GameObject::Destroy(o);
  }
  if (other.tag == "Gift") {
    SoundManager::Vibrate();
    Log::Info("Gift Collected");
    PanelSwitch::Show("_claimGiftPopUp", true);
    if (gm) gm->GiftCollected();
    if (o) engine::GameObject::Destroy(o);
  }
  if (other.tag == "Hole") {
    SoundManager::Vibrate();
    Log::Info("Hit with a hole");
    if (_collider) _collider->SetIsTrigger(true);  // the ball drops through the pitch
    // A scored ball rolls on after the goal; bouncing out into a hole must not fail the level too.
    if (gm && !gm->_levelPassedCheck) gm->LevelFailed();
    // StopBall only ends the reading of input. The body keeps its velocity, so the ball can go on
    // falling.
    if (RollTheBallController* ball = RollTheBallController::Instance.get()) ball->StopBall();
  }
  Log::Info("Trigger with : " + (o ? o->name() : std::string()));
}

void BallCollidingController::CheckIfEnemyHit() {
  if (!ballHitByEnemy) GenericVariables::setPerfectGoalDetailsProgress(1);
}

void BallCollidingController::OnCollisionEnter(const engine::Contact& other) {
  if (!gameObject().CompareTag("Player")) return;
  if (other.layer != engine::LayerMask::NameToLayer("RagdollLayer")) return;
  Log::Info("Enemy shoot the Ball");
  RollTheBallController* ball = RollTheBallController::Instance.get();
  // A shot in flight beats a defender even without the power-up. Without a ball controller this is
  // false and the contact counts as an ordinary one.
  bool airborneShot = ball && ball->_ballStates == BallStates::shootState && !ball->Grounded();
  if (!airborneShot) {
    if (!invertPowerCheck) {
      Log::Info("Apply force on ball because ther is no power up taken");
      SoundManager::Vibrate();
      if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffectAt(s->filderKickSound, transform().position());
      ballHitByEnemy = true;
      Vec3 ballPos = transform().position();
      if (GameplayManager* gm = GameplayManager::Instance.get()) gm->PlayParticle(ParticleType::enemyHit, ballPos);
      Vec3 toContact = other.point - ballPos;
      // The direction runs from the ball to the contact and is subtracted below, so the push is
      // away from the defender. With repulsePower 5, repulseHeight 2 and a contact along +x, the
      // impulse is (-5, 2, 0). A contact at the ball's centre gives a zero direction and leaves
      // only the lift.
      Vec3 n = glm::length(toContact) > 0.00001f ? glm::normalize(toContact) : Vec3(0);
      if (_rigidBody) _rigidBody->AddForce(repulseHeight * Vec3(0, 1, 0) - repulsePower * n, engine::ForceMode::Impulse);
      if (ball) {
        ball->_checkIfBallHitByEnemy = true;
        // Leaving shootState also ends the bending of a shot in the air.
        ball->_ballStates = BallStates::hitByEnemyState;
      }
      return;
    }
    Log::Info("Apply force on Enemy because power up taken");
  }
  EnemyExplode(other.other.get());
}

void BallCollidingController::EnemyExplode(engine::GameObject* collidingEnemy) {
  if (!collidingEnemy) return;
  // The contact may be with one limb of the ragdoll, so the controller is looked up on the root of
  // the hierarchy.
  auto* enemy = collidingEnemy->transform().root().gameObject().GetComponent<EnemyController>();
  if (!enemy) return;
  enemy->StartCoroutine(enemy->EnemyRagdollEffect(0));
  enemy->ApplyExplosionEffect();
}

}  // namespace game
