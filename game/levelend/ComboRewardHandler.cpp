#include "game/levelend/ComboRewardHandler.h"

#include "game/level/GameplayManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void ComboRewardHandler::OnEnable() {
  if (claimRewardButton) claimRewardButton->SetActive(true);
  if (continueButton) continueButton->SetActive(true);
}

void ComboRewardHandler::OnClickContinueBtn() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->LoadNextLevel();
  gameObject().SetActive(false);
}

}  // namespace game
