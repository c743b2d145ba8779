#pragma once
// Runs one level from the gameplay scene's load to the next load: picks the template from the
// stored level index, builds the level, starts play, and owns the passed and failed sequences and
// the level-advance rule.
#include "game/opponents/KitPainter.h"
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemField.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/render/ParticleSystem.h"
#include "game/rules/LevelAdvance.h"
#include "game/level/LevelSetter.h"
#include "game/opponents/EmojiBadge.h"

namespace game {

enum class ParticleType { levelPassed = 0, enemyHit = 1, magnet = 2, fireball = 3 };

class GameplayManager : public engine::Component {
 public:
  static inline engine::Ref<GameplayManager> Instance;

  GameplayManager(const std::array<std::string, 50>& defenderNames, const std::array<std::string, 10>& keeperNames)
      : playerNames(defenderNames), goalkeeperNames(keeperNames) {}

  // Authored fields, in their authored order.
  engine::Prefab levelCompleteParticle;
  engine::Vec3 levelCompleteParticlePosition{0};  // where the template itself stands
  engine::Prefab enemyHitParticle;
  bool invertStrengthCheck = false;
  bool coinMagnetCheck = false;
  bool _levelPassedCheck = false;
  bool _levelFailCheck = false;
  engine::Ref<engine::GameObject> Gameplay_Joystick_Canvas;
  engine::Ref<engine::GameObject> Gameplay_UI_Canvas;
  engine::Ref<engine::GameObject> _billBoardObject;
  engine::Ref<engine::GameObject> _ballObject;
  engine::Ref<engine::GameObject> _poleObject;
  engine::Ref<engine::GameObject> _gkObject;
  engine::Prefab _enemyTemplate, _coinTemplate, _keyTemplate, _giftTemplate, _emojiTemplate;
  std::vector<EmojiMaterial> _loseEmojiMat, _winEmojiMat, _shootEmojiMat;
  float _enemySpeed = 0;
  std::vector<engine::Ref<engine::GameObject>> _enemiesSpawn;
  std::vector<int> levelZonesNumber;
  LevelWrap levelWrap;  // where the level list goes on after its last template
  int levelNum = 0;
  engine::Ref<engine::GameObject> selectedLevelObject;
  engine::Ref<LevelSetter> _levelSetter;
  std::vector<engine::Prefab> levelsTemplate;
  std::vector<engine::Ref<engine::GameObject>> coinsPositionList;
  std::vector<engine::Ref<engine::GameObject>> enemyPositionList;
  std::vector<std::string> _playerNameList;
  const std::array<std::string, 50> playerNames;
  const std::array<std::string, 10> goalkeeperNames;
  // Lighting presets of the level list, found by the name each template gives.
  std::function<const LightingScriptable*(const std::string&)> findLighting;
  std::vector<std::string> levelLightingNames;  // per template
  std::vector<ZoneKits> zoneKits;               // per zone index; the last goes on for later zones
  engine::Color skinColor{1, 1, 1, 1};
  std::function<engine::AudioClip(const std::string&)> findClip;  // ambience clips by name
  engine::NavMeshBuildSettings navMeshSettings;
  engine::Vec3 goalkeeperOffset{0};
  // The goal-mouth marker is placed on the level's goal line, its clamps the mouth's edges.
  engine::Ref<engine::GameObject> goalMouthMarker;
  engine::Vec3 goalMouthOffset{0};
  engine::Vec2 goalMouthSize{0};

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Flow.
  void LevelPassed() { CollectCoinsOnLevelPassed(); }
  void CollectCoinsOnLevelPassed();
  engine::Coroutine delayLevelPassedEnable();
  void OnClickSkipLevel();
  void LevelFailed();
  void LoadNextLevel();
  engine::Coroutine delayLoadNextLevel();
  void CloseMenu();
  void StartGameplay();
  void InitilizeEverything();
  // The level-advance rule; only the next-level step asks for the zone advertisement.
  // The level-advance rule (game/rules) applied to the stored progress.
  void AdvanceLevel(bool fromNextLevelStep);
  static LevelProgress StoredProgress();

  // Enemies.
  void EnableEnemies();
  void StopEnemies();
  void SetEnemyName(engine::GameObject* enemy);
  void AssignEnemiesSpawnToList(engine::GameObject* enemy);

  // Boosts.
  void SetCoinMagnetCheck(bool v) { coinMagnetCheck = v; }
  bool GetCoinMagnetCheck() const { return coinMagnetCheck; }
  void SetStrengthCheck(bool v) { invertStrengthCheck = v; }
  bool GetStrengthCheck() const { return invertStrengthCheck; }
  void BallStrength();

  // Effects.
  void PlayParticle(ParticleType type);
  void PlayParticle(ParticleType type, const engine::Vec3& position);
  void ApplywinEmojiMaterialOnEnemy() { ApplyEmojis(0); }
  void ApplyLossEmojiMaterialOnEnemy() { ApplyEmojis(1); }
  void ApplyShootEmojiMaterialOnEnemy() { ApplyEmojis(2); }
  void ApplyEmojiMaterial(engine::GameObject* emoji, int typeIndex);
  void ApplyEmojiPosition(engine::GameObject* emoji, int index);
  void PlayEnvironmentMusic();
  void EnableDisableGameplayCanvas(bool show);
  void GamePlayUICanvasEnableDisable(bool show);
  void delayInShowBillboard();

  // Pickups.
  void KeyCollected();
  void GiftCollected();

  // Queries.
  engine::GameObject* football() const { return _ballObject.get(); }
  engine::GameObject* pole() const { return _poleObject.get(); }
  int getLevelNumber();
  int getTotalLevels() const { return static_cast<int>(levelsTemplate.size()); }
  int getLevelsZone() const;
  std::string getLevelName() const;
  engine::Vec3 getBallPosition() const;
  engine::Transform* getKeyPosition() const;
  engine::Transform* getGiftPosition() const;
  engine::Transform* getCoinsParentObject() const;
  engine::Transform* getEnemiesParentObject() const;
  const LightingScriptable* geLightingSettings() const;
  std::string geAudioClip() const;
  engine::GameObject* getLevelGroundNavMeshObject() const;
  bool isGKLevel() const { return _levelSetter && _levelSetter->IsGKLevel(); }
  bool isKeyLevel() const { return _levelSetter && _levelSetter->IsKeyLevel(); }
  bool isGiftLevel() const { return _levelSetter && _levelSetter->IsGiftLevel(); }
  bool isCoinsLevel() const { return _levelSetter && _levelSetter->IsCoinsLevel(); }
  bool isSmallEnemyLevel() const { return _levelSetter && _levelSetter->IsSmallEnemyLevel(); }
  bool isBigEnemyLevel() const { return _levelSetter && _levelSetter->IsBigEnemyLevel(); }
  bool isSpecialEnemyLevel() const { return _levelSetter && _levelSetter->IsSpecialEnemyLevel(); }
  bool isZoneLevel() const { return _levelSetter && _levelSetter->IsZoneLevel(); }
  bool isBonusLevel() const { return _levelSetter && _levelSetter->IsBonusLevel(); }
  bool isEnemyLevel() const { return isGKLevel() || isSmallEnemyLevel() || isBigEnemyLevel() || isSpecialEnemyLevel(); }

  // Navigation.
  void BuildNavMesh();

  // The run's level figures, kept per engine.
  struct RunCounts {
    double lastLevelLoadMs = 0;
    int levelsStarted = 0;
    int levelsPassed = 0;
  };
  // Milliseconds the last level took to build: template, physics shapes and navigation mesh.
  static inline engine::SystemField<RunCounts, &RunCounts::lastLevelLoadMs> lastLevelLoadMs;
  // Levels started and passed in this run.
  static inline engine::SystemField<RunCounts, &RunCounts::levelsStarted> levelsStarted;
  static inline engine::SystemField<RunCounts, &RunCounts::levelsPassed> levelsPassed;

 private:
  engine::Coroutine StartSequence();
  engine::Coroutine PlaceBallLater();
  engine::Coroutine ApplyLightingLater();
  engine::Coroutine OpenLevelFailedLater();
  engine::Coroutine CloseMenuLater();
  engine::Coroutine ShowBillboardLater();
  engine::Coroutine EnableEnemyLater(engine::Ref<engine::GameObject> enemy, float seconds);
  float LevelEnemySpeed() const;
  void DressInZoneKit(engine::GameObject* player, bool keeper) const;
  void CheckGKLevel();
  void InstantiateKey();
  void InstantiateGift();
  void InstantiateEnemies();
  void InstantiateCoins();
  engine::GameObject* SpawnDefenderAt(std::size_t positionIndex);
  void ApplyEmojis(int typeIndex);
  static engine::GameObject* SpawnAt(const engine::Prefab& prefab, engine::Transform* marker, const char* what);
};

}  // namespace game
