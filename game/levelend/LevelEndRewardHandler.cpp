#include "game/levelend/LevelEndRewardHandler.h"

#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/customization/CustomizationManager.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"

namespace game {

using State = AnalyticsManagerTormaly::_rewardUnlockMenu_LevelEnd;

void LevelEndRewardHandler::OnEnable() {
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::Shown);
  if (getNowRewardBtn) getNowRewardBtn->SetActive(true);
  if (noThanksBtn) noThanksBtn->SetActive(true);
  rewardedFootballIndex = GenericVariables::getLevelEndRewardedFootballIndex();
  if (CustomizationManager* c = CustomizationManager::Instance.get()) c->ChangeSelectedFootball(UIFootball.get(), rewardedFootballIndex);
}

void LevelEndRewardHandler::OnClickNoThanksBtn() {
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::No_Thanks);
  GenericVariables::saveUnlockedFootballWithStatus(rewardedFootballIndex, 1);
  GenericVariables::setRewardProgress(0);
  CloseMenu();
}

void LevelEndRewardHandler::CloseMenu() {
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->StartCoroutine(gm->delayLoadNextLevel());
  gameObject().SetActive(false);
}

}  // namespace game
