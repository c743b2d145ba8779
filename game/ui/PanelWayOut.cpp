/*
 * Leaves a panel by the first route that applies: a press of its own button, the action set for
 * it, or the click sound and hiding. A panel of kind Button whose button is hidden stays open, and
 * its close action is not used.
 */
#include "game/ui/PanelWayOut.h"

#include "engine/ui/Button.h"
#include "game/sound/SoundManager.h"

namespace game {

void PanelWayOut::Close() {
  if (kind == Kind::Button) {
    // The panel's own button does the leaving, with all its work (a decline, the next level).
    if (engine::GameObject* b = VisibleButton())
      if (auto* press = b->GetComponent<engine::Button>()) press->Click();
    return;
  }
  // The action replaces the default entirely, so it has to hide the panel itself.
  if (onClose_) {
    onClose_();
    return;
  }
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

engine::GameObject* PanelWayOut::VisibleButton() const {
  engine::GameObject* b = button.get();
  return b && b->activeInHierarchy() ? b : nullptr;
}

bool PanelWayOut::ClosesOnEscape() const { return (kind == Kind::Close || kind == Kind::Button) && VisibleButton(); }

PanelWayOut* PanelWayOut::Of(engine::GameObject* panel) {
  return panel ? panel->GetComponent<PanelWayOut>() : nullptr;
}

// Without a PanelWayOut on the panel the action is dropped; SetButton adds the component instead.
void PanelWayOut::SetCloseAction(engine::GameObject* panel, std::function<void()> action) {
  if (PanelWayOut* w = Of(panel)) w->onClose_ = std::move(action);
}

void PanelWayOut::SetButton(engine::GameObject* panel, engine::GameObject* wayOut) {
  if (!panel) return;
  PanelWayOut* w = Of(panel);
  if (!w) w = panel->AddComponent<PanelWayOut>();
  w->kind = Kind::Button;
  w->button = wayOut;
}

}  // namespace game
