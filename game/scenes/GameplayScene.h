#pragma once
// Builders of the game's scenes. Components are created here from content, not wired by hand.
#include "engine/core/Engine.h"
#include "game/content/GameContent.h"
#include "game/level/SceneNames.h"

namespace game {

// Registers every scene of the game with the engine. The content must outlive the engine.
void RegisterGameScenes(engine::Engine& engine, const GameContent& content);

// Parts of the gameplay scene, also used by tests that need only one of them.
engine::GameObject* BuildPopUps(const GameContent& content);
engine::GameObject* BuildHeaderBar(const GameContent& content, engine::GameObject* canvas);
void BuildGameplayScene(const GameContent& content);
void BuildLoadingScene(const GameContent& content);

}  // namespace game
