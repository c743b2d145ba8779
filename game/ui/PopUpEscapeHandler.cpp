#include "game/ui/PopUpEscapeHandler.h"

#include "engine/services/AdService.h"
#include "game/menus/PauseMenuPopUpHandler.h"
#include "game/player/GameControls.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

PanelWayOut* PopUpEscapeHandler::TopMostClosable() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg) return nullptr;
  PanelWayOut* top = nullptr;
  int topIndex = -1;
  for (const std::string& name : PopUpsHandler::FieldNames()) {
    engine::GameObject* panel = reg->FieldByName(name)->get();
    if (!panel || !panel->activeInHierarchy()) continue;
    PanelWayOut* w = PanelWayOut::Of(panel);
    if (!w || !w->ClosesOnEscape()) continue;
    // Panels are siblings on the pop-up canvas: a later one draws over an earlier one.
    int index = panel->transform().GetSiblingIndex();
    if (index > topIndex) {
      top = w;
      topIndex = index;
    }
  }
  return top;
}

void PopUpEscapeHandler::Update() {
  const bool back = GameControls::BackPressed(), pause = GameControls::PausePressed();
  if (!back && !pause) return;
  // What the ad layer shows is on top and takes this Escape (or B) itself.
  if (engine::AdService::IsShowing() || engine::AdService::IsPromptShowing()) return;
  PauseMenuPopUpHandler* menu = PauseMenuPopUpHandler::Instance.get();
  if (pause && menu && menu->gameObject().activeInHierarchy()) {
    menu->OnClickResume();
    return;
  }
  if (back)
    if (PanelWayOut* w = TopMostClosable()) {
      w->Close();
      return;
    }
  if (PauseMenuPopUpHandler::CanPause()) PauseMenuPopUpHandler::Show();
}

}  // namespace game
