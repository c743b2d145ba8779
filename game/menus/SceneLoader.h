#pragma once
// The loading scene: counts the app start, asks for 60 frames a second and loads the game.
#include "engine/core/Engine.h"

namespace game {

class SceneLoader : public engine::Component {
 public:
  int _loadTime = 0;  // seconds before the gameplay scene is loaded

  void OnEnable() override;

 private:
  engine::Coroutine LoadGameplayLater();
};

// A generic delayed scene load.
class LoadSceneManager : public engine::Component {
 public:
  float delay = 0;
  std::string sceneName;

  void Start() override;
  void LoadScene();
};

}  // namespace game
