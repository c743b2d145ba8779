/*
 * Looks panels up by field name through the active registry and answers without one by doing
 * nothing or returning false. Show and Shown first pass the name through Known, so a misspelt
 * field is logged.
 */
#include "game/player/PanelSwitch.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

// Stringizing turns each list entry into its field name, such as "_shopPopUp".
const std::vector<std::string>& PanelFieldNames() {
  static const std::vector<std::string> names = {
#define KA_POPUP_NAME(field, op) #field,
      KA_POPUP_PANELS(KA_POPUP_NAME)
#undef KA_POPUP_NAME
  };
  return names;
}

namespace {
bool Known(const std::string& field) {
  const auto& names = PanelFieldNames();
  if (std::find(names.begin(), names.end(), field) != names.end()) return true;
  engine::Log::Error("No such pop-up panel: " + field);
  return false;
}
}  // namespace

void PanelSwitch::Show(const std::string& field, bool show) {
  if (!Known(field)) return;
  if (PanelSwitch* s = Active())
    if (engine::GameObject* g = s->PanelObject(field)) g->SetActive(show);
}

bool PanelSwitch::PitchCovered() {
  PanelSwitch* s = Active();
  return s && s->AnyCoveringPanelShown();
}

bool PanelSwitch::Shown(const std::string& field) {
  if (!Known(field)) return false;
  PanelSwitch* s = Active();
  engine::GameObject* g = s ? s->PanelObject(field) : nullptr;
  // A panel switched on under a hidden parent counts as not shown.
  return g && g->activeInHierarchy();
}

}  // namespace game
