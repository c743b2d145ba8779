/*
 * Adds buttons two levels down the hierarchy; objects that already have one are skipped, so a
 * second run adds nothing.
 */
#include "game/level/LevelSetter.h"

#include "engine/ui/Button.h"

namespace game {

void InspectorDetailsHandlerCustom::SetlevelSelectionButton() {
  for (engine::Transform* child : transform().children())
    for (engine::Transform* grandchild : child->children())
      if (!grandchild->gameObject().GetComponent<engine::Button>()) grandchild->gameObject().AddComponent<engine::Button>();
}

}  // namespace game
