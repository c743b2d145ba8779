/*
 * Looks up each button's object name in the authored looks and overwrites its icon and label where
 * the look gives them.
 */
#include "game/ui/ButtonLooks.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game {

int ButtonLooks::Apply(const UiContent& ui) {
  int changed = 0;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) {
    auto it = ui.buttons.find(b->gameObject().name());
    if (it == ui.buttons.end()) continue;
    const ButtonLook& look = it->second;
    if (!look.icon.empty()) b->icon = look.icon;
    // hasLabel tells an authored empty label, which clears the words, from a look that leaves them
    // alone.
    if (look.hasLabel)
      if (engine::Transform* t = b->gameObject().transform().Find("Label"))
        if (auto* label = t->gameObject().GetComponent<engine::Label>()) label->SetText(look.label);
    ++changed;
  }
  return changed;
}

}  // namespace game
