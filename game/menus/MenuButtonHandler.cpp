/*
 * Compares the game state with the HUD button every frame and switches it to match, so no other
 * code has to announce that play began or a panel opened.
 */
#include "game/menus/MenuButtonHandler.h"

#include "game/ball/RollTheBallController.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

bool MenuButtonHandler::MenuOnOffer() {
  GameplayManager* gm = GameplayManager::Instance.get();
  RollTheBallController* ball = RollTheBallController::Instance.get();
  PopUpsHandler* p = PopUpsHandler::Instance.get();
  // A missing manager counts as no offer, since each pointer is tested before it is used.
  return gm && ball && p && !ball->stopBall && !ball->firstTouch && !gm->_levelPassedCheck && !gm->_levelFailCheck && !GenericVariables::UICheck &&
         !p->checkMainMenuPopUpActive();
}

void MenuButtonHandler::Update() {
  const bool on = MenuOnOffer();
  if (menuButton && menuButton->activeSelf() != on) menuButton->SetActive(on);
}

void MenuButtonHandler::OnClickMenuButton() {
  // The state may have changed since the last Update, so a click is checked again.
  if (!MenuOnOffer()) return;
  menu::Play(&SoundManager::clickSound);
  engine::Log::Info("Enable Main Menu");
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->MainMenuPopUpEnableDisable(true);
}

}  // namespace game
