#pragma once
// Templates of everything the level controller spawns, and the scene's standing objects,
// built from the authored tuning.
#include "engine/core/Prefab.h"
#include "game/content/GameContent.h"

namespace game {

engine::Prefab MakeDefenderPrefab(const Tuning& t, const engine::AnimationLibrary& animations);
engine::Prefab MakeCoinPrefab(const Tuning& t);
engine::Prefab MakeKeyPrefab(const Tuning& t);
engine::Prefab MakeGiftPrefab(const Tuning& t);
engine::Prefab MakeEmojiPrefab(const Tuning& t);
engine::Prefab MakeParticlePrefab(const std::string& name, const engine::ParticleSystem::Settings& s);

// One model per football of the catalogue under the ball; the controller shows the one in play.
engine::GameObject* BuildBall(const Tuning& t, const FootballCatalogue& footballs);
engine::GameObject* BuildGoalkeeper(const Tuning& t, const engine::AnimationLibrary& animations);
// The persistent sound component with its three channels and clips.
engine::GameObject* BuildSoundManager(const SoundContent& sounds);

// Gives the game's layers their names (the engine names the built-in ones).
void ApplyLayerNames(const Tuning& t);

}  // namespace game
