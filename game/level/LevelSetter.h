#pragma once
// What one level contains, on the spawned copy of its template. Authored data only.
#include <string>

#include "engine/core/Engine.h"

namespace game {

struct LightingScriptable;

class LevelSetter : public engine::Component {
 public:
  // Authored fields, in their authored order.
  std::string _levelName;
  std::string _sourceFile;  // the template file it was built from, for error lines
  engine::Ref<engine::GameObject> _ballPosition;
  engine::Ref<engine::GameObject> bakedGround;  // walkable ground; its navigation mesh is built at start
  const LightingScriptable* _lightingScriptableObject = nullptr;
  std::string _audioClip;  // ambience sound played in a loop once play starts
  bool _isGKLevel = false;
  bool _isKeyLevel = false;
  engine::Ref<engine::GameObject> _keyPosition;
  bool _isGiftLevel = false;
  engine::Ref<engine::GameObject> _giftPosition;
  bool _isCoins = false;
  engine::Ref<engine::GameObject> _coinsPoints;       // each direct child is a coin position
  bool _isSmallEnemy = false;
  engine::Ref<engine::GameObject> _smallEnemyPoints;  // each direct child is an enemy position; may be absent
  bool _isBigEnemy = false;
  bool _isSpecialEnemy = false;
  bool _isZoneLevel = false;
  bool _isBonusLevel = false;
  // How hard this level plays: defenders' speed (0: the game's own), the range of seconds each
  // defender takes to wake after the first touch, and whether the keeper's patrol starts at random.
  float enemySpeed = 0;
  engine::Vec2 reactionDelay{0};
  bool keeperPhase = false;

  // Read-only view, as the rest of the game asks.
  const std::string& LevelName() const { return _levelName; }
  engine::Transform* BallPosition() const { return MarkerOf(_ballPosition); }
  engine::GameObject* BackedSurface() const { return bakedGround.get(); }
  const LightingScriptable* Lighting() const { return _lightingScriptableObject; }
  const std::string& AudioClip() const { return _audioClip; }
  bool IsGKLevel() const { return _isGKLevel; }
  bool IsKeyLevel() const { return _isKeyLevel; }
  bool IsGiftLevel() const { return _isGiftLevel; }
  bool IsCoinsLevel() const { return _isCoins; }
  bool IsSmallEnemyLevel() const { return _isSmallEnemy; }
  bool IsBigEnemyLevel() const { return _isBigEnemy; }
  bool IsSpecialEnemyLevel() const { return _isSpecialEnemy; }
  bool IsZoneLevel() const { return _isZoneLevel; }
  bool IsBonusLevel() const { return _isBonusLevel; }
  engine::Transform* KeyPosition() const { return MarkerOf(_keyPosition); }
  engine::Transform* GiftPosition() const { return MarkerOf(_giftPosition); }
  engine::Transform* CoinsPosition() const { return MarkerOf(_coinsPoints); }
  engine::Transform* EnemyPosition() const { return MarkerOf(_smallEnemyPoints); }

 private:
  static engine::Transform* MarkerOf(const engine::Ref<engine::GameObject>& g) {
    return g ? &g->transform() : nullptr;
  }
};

// Authoring-time helper kept for the level-select layout: gives every grandchild a button.
class InspectorDetailsHandlerCustom : public engine::Component {
 public:
  void SetlevelSelectionButton();
};

}  // namespace game
