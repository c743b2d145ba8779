#pragma once
// A template that spawns one level: root with its LevelSetter, the ground (mesh, collision shape,
// hole triggers), the goal (frame, net and the "GoalPost" trigger) and marker points.
#include "engine/core/Prefab.h"
#include "game/content/LevelTemplate.h"
#include "game/content/Tuning.h"

namespace game {

engine::Prefab MakeLevelPrefab(const LevelTemplate& level, const Tuning& tuning = Tuning{});

}  // namespace game
