/*
 * Keeps one menu manager alive across scene loads, runs the start-up checks once and starts play
 * when PlayEvents::playStarts fires. Awake settles which instance stays, and OnEnable relies on
 * that choice. The daily-reward check and the rate prompt are coroutines that wait before they
 * open anything. The sound, ball, pop-up and gameplay objects are reached through their Instance
 * refs and tested first, so an absent one only drops its own step.
 */
#include "game/menus/MenuManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "game/ads/AdController.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/ball/RollTheBallController.h"
#include "game/level/GameplayManager.h"
#include "game/level/PlayEvents.h"
#include "game/menus/LowEndDevicesCheckScript.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;

namespace {
constexpr double kSecondsPerDay = 24.0 * 3600.0;
}

void MenuManager::Awake() {
  // A second copy leaves before it subscribes, so one start of play is not handled twice.
  if (Instance && Instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  PlayEvents::playStarts.Subscribe(this, [this] { if (Instance.get() == this) OnClickPlayBall(); });
}

void MenuManager::OnEnable() {
  if (Instance.get() != this) return;  // a copy on its way out runs no checks
  if (startupDone_) {
    // Later enables refresh only the device flag; the rest of the start-up work is not repeated.
    GenericVariables::isLowEndDevice = LowEndDevicesCheckScript::isDeviceLowEnd();
    return;
  }
  startupDone_ = true;
  engine::Input::SetMultiTouchEnabled(false);  // one finger plays
  GenericVariables::isLowEndDevice = LowEndDevicesCheckScript::isDeviceLowEnd();
  Log::SetEnabled(true);
  int starts = GenericVariables::getCharacterReturn();
  // A count of 1 skips both steps below; from 2 on they run. SceneLoader raises this count before
  // it loads the gameplay scene.
  if (starts > 1) StartCoroutine(CheckForDailyRewards());
  // A status of 2 is left alone; anything else becomes 1.
  if (starts > 1 && GenericVariables::checkCharacterReturnClaimWithStatus() != 2)
    GenericVariables::saveCharacterReturnClaimWithStatus(1);
}

void MenuManager::UICheck(bool check) { GenericVariables::SetUICheck(check); }

void MenuManager::OnClickPlayBall() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  SoundManager::Vibrate();
  AnalyticsManagerTormaly::Instance()->LevelsAnalytics(1, GenericVariables::getLevelNumber(),
                                                       AnalyticsManagerTormaly::LevelStates::started);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->TapToContinuePopUpEnableDisable(false);
  if (RollTheBallController* ball = RollTheBallController::Instance.get()) ball->PlayBall();
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->PlayEnvironmentMusic();
}

void MenuManager::CheckRewardPanelIfAvailable() { StartCoroutine(CheckForDailyRewards()); }

engine::Coroutine MenuManager::CheckForDailyRewards() {
  co_await engine::WaitForSeconds(0.5);
  // A stored time of 0 skips the date test, so the pop-up opens straight after the wait.
  if (GenericVariables::GetDailyRewardTime() != 0) {
    auto last = engine::DateTime::Parse(engine::Store::Active().GetString("LastClaimTime", ""));
    // Without a readable claim time the check ends and no pop-up opens.
    if (!last) co_return;
    double since = engine::DateTime::Now().unixSeconds() - last->unixSeconds();
    // A full day must have passed: 23 hours is 82800 s, below 86400, and ends here. A clock set
    // back gives a negative value and ends here too.
    if (since < kSecondsPerDay) co_return;
  }
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->DailyRewardPopUpEnableDisable(true);
}

void MenuManager::ShowRateUs() { StartCoroutine(DelayedRateUs()); }

engine::Coroutine MenuManager::DelayedRateUs() {
  co_await engine::WaitForSeconds(1.0);
  Log::Info("RateUs Multiple of 3 ");
  AdController::PromptRateMenu(false);
}

}  // namespace game
