/*
 * Registers the first notice to wake, and closes it by deactivating its object after a click
 * sound.
 */
#include "game/menus/NoInternetPopUpHandler.h"

#include "game/sound/SoundManager.h"

namespace game {

void NoInternetPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void NoInternetPopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

}  // namespace game
