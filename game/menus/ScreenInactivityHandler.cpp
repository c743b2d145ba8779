/*
 * Runs a countdown that is refilled whenever a touch, a finished level or a blocking panel is
 * seen, and shows the hand when it runs low.
 */
#include "game/menus/ScreenInactivityHandler.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

namespace {
constexpr float kShowAtSecondsLeft = 1.0f;
}

void ScreenInactivityHandler::Awake() {
  if (!Instance) Instance = this;
}

void ScreenInactivityHandler::Start() { screenTimerInactivity = GenericVariables::inactivityAdsTimer; }

void ScreenInactivityHandler::ResetInactiveTimer() {
  screenTimerInactivity = GenericVariables::inactivityAdsTimer;
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->HandTutorialPopUpEnableDisable(false);
}

void ScreenInactivityHandler::Update() {
  screenTimerInactivity -= static_cast<float>(engine::Time::deltaTime());
  GameplayManager* gm = GameplayManager::Instance.get();
  bool levelOver = gm && (gm->_levelPassedCheck || gm->_levelFailCheck);
  // The reset comes before the test below, so a refill above 1 keeps the hint hidden in that
  // frame.
  if (engine::Input::touchCount() > 0 || levelOver || GenericVariables::UICheck) ResetInactiveTimer();
  // A refill of 10 shows the hand after 9 idle seconds; the call then repeats each frame until a
  // reset.
  if (screenTimerInactivity <= kShowAtSecondsLeft)
    if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->HandTutorialPopUpEnableDisable(true);
}

}  // namespace game
