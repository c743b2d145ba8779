/*
 * Sets the UI block and hides the header while the panel is enabled, and undoes both in OnDisable,
 * so the two methods must stay paired.
 */
#include "game/menus/TrophyPopUpHandler.h"

#include "game/hud/HeaderBarHandler.h"
#include "game/menus/MenuManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

void TrophyPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void TrophyPopUpHandler::OnEnable() {
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(true);
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->EnableDisableHeaderPanel(false);
  int won = GenericVariables::getTrophyIndex();
  // With 2 trophies won, covers 0 and 1 are switched off and those from 2 on stay dark.
  for (std::size_t i = 0; i < blackTrophyImage.size(); ++i)
    if (engine::GameObject* cover = blackTrophyImage[i].get()) cover->SetActive(static_cast<int>(i) >= won);
}

void TrophyPopUpHandler::OnDisable() {
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(false);
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->EnableDisableHeaderPanel(true);
}

void TrophyPopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // Deactivating is enough here, since OnDisable restores the header and the flag.
  gameObject().SetActive(false);
}

}  // namespace game
