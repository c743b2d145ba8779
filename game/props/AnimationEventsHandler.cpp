/*
 * Deactivates the handler's own game object when an animation event calls it.
 */
#include "game/props/AnimationEventsHandler.h"

namespace game {

void AnimationEventsHandler::HideObjectOnComplete() { gameObject().SetActive(false); }

}  // namespace game
