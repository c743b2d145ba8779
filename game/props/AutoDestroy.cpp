/*
 * Starts one coroutine that waits destroyTime in unscaled time and then destroys the owner.
 */
#include "game/props/AutoDestroy.h"

namespace game {

void AutoDestroy::Start() { StartCoroutine(DestroyAfterDelay()); }

engine::Coroutine AutoDestroy::DestroyAfterDelay() {
  co_await engine::WaitForSecondsRealtime(destroyTime);
  engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
