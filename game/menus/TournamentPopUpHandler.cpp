/*
 * Registers the first panel to wake, and closes it by deactivating its object after a click sound.
 */
#include "game/menus/TournamentPopUpHandler.h"

#include "game/sound/SoundManager.h"

namespace game {

void TournamentPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void TournamentPopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

}  // namespace game
