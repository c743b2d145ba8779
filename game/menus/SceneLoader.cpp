/*
 * Sets the frame rate, raises the stored start count and loads the gameplay scene after a wait; a
 * second component loads any named scene after its delay.
 */
#include "game/menus/SceneLoader.h"

#include "engine/core/Time.h"
#include "game/player/GenericVariables.h"
#include "game/level/SceneNames.h"

namespace game {

namespace {
constexpr int kTargetFrameRate = 60;
}

void SceneLoader::OnEnable() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // Raised before the load, because MenuManager reads this count in its start-up checks.
  GenericVariables::setCharacterReturn(GenericVariables::getCharacterReturn() + 1);
  StartCoroutine(LoadGameplayLater());
}

engine::Coroutine SceneLoader::LoadGameplayLater() {
  co_await engine::WaitForSeconds(_loadTime);
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void LoadSceneManager::Start() {
  Invoke([this] { LoadScene(); }, delay, "LoadScene");
}

void LoadSceneManager::LoadScene() { engine::SceneManager::LoadScene(sceneName); }

}  // namespace game
