#include "game/opponents/KitPainter.h"

#include <string_view>

#include "engine/render/MeshRenderer.h"

namespace game {

int KitPainter::Dress(engine::GameObject& player, const Kit& kit, engine::Color skin) {
  int dressed = 0;
  const engine::Color hands = kit.gloves.a > 0 ? kit.gloves : skin;
  for (engine::MeshRenderer* r : player.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    std::string_view bone = r->gameObject().name();
    const engine::Color* c = nullptr;
    if (bone == "chest" || bone.rfind("upperArm", 0) == 0) c = &kit.shirt;
    else if (bone == "hips" || bone.rfind("upperLeg", 0) == 0) c = &kit.shorts;
    else if (bone.rfind("lowerLeg", 0) == 0) c = &kit.socks;
    else if (bone == "head") c = &skin;
    else if (bone.rfind("lowerArm", 0) == 0) c = &hands;
    if (!c) continue;
    r->material.color = *c;
    ++dressed;
  }
  return dressed;
}

}  // namespace game
