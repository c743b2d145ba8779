/*
 * Turns a payment request into a burst object that flies on its own. Both ends are resolved to
 * screen pixels and kept in the manager's fields, then copied into the handler of a newly
 * instantiated prefab. The fields hold just the latest request, while a burst keeps its own copy,
 * so a second request does not redirect the first.
 */
#include "game/perks/PerksAnimationManager.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/perks/PerksObjectHandler.h"
#include "game/player/GenericVariables.h"

namespace game {

void PerksAnimationManager::Awake() {
  if (instance && instance.get() != this) {
    engine::GameObject::Destroy(this);
    return;
  }
  instance = this;
}

engine::Vec2 PerksAnimationManager::ScreenPositionOf(engine::GameObject* object) {
  if (!object) return engine::Vec2(0);
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  if (auto* rt = object->GetComponent<engine::RectTransform>()) return rt->ScreenRect(w, h).center();
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vec3 s = cam->WorldToScreenPoint(object->transform().position());
    return {s.x, s.y};
  }
  // With neither a RectTransform nor a main camera to go by, the middle of the screen is used.
  return {w * 0.5f, h * 0.5f};
}

void PerksAnimationManager::PerksToMove(engine::GameObject* startingPos, engine::GameObject* targetPos,
                                        GamePerks selectedPerks, engine::Label* _textToAnimate, int _endAmountToShow) {
  _startingPos = ScreenPositionOf(startingPos);
  _targetPos = ScreenPositionOf(targetPos);
  counterText = _textToAnimate;
  endAmountToShow = _endAmountToShow;
  if (selectedPerks == GamePerks::coins) InstantiateSelectedPerks();
}

void PerksAnimationManager::InstantiateSelectedPerks() {
  if (!coinsParent) return;
  engine::GameObject* burst = engine::Instantiate(coinsParent, burstLayer ? &burstLayer->transform() : nullptr);
  burst->SetActive(true);
  // The handler must be filled before its Start runs, because Start reads counterText and
  // creditHeld to decide whether the burst may pay.
  if (auto* handler = burst->GetComponent<PerksObjectHandler>()) {
    handler->_startingPos = _startingPos;
    handler->_targetPos = _targetPos;
    handler->endAmountToShow = endAmountToShow;
    handler->counterText = counterText;
    handler->_setParentObject = burstLayer;
    // Held in this frame, the frame of what pays for it, so a kill before the flight lands
    // still pays it at the next start.
    if (counterText && handler->_perks == GamePerks::coins && endAmountToShow > 0) {
      GenericVariables::holdCoinsInFlight(endAmountToShow);
      handler->creditHeld = true;
    }
  }
}

}  // namespace game
