/*
 * Runs the pop-up of a lost level from its opening to the scene reload. Retry and skip both end in
 * CloseMenu, which loads the same gameplay scene; they differ in that a skip advances the level
 * first. The closing_ flag is shared by both paths and lets one decision through per showing, even
 * when a reward callback arrives late.
 */
#include "game/levelend/LevelFailedHandler.h"

#include "game/ads/AdShowController.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/ads/AdController.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/ads/ThreeTierManager.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MenuManager.h"
#include "game/player/GenericVariables.h"
#include "game/level/SceneNames.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

namespace {
constexpr double kCloseSeconds = 1.0;
}

// Sets the pop-up up anew on each showing: the flag and the buttons still carry the state of the
// last close, so both are reset here.
void LevelFailedHandler::OnEnable() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->levelFailSound);
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(true);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->invertStrengthCheck = false;
    gm->coinMagnetCheck = false;
  }
  closing_ = false;
  EnableDisableButtons(true);
  if (AdShowController* ads = AdShowController::Instance.get()) ads->ShowAdOnLevelFail();
  AdController::HideBannerAd(BannerAdTypes::BANNER);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->ShowBannerAd(BannerAdTypes::NATIVE);
}

// Mirrors OnEnable: the UI check is released and the native banner gives way to the normal one
// again.
void LevelFailedHandler::OnDisable() {
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(false);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
}

void LevelFailedHandler::OnClickRetryButton() {
  if (closing_) return;
  // Set before the coroutine starts, so a second press, or a skip reward arriving during the wait,
  // returns early.
  closing_ = true;
  AnalyticsManagerTormaly::Instance()->LevelsAnalytics(1, GenericVariables::getLevelNumber(),
                                                       AnalyticsManagerTormaly::LevelStates::restarted);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  EnableDisableButtons(false);
  StartCoroutine(CloseMenu());
}

// Leaves closing_ unset, because the press only asks for the ad. If no reward comes, retry still
// works; if retry is pressed first, SkipLevel finds closing_ set and does nothing.
void LevelFailedHandler::OnClickSkipButton() {
  if (closing_) return;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(AnalyticsManagerTormaly::Event_triggers::Failed_Menu_Skip_Level_Clicked,
                                                         AnalyticsManagerTormaly::Event_State::Menu_Events);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // The callback can outlive this pop-up, so it holds a Ref that it tests before use instead of a
  // bare this.
  engine::Ref<LevelFailedHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // Only the level this pop-up was shown for may be skipped.
      if (self && self->gameObject().activeInHierarchy()) self->SkipLevel();
    });
}

void LevelFailedHandler::SkipLevel() {
  if (closing_) return;
  closing_ = true;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(AnalyticsManagerTormaly::Event_triggers::Failed_Menu_Skip_Level_Complete,
                                                         AnalyticsManagerTormaly::Event_State::Menu_Events);
  // The skip is decided: a retry during the close would reload a level that is already left.
  EnableDisableButtons(false);
  // Has to run before CloseMenu reloads the scene, otherwise the reload would come up with the
  // level that was just skipped.
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->AdvanceLevel(false);
  StartCoroutine(CloseMenu());
}

void LevelFailedHandler::EnableDisableButtons(bool active) {
  if (retryBtn) retryBtn->SetActive(active);
  if (skipBtn) skipBtn->SetActive(active);
}

// The curtain goes up first and covers the wait and the reload. The wait counts real time, so a
// paused or slowed game does not stretch it. Hiding the pop-up comes last, once the load has been
// requested.
engine::Coroutine LevelFailedHandler::CloseMenu() {
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->LoadingPopUpEnableDisable(true);
  co_await engine::WaitForSecondsRealtime(kCloseSeconds);
  engine::SceneManager::LoadScene(kGameplaySceneName);
  gameObject().SetActive(false);
}

}  // namespace game
