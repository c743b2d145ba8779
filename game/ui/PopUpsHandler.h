#pragma once
// The one place that knows every panel. Showing a panel activates its object, hiding deactivates
// it; the panels' own components do their work on being shown and hidden. No stacking, no queue:
// several panels may be open at once, and showing an open panel changes nothing.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/player/PanelSwitch.h"

namespace game {

class PopUpsHandler : public engine::Component, public PanelSwitch {
 public:
  static inline engine::Ref<PopUpsHandler> Instance;

#define KA_POPUP_FIELD(field, op) engine::Ref<engine::GameObject> field;
  KA_POPUP_PANELS(KA_POPUP_FIELD)
#undef KA_POPUP_FIELD

#define KA_POPUP_OP(field, op) void op(bool show) { Set(field, show); }
  KA_POPUP_PANELS(KA_POPUP_OP)
#undef KA_POPUP_OP

  void Awake() override;
  void OnDestroy() override;
  engine::GameObject* PanelObject(const std::string& field) override;

  bool checkMainMenuPopUpActive() const;
  bool checkFootballSelectionPopUpActive() const;
  // True while a panel that covers play is shown: any panel but the hint and the header's
  // counters, which let presses through to what lies under them.
  bool AnyCoveringPanelShown() const override;

  // The panel field of that name, for the scene builder that wires panels from content.
  engine::Ref<engine::GameObject>* FieldByName(const std::string& fieldName);
  static const std::vector<std::string>& FieldNames();

 private:
  static void Set(const engine::Ref<engine::GameObject>& panel, bool show);
};

}  // namespace game
