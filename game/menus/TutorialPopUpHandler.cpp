/*
 * Registers the first tutorial to wake, and closes it by deactivating its object after a click
 * sound.
 */
#include "game/menus/TutorialPopUpHandler.h"

#include "game/sound/SoundManager.h"

namespace game {

void TutorialPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void TutorialPopUpHandler::OnClickTutorialPanelClose() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

}  // namespace game
