/*
 * Freezes the game's time while the pause panel is active and restores it when the panel is
 * disabled. The freeze hangs on OnEnable and OnDisable rather than on the buttons, so whatever
 * hides the panel also resumes the game. Resume and Main Menu therefore only deactivate the
 * object.
 */
#include "game/menus/PauseMenuPopUpHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/level/SceneNames.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

void PauseMenuPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void PauseMenuPopUpHandler::OnEnable() {
  engine::Log::Info("Game Paused");
  // The earlier scale is kept, not assumed to be 1: a game running at 0.5 returns to 0.5.
  timeScaleBefore_ = engine::Time::timeScale();
  stopped_ = true;
  engine::Time::SetTimeScale(0);
}

void PauseMenuPopUpHandler::OnDisable() {
  // Restores only after a matching OnEnable, so a stray disable can't overwrite the current time
  // scale.
  if (!stopped_) return;
  stopped_ = false;
  engine::Time::SetTimeScale(timeScaleBefore_);
  engine::Log::Info("Game Resumed");
}

bool PauseMenuPopUpHandler::CanPause() {
  GameplayManager* gm = GameplayManager::Instance.get();
  PopUpsHandler* p = PopUpsHandler::Instance.get();
  // A level already won or lost, a set UI block or a covering panel each rule out a pause.
  return gm && p && p->_pauseMenuPopUp && !gm->_levelPassedCheck && !gm->_levelFailCheck && !GenericVariables::UICheck &&
         !p->AnyCoveringPanelShown();
}

void PauseMenuPopUpHandler::Show() {
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->PauseMenuPopUpEnableDisable(true);
}

void PauseMenuPopUpHandler::OnClickResume() {
  menu::Play(&SoundManager::clickSound);
  gameObject().SetActive(false);
}

void PauseMenuPopUpHandler::OnClickSettings() {
  menu::Play(&SoundManager::clickSound);
  // Over the pause menu, which stays (and keeps time still) until the settings close.
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->SettingsPopUpEnableDisable(true);
}

void PauseMenuPopUpHandler::OnClickMainMenu() {
  menu::Play(&SoundManager::clickSound);
  engine::Log::Info("Back to the main menu");
  // Hiding the panel first lets OnDisable restore the time scale before the scene is loaded.
  gameObject().SetActive(false);
  MainMenuHandler::showAtRunStart = true;
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void PauseMenuPopUpHandler::OnClickQuit() {
  menu::Play(&SoundManager::clickSound);
  engine::Log::Info("Quit from the pause menu");
  engine::Engine::Current().RequestQuit();
}

}  // namespace game
