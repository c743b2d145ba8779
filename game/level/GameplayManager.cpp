/*
 * Runs one level from scene load to the next load. Awake places the template for the stored level
 * number and fits the goalkeeper and goal mouth to its goal, OnEnable bakes the navigation mesh,
 * and Start launches the sequence that gathers markers, spawns content and starts play. A level
 * ends through delayLevelPassedEnable or LevelFailed, which raise an outcome flag, stop the
 * defenders and inform the rest through events and pop-ups. LoadNextLevel then stores the advanced
 * progress and loads the same scene again. The list _enemiesSpawn links spawning with the waking,
 * stopping and emoji steps.
 */
#include "game/level/GameplayManager.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Label3D.h"
#include "game/ads/AdShowController.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/ball/BallCollidingController.h"
#include "game/ball/GoalDetermineHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/level/EnviornmentLightingHandler.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/props/ObjectsWorldTransformHandler.h"
#include "game/level/SceneNames.h"
#include "game/sound/SoundManager.h"
#include "game/player/PanelSwitch.h"
#include "game/level/PlayEvents.h"
#include "game/stadium/Scenery.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Vec3;
using LevelStates = AnalyticsManagerTormaly::LevelStates;

namespace {
// Waits of the level's sequences, in seconds.
constexpr double kBallPlacementDelay = 0.5;
constexpr double kContentDelay = 0.2;
// Counted from the placing of the content, so the lighting changes about 0.3 seconds after Start.
constexpr double kLightingDelay = 0.1;
// Added up, the final score comes 1 second after the goal, a possible ad at 2 seconds and the
// reward pop-up at 4.
constexpr double kPassedFirstWait = 1.0, kPassedSecondWait = 1.0, kPassedThirdWait = 2.0;
constexpr double kFailedPopUpDelay = 2.0;
constexpr double kNextLevelFirstWait = 0.1, kNextLevelCurtainWait = 0.5;
constexpr double kCloseMenuDelay = 1.0;
constexpr double kBillboardDelay = 0.5;
// Applied to the body and to the height of the name, which have to grow together.
constexpr float kBigDefenderScale = 2.0f;
const Vec3 kEmojiLocalPosition{0, 0.85f, 0};
const Vec3 kEmojiLocalEuler{-90, -180, 0};

std::string FormatPosition(const Vec3& p) {
  char buf[96];
  // An overlong text is cut at the buffer's size and still terminated.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
}
}  // namespace

// --- creation ---------------------------------------------------------------------------------

void GameplayManager::Awake() {
  // A second manager removes its whole object before touching any level state. OnEnable and Start
  // repeat the test because they may still be called on an object that is marked for destruction.
  if (Instance && Instance.get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  auto started = std::chrono::steady_clock::now();
  // This call also fills levelNum, which the key, gift and kit steps read. levelNum keeps the
  // stored number even when index is clamped below.
  int index = getLevelNumber();
  int count = getTotalLevels();
  if (count == 0) {
    Log::Error("No level templates to play");
    return;
  }
  // With 10 templates, a stored 12 plays template 9 and a stored -1 plays template 0. The stored
  // number itself is not changed.
  if (index < 0 || index >= count) {
    int clamped = index < 0 ? 0 : count - 1;
    Log::Error("Stored level index " + std::to_string(index) + " has no template; playing template " +
               std::to_string(clamped));
    index = clamped;
  }
  GameObject* level = engine::Instantiate(levelsTemplate[static_cast<std::size_t>(index)], Vec3(0), engine::Quat(1, 0, 0, 0));
  level->SetActive(true);
  selectedLevelObject = level;
  _levelSetter = level->GetComponent<LevelSetter>();
  // The preset names run parallel to the templates. A level past the end of the names keeps the
  // preset its setter already has, while an unknown name leaves it null, and ApplyLightingLater
  // then keeps the scene's lighting.
  if (_levelSetter && findLighting && static_cast<std::size_t>(index) < levelLightingNames.size()) {
    const std::string& preset = levelLightingNames[static_cast<std::size_t>(index)];
    _levelSetter->_lightingScriptableObject = findLighting(preset);
    if (!_levelSetter->_lightingScriptableObject)
      Log::Error("Level '" + _levelSetter->LevelName() + "' names the unknown lighting preset '" + preset + "'");
  }
  // The goal is found by its object name. Without it the keeper and the goal mouth stay where the
  // scene put them.
  if (engine::Transform* goal = level->transform().Find("GoalArea")) _poleObject = &goal->gameObject();
  if (_gkObject && _poleObject) {
    // Read before the keeper moves, since the patrol limits are shifted by the same distance. A
    // keeper going from x = 1 to x = 3 takes limits at -2 and 4 to 0 and 6.
    Vec3 from = _gkObject->transform().position();
    Vec3 to = _poleObject->transform().position() + goalkeeperOffset;
    _gkObject->transform().SetPosition(to);
    // The patrol limits keep their place relative to the keeper.
    if (auto* keeper = _gkObject->GetComponent<EnemyController>())
      for (auto* point : {keeper->_gkLeftPoint.get(), keeper->_gkRightPoint.get()})
        if (point) point->transform().SetPosition(point->transform().position() - from + to);
  }
  if (goalMouthMarker && _poleObject) {
    Vec3 goal = _poleObject->transform().position();
    goalMouthMarker->transform().SetPosition(goal + goalMouthOffset);
    if (auto* mouth = goalMouthMarker->GetComponent<GoalDetermineHandler>()) {
      // The opening is centred on the goal in x and rises from it in y. A goal at x = 2, y = 0
      // with a mouth of 6 by 3 gives -1 to 5 across and 0 to 3 up. goalMouthOffset moves the
      // marker but not these limits.
      mouth->leftClamp = goal.x - goalMouthSize.x / 2;
      mouth->rightClamp = goal.x + goalMouthSize.x / 2;
      mouth->downClamp = goal.y;
      mouth->upClamp = goal.y + goalMouthSize.y;
    }
  }
  lastLevelLoadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void GameplayManager::OnEnable() {
  if (Instance.get() != this) return;
  auto started = std::chrono::steady_clock::now();
  // The bake needs the level that Awake placed and comes before any defender is spawned. Its time
  // is added to the load time measured in Awake.
  BuildNavMesh();
  lastLevelLoadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void GameplayManager::Start() {
  if (Instance.get() != this) return;
  ++levelsStarted;
  if (SoundManager* s = SoundManager::Instance.get(); s && findClip) s->CueEffectLoop(findClip(geAudioClip()));
  // Keys first written in play (a first tackle, a first gift) find their records made.
  engine::Store::Active().KeepSpareRecords();
  StartCoroutine(StartSequence());
}

engine::Coroutine GameplayManager::StartSequence() {
  if (isCoinsLevel()) {
    coinsPositionList.clear();
    if (engine::Transform* parent = getCoinsParentObject())
      for (engine::Transform* c : parent->children()) coinsPositionList.push_back(&c->gameObject());
  }
  // The three kinds of defender share one list of positions, so any of them is reason enough to
  // fill it.
  if (isEnemyLevel() || isBigEnemyLevel() || isSpecialEnemyLevel()) {
    enemyPositionList.clear();
    if (engine::Transform* parent = getEnemiesParentObject())
      for (engine::Transform* c : parent->children()) enemyPositionList.push_back(&c->gameObject());
  }
  // A working copy, because SetEnemyName removes the names it hands out.
  _playerNameList.assign(playerNames.begin(), playerNames.end());
  if (RollTheBallController* ball = RollTheBallController::Instance.get()) ball->StopBall();
  // Runs beside this sequence, not within it: the content is placed at 0.2 seconds and the ball is
  // put on its marker at 0.5.
  StartCoroutine(PlaceBallLater());
  co_await engine::WaitForSeconds(kContentDelay);
  InitilizeEverything();
  StartGameplay();
}

engine::Coroutine GameplayManager::PlaceBallLater() {
  co_await engine::WaitForSeconds(kBallPlacementDelay);
  Log::Info("SetBallPostionAccToLevel() Update Ball Position-------");
  // The marker is tested first because getBallPosition answers the origin when there is none,
  // which would look like a real position.
  if (_ballObject && _levelSetter && _levelSetter->BallPosition()) {
    _ballObject->transform().SetPosition(getBallPosition());
    // Put down, not thrown: whatever it did before the move does not carry over to the marker.
    if (auto* rb = _ballObject->GetComponent<engine::Rigidbody>()) {
      rb->SetVelocity(Vec3(0));
      rb->SetAngularVelocity(Vec3(0));
    }
  } else
    Log::Error("The level has no ball marker; the ball stays where it is");
  // The followers are given the ball whether or not it was moved.
  if (selectedLevelObject)
    selectedLevelObject->ForEachComponentInChildren<ObjectsWorldTransformHandler>(
        [&](ObjectsWorldTransformHandler* follower) { follower->_ball = _ballObject; });
}

// Depends on the marker and name lists that StartSequence fills. With the lists still empty it
// would place neither defenders nor coins.
void GameplayManager::InitilizeEverything() {
  CheckGKLevel();
  InstantiateKey();
  InstantiateGift();
  InstantiateEnemies();
  InstantiateCoins();
  StartCoroutine(ApplyLightingLater());
}

engine::Coroutine GameplayManager::ApplyLightingLater() {
  co_await engine::WaitForSeconds(kLightingDelay);
  if (EnviornmentLightingHandler* h = EnviornmentLightingHandler::Instance.get()) {
    if (const LightingScriptable* preset = geLightingSettings())
      h->ChangeEnviornmentLighting(preset);
    else
      Log::Error("The level has no lighting preset; the scene keeps its own lighting");
  }
}

namespace {
// The menu's play button hands over itself; a menu closed any other way hands over here.
engine::Coroutine PlayWhenTheMenuCloses(engine::Ref<GameplayManager> gm) {
  // The wait can be long, so the manager is held by Ref and the ball is looked up afterwards;
  // either may be gone by then.
  co_await engine::WaitUntil([] { return !PanelSwitch::Shown("_mainMenuPopUp"); });
  RollTheBallController* ball = RollTheBallController::Instance.get();
  // A ball that is no longer stopped means play has already begun by another way, and a second
  // start would emit playStarts twice.
  if (gm && ball && ball->stopBall) gm->StartGameplay();
}
}  // namespace

void GameplayManager::StartGameplay() {
  // Under the main menu play waits for the menu to go.
  if (PanelSwitch::Shown("_mainMenuPopUp")) {
    Log::Info("Main menu open: play starts when it closes");
    // The waiting coroutine calls this method again once the menu is gone, and that call gets past
    // this branch.
    StartCoroutine(PlayWhenTheMenuCloses(engine::Ref<GameplayManager>(this)));
    return;
  }
  Log::Info("GamePlay start from here ----------------");
  AnalyticsManagerTormaly::Instance()->Event_Transitions(AnalyticsManagerTormaly::Event_triggers::Play_Classic_Clicked,
                                                        AnalyticsManagerTormaly::Event_State::Menu_Events);
  Log::Info("Play Classic Levels");
  ClickSound();
  // Sent last, after the analytics and the click. This method does not release the ball or wake
  // the defenders itself; that is left to the listeners.
  PlayEvents::playStarts.Emit();
}

// --- level content ----------------------------------------------------------------------------

GameObject* GameplayManager::SpawnAt(const engine::Prefab& prefab, engine::Transform* marker, const char* what) {
  // A missing marker is an authoring error and is logged, while an empty prefab is passed over
  // without a word. Both give null.
  if (!marker) {
    Log::Error(std::string("The level has no ") + what + " marker; none is placed");
    return nullptr;
  }
  if (!prefab) return nullptr;
  GameObject* go = engine::Instantiate(prefab, marker->position(), marker->rotation());
  // Activated explicitly, since a copy of an inactive template would be inactive too.
  go->SetActive(true);
  return go;
}

void GameplayManager::CheckGKLevel() {
  if (!_gkObject) return;
  // The keeper is not spawned per level like the defenders, so a level without one has to switch
  // him off.
  if (!isGKLevel()) {
    _gkObject->SetActive(false);
    return;
  }
  _gkObject->SetActive(true);
  auto* keeper = _gkObject->GetComponent<EnemyController>();
  if (!keeper) return;
  // The upper bound is excluded, so the index runs from 0 to 9 and goalkeeperNames must hold at
  // least ten entries.
  keeper->SetEnemyName(goalkeeperNames[static_cast<std::size_t>(engine::Random::Range(0, 10))]);
  DressInZoneKit(_gkObject.get(), true);
  if (_levelSetter && _levelSetter->keeperPhase && keeper->_gkLeftPoint && keeper->_gkRightPoint) {
    // Somewhere along his patrol, heading either way, so no two kick-offs find him alike.
    Vec3 at = _gkObject->transform().position();
    // The two limits may stand in either order: limits at 4 and -2 are sorted, and the keeper
    // starts somewhere between -2 and 4.
    float left = keeper->_gkLeftPoint->transform().position().x, right = keeper->_gkRightPoint->transform().position().x;
    at.x = engine::Random::Range(std::min(left, right), std::max(left, right));
    _gkObject->transform().SetPosition(at);
    // The draw gives 0 or 1, so each direction is equally likely.
    keeper->_rightCheck = engine::Random::Range(0, 2) == 1;
  }
}

void GameplayManager::InstantiateKey() {
  // A key taken earlier in this level is on record through KeyCollected and is not placed again on
  // a replay. The gift works the same way.
  if (isKeyLevel() && GenericVariables::getCollectedRewardKeys(levelNum) == 0)
    SpawnAt(_keyTemplate, getKeyPosition(), "key");
}

void GameplayManager::InstantiateGift() {
  if (isGiftLevel() && GenericVariables::getCollectedRewardGift(levelNum) == 0)
    SpawnAt(_giftTemplate, getGiftPosition(), "gift");
  else
    Log::Info("There is no Gift in this level");
}

GameObject* GameplayManager::SpawnDefenderAt(std::size_t positionIndex) {
  // The caller must pass an index inside the list. Null comes back when the marker is gone or
  // there is no template, and callers skip that defender.
  GameObject* marker = enemyPositionList[positionIndex].get();
  if (!marker || !_enemyTemplate) return nullptr;
  GameObject* enemy = engine::Instantiate(_enemyTemplate, marker->transform().position(), marker->transform().rotation());
  enemy->SetActive(true);
  return enemy;
}

// The big and the special defender draw their places first and use them up; small defenders fill
// what is left. With five markers and all three kinds, one goes to the big one, one to the special
// one and three to small ones.
void GameplayManager::InstantiateEnemies() {
  auto spawnRandom = [this](bool big) -> bool {
    if (enemyPositionList.empty()) {
      Log::Error(std::string("The level has no enemy position left for its ") + (big ? "big" : "special") + " defender");
      return false;
    }
    auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(enemyPositionList.size())));
    if (GameObject* enemy = SpawnDefenderAt(at)) {
      auto* ec = enemy->GetComponent<EnemyController>();
      if (big) {
        if (ec && ec->_enemyChildObject) ec->_enemyChildObject->transform().SetLocalScale(Vec3(kBigDefenderScale));
        // His name rides above his own head, not at a normal player's height.
        if (ec)
          if (GameObject* text = ec->getTextBody())
            if (auto* follow = text->GetComponent<EnemytextNameLookAt>()) {
              // The threshold is raised for the following to come, and the text is also put there
              // at once. A threshold of 1.5 becomes 3, so the name starts 3 above the defender's
              // position.
              follow->yThreshold *= kBigDefenderScale;
              text->transform().SetPosition(enemy->transform().position() + Vec3(0, follow->yThreshold, 0));
            }
        // Big and small defenders get the level's speed. The special one is not given it here and
        // keeps the speed of its template.
        if (ec) ec->SetEnemySpeed(LevelEnemySpeed());
      }
      SetEnemyName(enemy);
      DressInZoneKit(enemy, false);
      // Done after the kit goes on, so the mark is the last thing applied to his look.
      if (!big) KitPainter::MarkSpecial(*enemy);
      AssignEnemiesSpawnToList(enemy);
    }
    // The position is used up even if no defender could be made there, and the markers behind it
    // move down by one index.
    enemyPositionList.erase(enemyPositionList.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  };
  if (isBigEnemyLevel())
    spawnRandom(true);
  else
    Log::Info("This Level Don't have Big Enemies");
  if (isSpecialEnemyLevel())
    spawnRandom(false);
  else
    Log::Info("This Level Don't have Special Enemies");
  if (!isSmallEnemyLevel()) {
    Log::Info("This Level Don't have small Enemies");
    return;
  }
  Log::Info("This Level Has Small Enemies");
  // Positions are not removed in this loop, so i stays valid throughout.
  for (std::size_t i = 0; i < enemyPositionList.size(); ++i) {
    GameObject* enemy = SpawnDefenderAt(i);
    if (!enemy) continue;
    if (auto* ec = enemy->GetComponent<EnemyController>()) ec->SetEnemySpeed(LevelEnemySpeed());
    SetEnemyName(enemy);
    DressInZoneKit(enemy, false);
    AssignEnemiesSpawnToList(enemy);
    Log::Info("Players Poisition " + std::to_string(i) + " " + FormatPosition(enemyPositionList[i]->transform().position()));
  }
}

void GameplayManager::SetEnemyName(GameObject* enemy) {
  if (!enemy) return;
  // Each draw removes the name, so two defenders share one only if playerNames holds it twice.
  // Once the list is empty, the remaining defenders keep the name from their template.
  if (_playerNameList.empty()) {
    Log::Error("No defender names left for this level");
    return;
  }
  auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_playerNameList.size())));
  if (auto* ec = enemy->GetComponent<EnemyController>()) ec->SetEnemyName(_playerNameList[at]);
  _playerNameList.erase(_playerNameList.begin() + static_cast<std::ptrdiff_t>(at));
}

void GameplayManager::AssignEnemiesSpawnToList(GameObject* enemy) {
  // The order of this list matters: ApplyEmojis passes its indices on to ApplyEmojiPosition.
  if (enemy) _enemiesSpawn.push_back(enemy);
}

void GameplayManager::InstantiateCoins() {
  if (!isCoinsLevel()) {
    Log::Info("This Level Don't have Coins");
    return;
  }
  Log::Info("This Level Has Coins");
  for (auto& marker : coinsPositionList)
    if (marker) SpawnAt(_coinTemplate, &marker->transform(), "coin");
}

// --- enemies ----------------------------------------------------------------------------------

void GameplayManager::DressInZoneKit(GameObject* player, bool keeper) const {
  if (!player || zoneKits.empty()) return;
  // The zone of this level, from the zone table; past its end the last zone's kit goes on.
  std::size_t zone = 0;
  // first is the number of the zone's first level. With counts 3, 5 and 4, level 6 passes the
  // first zone (first becomes 3) but not 3 + 5, so it is in zone 1. Level 12 passes all three and
  // ends at zone 3, which the min below brings back to the last kit.
  int first = 0;
  while (zone < levelZonesNumber.size() && levelNum >= first + levelZonesNumber[zone]) first += levelZonesNumber[zone++];
  const ZoneKits& kits = zoneKits[std::min(zone, zoneKits.size() - 1)];
  KitPainter::Dress(*player, keeper ? kits.keeper : kits.defenders, skinColor);
}

float GameplayManager::LevelEnemySpeed() const {
  // A level speed of 0 or less means that none was set, and the manager's own _enemySpeed is used.
  return _levelSetter && _levelSetter->enemySpeed > 0 ? _levelSetter->enemySpeed : _enemySpeed;
}

void GameplayManager::EnableEnemies() {
  engine::Vec2 delay = _levelSetter ? _levelSetter->reactionDelay : engine::Vec2(0);
  for (auto& e : _enemiesSpawn) {
    if (!e) continue;
    auto* ec = e->GetComponent<EnemyController>();
    if (!ec) continue;
    // x and y are the shortest and longest delay, and y = 0 turns the delay off. With {0.2, 0.6}
    // each defender draws a moment of his own between the two.
    if (delay.y > 0)
      StartCoroutine(EnableEnemyLater(e, engine::Random::Range(delay.x, delay.y)));
    else
      ec->EnemyPlayMode(true);
  }
}

engine::Coroutine GameplayManager::EnableEnemyLater(engine::Ref<GameObject> enemy, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // The level may be decided during the wait. StopEnemies has run by then, and waking the defender
  // now would set him going again.
  if (!enemy || _levelPassedCheck || _levelFailCheck) co_return;
  if (auto* ec = enemy->GetComponent<EnemyController>()) ec->EnemyPlayMode(true);
}

void GameplayManager::StopEnemies() {
  // The goalkeeper is not in this list, so neither this method nor EnableEnemies reaches him.
  for (auto& e : _enemiesSpawn)
    if (e)
      if (auto* ec = e->GetComponent<EnemyController>()) ec->StopEnemy();
}

// --- outcomes ---------------------------------------------------------------------------------

void GameplayManager::CollectCoinsOnLevelPassed() {
  // The stored number still names the level just won, because it moves on in AdvanceLevel. This
  // therefore has to run before LoadNextLevel.
  AnalyticsManagerTormaly::Instance()->LevelsAnalytics(1, GenericVariables::getLevelNumber(), LevelStates::win);
  PanelSwitch::Show("_rewardProgressPopUp", true);
}

engine::Coroutine GameplayManager::delayLevelPassedEnable() {
  // Raised before anything else: GoalBanner polls it, and EnableEnemyLater reads it to leave late
  // defenders asleep.
  _levelPassedCheck = true;
  ++levelsPassed;
  ApplyLossEmojiMaterialOnEnemy();
  GenericVariables::setGoalDetailsProgress(1);
  if (RollTheBallController* ball = RollTheBallController::Instance.get()) ball->StopBall();
  EnableDisableGameplayCanvas(false);
  StopEnemies();
  PlayEvents::levelPassed.Emit();
  // These waits use real time, so the sequence goes on even while game time is stopped.
  co_await engine::WaitForSecondsRealtime(kPassedFirstWait);
  PlayEvents::finalScoreShown.Emit();
  co_await engine::WaitForSecondsRealtime(kPassedSecondWait);
  Log::Info("Level Passed Enable--------------");
  // Zone 0 shows no ad here. AdvanceLevel has its own ad call for the step that completes the
  // first zone.
  if (GenericVariables::getLevelZone() > 0)
    if (AdShowController* ads = AdShowController::Instance.get()) ads->ShowAdOnLevelPassed();
  co_await engine::WaitForSecondsRealtime(kPassedThirdWait);
  CollectCoinsOnLevelPassed();
}

// Skipping runs the whole winning sequence, so it also counts as a goal, as a passed level and as
// a win in the analytics.
void GameplayManager::OnClickSkipLevel() { StartCoroutine(delayLevelPassedEnable()); }

void GameplayManager::LevelFailed() {
  AnalyticsManagerTormaly::Instance()->LevelsAnalytics(1, GenericVariables::getLevelNumber(), LevelStates::lost);
  // Raised before StopEnemies, so a defender still waiting out his reaction delay is not woken
  // afterwards.
  _levelFailCheck = true;
  PlayEvents::levelFailed.Emit();
  ApplywinEmojiMaterialOnEnemy();
  StopEnemies();
  StartCoroutine(OpenLevelFailedLater());
}

engine::Coroutine GameplayManager::OpenLevelFailedLater() {
  // Game time, unlike the waits after a win: a stopped clock holds this pop-up back.
  co_await engine::WaitForSeconds(kFailedPopUpDelay);
  PanelSwitch::Show("_levelFailedPopUp", true);
}

LevelProgress GameplayManager::StoredProgress() {
  // Filled by position, so the order of these calls must follow the order of the fields in
  // LevelProgress.
  return {GenericVariables::getLevelNumber(),        GenericVariables::getSubLevelZone(),
          GenericVariables::getLevelZone(),          GenericVariables::getLevelZoneCounter(),
          GenericVariables::getTrophyIndex(),        GenericVariables::getZoneCompleteDetailsProgress()};
}

void GameplayManager::AdvanceLevel(bool fromNextLevelStep) {
  // Read before the first store, because the differences below are taken against it. Zone, zone
  // counter, trophies and achievement progress are handed over as differences, so going from 2 to
  // 3 passes 1, while the level number and the sub-level are handed over as new values. Mixing the
  // two up would store wrong progress.
  const LevelProgress from = StoredProgress();
  const LevelAdvance step = game::AdvanceLevel(from, getTotalLevels(), isZoneLevel(), levelWrap);
  const LevelProgress& to = step.next;
  // Stored through the player state's own operations, in the order the rule takes its steps, so
  // each counter logs its line as it moves.
  if (step.wrapped) {
    // A wrap stores its target level outright and returns, so the increment at the end of the
    // method must not be reached.
    GenericVariables::setLevelNumber(to.level);
    GenericVariables::resetLevelZone();
    GenericVariables::setSubLevelZone(to.subLevelZone);
    GenericVariables::setLevelZoneCounter(to.levelZoneCounter - from.levelZoneCounter);
    return;
  }
  GenericVariables::setSubLevelZone(step.steppedSubLevelZone);
  if (step.zoneCompleted) {
    GenericVariables::setLevelZone(to.levelZone - from.levelZone);
    // Only the step made by delayLoadNextLevel may show this ad; a caller that passes false moves
    // the progress without one.
    if (fromNextLevelStep && step.firstZoneCompleted())
      if (AdShowController* ads = AdShowController::Instance.get()) ads->ShowAdOnLevelPassed();
    GenericVariables::setLevelZoneCounter(to.levelZoneCounter - from.levelZoneCounter);
    GenericVariables::addTrophyIndex(to.trophies - from.trophies);
    GenericVariables::setZoneCompleteDetailsProgress(to.zonesAchievementProgress - from.zonesAchievementProgress);
    // Replaces the stepped sub-level stored above with the final one for the new zone.
    GenericVariables::setSubLevelZone(to.subLevelZone);
  }
  GenericVariables::incrementLevelNumber();
}

void GameplayManager::LoadNextLevel() { StartCoroutine(delayLoadNextLevel()); }

engine::Coroutine GameplayManager::delayLoadNextLevel() {
  // Stored before the waits, since the Awake of the reloaded scene picks its template by the
  // stored number. The progress is also kept if the game is closed during the waits.
  AdvanceLevel(true);
  co_await engine::WaitForSecondsRealtime(kNextLevelFirstWait);
  PanelSwitch::Show("_loadingPopUp", true);
  // Leaves the loading panel half a second on screen before the load begins.
  co_await engine::WaitForSecondsRealtime(kNextLevelCurtainWait);
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void GameplayManager::CloseMenu() { StartCoroutine(CloseMenuLater()); }

engine::Coroutine GameplayManager::CloseMenuLater() {
  co_await engine::WaitForSecondsRealtime(kCloseMenuDelay);
  // The same scene without AdvanceLevel, so the stored level is built anew.
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

// --- boosts, effects, music -------------------------------------------------------------------

void GameplayManager::BallStrength() {
  invertStrengthCheck = true;
  // The boost is noted in two places; without a ball controller only the manager's own flag is
  // raised.
  if (BallCollidingController* b = BallCollidingController::Instance.get()) b->invertPowerCheck = true;
}

void GameplayManager::PlayParticle(ParticleType type) {
  if (GenericVariables::isLowEndDevice) return;
  switch (type) {
    case ParticleType::levelPassed:
      if (levelCompleteParticle)
        if (GameObject* fx = engine::Instantiate(levelCompleteParticle, levelCompleteParticlePosition, engine::Quat(1, 0, 0, 0)))
          if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
      break;
    case ParticleType::enemyHit:
      if (enemyHitParticle)
        if (GameObject* fx = engine::Instantiate(enemyHitParticle, Vec3(0), engine::Quat(1, 0, 0, 0)))
          if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
      break;
    case ParticleType::magnet:
      if (auto* ball = RollTheBallController::Instance.get()) ball->PlayMagnetParticle();
      break;
    case ParticleType::fireball:
      if (auto* ball = RollTheBallController::Instance.get()) ball->PlayFireballParticle();
      break;
  }
}

void GameplayManager::PlayParticle(ParticleType type, const Vec3& position) {
  // The return comes before the switch, so a low-end device goes without the confetti sound as
  // well.
  if (GenericVariables::isLowEndDevice) return;
  switch (type) {
    case ParticleType::levelPassed:
      if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->confettiSound);
      // The given depth is dropped: a position of (3, 2, 9) plays the effect at (3, 2, 0).
      if (levelCompleteParticle)
        if (GameObject* fx = engine::Instantiate(levelCompleteParticle, Vec3(position.x, position.y, 0), engine::Quat(1, 0, 0, 0)))
          if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
      break;
    case ParticleType::enemyHit:
      if (enemyHitParticle)
        if (GameObject* fx = engine::Instantiate(enemyHitParticle, position, engine::Quat(1, 0, 0, 0)))
          if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
      break;
    case ParticleType::magnet:
    case ParticleType::fireball:
      // These two play on the ball itself, so the position is not used.
      PlayParticle(type);
      break;
  }
}

void GameplayManager::ApplyEmojis(int typeIndex) {
  if (!_emojiTemplate) return;
  // The badge is made at the origin first; ApplyEmojiPosition then hangs it on its owner or
  // destroys it.
  auto spawn = [&](int index) {
    GameObject* badge = engine::Instantiate(_emojiTemplate, Vec3(0), engine::Quat(1, 0, 0, 0));
    ApplyEmojiMaterial(badge, typeIndex);
    ApplyEmojiPosition(badge, index);
  };
  // Index -1 stands for the goalkeeper, who is not in _enemiesSpawn; 0 and up are places in that
  // list.
  if (isGKLevel()) spawn(-1);
  for (std::size_t i = 0; i < _enemiesSpawn.size(); ++i) spawn(static_cast<int>(i));
}

void GameplayManager::ApplyEmojiMaterial(GameObject* emoji, int typeIndex) {
  if (!emoji) return;
  auto* badge = emoji->GetComponent<EmojiBadge>();
  // 0 picks a winning face, 1 a losing one and 2 a shooting one. Any other index, or an empty
  // list, leaves the badge with its template's look.
  const std::vector<EmojiMaterial>* list = typeIndex == 0   ? &_winEmojiMat
                                           : typeIndex == 1 ? &_loseEmojiMat
                                           : typeIndex == 2 ? &_shootEmojiMat
                                                            : nullptr;
  if (!badge || !list || list->empty()) return;
  EmojiMaterial face = (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
  // The face always goes into the first slot, which is made if the badge has none. The renderer's
  // colour is set separately below.
  if (badge->materials.empty())
    badge->materials.push_back(face);
  else
    badge->materials.front() = face;
  if (auto* look = emoji->GetComponent<engine::MeshRenderer>()) look->material.color = face.color;
}

void GameplayManager::ApplyEmojiPosition(GameObject* emoji, int index) {
  if (!emoji) return;
  GameObject* owner = nullptr;
  if (index == -1)
    owner = _gkObject.get();
  else if (index >= 0 && static_cast<std::size_t>(index) < _enemiesSpawn.size())
    owner = _enemiesSpawn[static_cast<std::size_t>(index)].get();
  auto* ec = owner ? owner->GetComponent<EnemyController>() : nullptr;
  GameObject* anchor = ec ? ec->getTextBody() : nullptr;
  // The owner may have been destroyed or may have no name text; a badge left at the origin would
  // then hang in the scene.
  if (!anchor) {
    GameObject::Destroy(emoji);  // nobody left to wear it
    return;
  }
  // With false the badge does not hold on to its world pose. The position and angles set next are
  // measured from the name, so the badge moves along with it.
  emoji->transform().SetParent(&anchor->transform(), false);
  emoji->transform().SetLocalPosition(kEmojiLocalPosition);
  emoji->transform().SetLocalEulerAngles(kEmojiLocalEuler);
}

void GameplayManager::PlayEnvironmentMusic() {
  SoundManager* s = SoundManager::Instance.get();
  if (!s) return;
  // The menu music stops even when there is no way to look up the level's clip.
  s->StopMenuMusic();
  if (findClip) s->PlayEffectLoop(findClip(geAudioClip()));
}

void GameplayManager::EnableDisableGameplayCanvas(bool show) {
  // Hides or shows the joystick together with the rest, whereas GamePlayUICanvasEnableDisable
  // leaves the joystick alone.
  if (Gameplay_Joystick_Canvas) Gameplay_Joystick_Canvas->SetActive(show);
  if (Gameplay_UI_Canvas) Gameplay_UI_Canvas->SetActive(show);
}

void GameplayManager::GamePlayUICanvasEnableDisable(bool show) {
  if (Gameplay_UI_Canvas) Gameplay_UI_Canvas->SetActive(show);
}

void GameplayManager::delayInShowBillboard() { StartCoroutine(ShowBillboardLater()); }

engine::Coroutine GameplayManager::ShowBillboardLater() {
  co_await engine::WaitForSeconds(kBillboardDelay);
  if (_billBoardObject) _billBoardObject->SetActive(true);
}

// Recorded under the stored level number, which equals levelNum until AdvanceLevel moves it on.
// InstantiateKey and InstantiateGift look the record up under levelNum.
void GameplayManager::KeyCollected() { GenericVariables::setCollectedRewardKeys(GenericVariables::getLevelNumber(), 1); }
void GameplayManager::GiftCollected() { GenericVariables::setCollectedRewardGift(GenericVariables::getLevelNumber(), 1); }

// --- queries ----------------------------------------------------------------------------------

int GameplayManager::getLevelNumber() {
  levelNum = GenericVariables::getLevelNumber();
  Log::Info("Level number --------" + std::to_string(levelNum));
  return levelNum;
}

int GameplayManager::getLevelsZone() const {
  int zone = GenericVariables::getLevelZone();
  // An unknown zone answers 0, which makes the header bar draw no markers.
  if (zone < 0 || static_cast<std::size_t>(zone) >= levelZonesNumber.size()) {
    Log::Error("Zone " + std::to_string(zone) + " has no level count");
    return 0;
  }
  return levelZonesNumber[static_cast<std::size_t>(zone)];
}

// The level may lack a setter, so this and the queries after it answer with an empty text, the
// origin or null, and callers have to allow for that.
std::string GameplayManager::getLevelName() const { return _levelSetter ? _levelSetter->LevelName() : std::string(); }
Vec3 GameplayManager::getBallPosition() const {
  engine::Transform* t = _levelSetter ? _levelSetter->BallPosition() : nullptr;
  return t ? t->position() : Vec3(0);
}
engine::Transform* GameplayManager::getKeyPosition() const { return _levelSetter ? _levelSetter->KeyPosition() : nullptr; }
engine::Transform* GameplayManager::getGiftPosition() const { return _levelSetter ? _levelSetter->GiftPosition() : nullptr; }
engine::Transform* GameplayManager::getCoinsParentObject() const {
  return _levelSetter ? _levelSetter->CoinsPosition() : nullptr;
}
engine::Transform* GameplayManager::getEnemiesParentObject() const {
  return _levelSetter ? _levelSetter->EnemyPosition() : nullptr;
}
const LightingScriptable* GameplayManager::geLightingSettings() const {
  return _levelSetter ? _levelSetter->Lighting() : nullptr;
}
std::string GameplayManager::geAudioClip() const { return _levelSetter ? _levelSetter->AudioClip() : std::string(); }
GameObject* GameplayManager::getLevelGroundNavMeshObject() const {
  return _levelSetter ? _levelSetter->BackedSurface() : nullptr;
}

// --- navigation -------------------------------------------------------------------------------

void GameplayManager::BuildNavMesh() {
  // A level without a ground object leaves the active navigation mesh untouched, while a failed
  // build further down clears it.
  if (!getLevelGroundNavMeshObject()) return;
  // Every standing mesh of the loaded scenes walks or blocks, except floating text. Bodies that
  // move (the ball, the players) would leave holes where they happen to stand at the build.
  std::vector<engine::NavMeshSource> sources;
  for (engine::MeshFilter* mf : engine::FindObjectsOfType<engine::MeshFilter>()) {
    if (!mf->hasGeometry() || mf->GetComponent<engine::Label3D>()) continue;
    // The search goes up through the parents, so a mesh that is merely a part of a moving body is
    // left out too.
    if (mf->gameObject().GetComponentInParent<engine::Rigidbody>()) continue;
    if (mf->gameObject().GetComponentInParent<ObjectsWorldTransformHandler>()) continue;  // the ball's follower
    if (mf->gameObject().GetComponentInParent<Scenery>()) continue;                       // the stadium
    // Looks at the collider on the mesh's own object only.
    if (auto* c = mf->GetComponent<engine::Collider>(); c && c->isTrigger()) continue;  // air, like a fan's
    // The mesh is in local coordinates; the matrix places it in the world, so all sources share
    // one space.
    sources.push_back({*mf->mesh, mf->transform().localToWorldMatrix()});
  }
  auto data = engine::NavMeshBuilder::Build(sources, navMeshSettings);
  if (!data) {
    // The ground pieces are what the mesh is baked from: name them where they are authored.
    std::string where = _levelSetter && !_levelSetter->_sourceFile.empty() ? " (" + _levelSetter->_sourceFile + ": $.ground)" : "";
    Log::Error("Level '" + getLevelName() + "'" + where + " has no navigation mesh; defenders will stand still");
    // Cleared so that defenders do not walk on a mesh baked for another level.
    engine::NavMesh::Clear();
    return;
  }
  // Hands the mesh over to the navigation system; data must not be used after this.
  engine::NavMesh::SetActive(std::move(data));
}

}  // namespace game
