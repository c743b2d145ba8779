#include "game/props/CoinHandler.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/GameplayManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void CoinHandler::OnEnable() {
  if (GameplayManager* gm = GameplayManager::Instance.get()) _Player = gm->_ballObject;
}

void CoinHandler::Update() {
  GameplayManager* gm = GameplayManager::Instance.get();
  if (!gm || !gm->coinMagnetCheck) return;
  // Latched: a coin that has seen the ball keeps chasing it wherever it goes.
  if (!_playerInSightRange)
    _playerInSightRange = engine::Physics::CheckSphere(transform().position(), _sightRange, whatisPlayer);
  if (!_playerInSightRange) return;
  MoveTowardsPlayer();
}

void CoinHandler::MoveTowardsPlayer() {
  if (!_checkMagnetSound) {
    _checkMagnetSound = true;
    engine::tw::DOScale(transform(), engine::Vec3(0), 0.5f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayEffectAt(sound->magnetSound, transform().position());
  }
  // The ball may have been placed after this coin was enabled.
  if (!_Player && GameplayManager::Instance) _Player = GameplayManager::Instance->_ballObject;
  engine::GameObject* ball = _Player.get();
  if (!ball) return;
  const engine::Vec3 d = engine::V3::Normalized(ball->transform().position() - transform().position());
  transform().Translate(d * speed * engine::Time::deltaTime(), true);
}

}  // namespace game
