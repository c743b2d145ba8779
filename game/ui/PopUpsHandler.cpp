/*
 * Keeps the panel references and answers questions about them by field name or by what is shown.
 * The KA_POPUP_PANELS list is expanded into a run of ifs, so a panel added to the list is covered
 * here without another edit.
 */
#include "game/ui/PopUpsHandler.h"

#include "game/ui/PanelWayOut.h"

namespace game {

void PopUpsHandler::Awake() {
  // The first live registry stays the registry; a second one changes nothing.
  if (!Instance) Instance = this;
  // Only the instance that became the registry installs itself as the panel switch.
  if (Instance.get() == this) PanelSwitch::installed.Install(this, this);
}

void PopUpsHandler::OnDestroy() { PanelSwitch::installed.Remove(this); }

void PopUpsHandler::Set(const engine::Ref<engine::GameObject>& panel, bool show) {
  if (engine::GameObject* g = panel.get()) g->SetActive(show);
}

bool PopUpsHandler::checkMainMenuPopUpActive() const {
  return _mainMenuPopUp && _mainMenuPopUp->activeInHierarchy();
}

bool PopUpsHandler::checkFootballSelectionPopUpActive() const {
  return _footballSelectionPopUp && _footballSelectionPopUp->activeInHierarchy();
}

bool PopUpsHandler::AnyCoveringPanelShown() const {
  auto covers = [](const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* g = panel.get();
    if (!g || !g->activeInHierarchy()) return false;
    // A shown panel with no PanelWayOut counts as covering; only the PassThrough kind is let off.
    const PanelWayOut* w = g->GetComponent<PanelWayOut>();
    return !w || w->kind != PanelWayOut::Kind::PassThrough;
  };
#define KA_POPUP_COVERS(field, op) \
  if (covers(field)) return true;
  KA_POPUP_PANELS(KA_POPUP_COVERS)
#undef KA_POPUP_COVERS
  return false;
}

// The pointer leads into this object, so a caller can assign the panel through it, and it is valid
// only as long as the registry lives. An unknown name gives null, which PanelObject checks for.
engine::Ref<engine::GameObject>* PopUpsHandler::FieldByName(const std::string& fieldName) {
#define KA_POPUP_LOOKUP(field, op) \
  if (fieldName == #field) return &field;
  KA_POPUP_PANELS(KA_POPUP_LOOKUP)
#undef KA_POPUP_LOOKUP
  return nullptr;
}

const std::vector<std::string>& PopUpsHandler::FieldNames() { return PanelFieldNames(); }

engine::GameObject* PopUpsHandler::PanelObject(const std::string& field) {
  engine::Ref<engine::GameObject>* f = FieldByName(field);
  return f ? f->get() : nullptr;
}

}  // namespace game
