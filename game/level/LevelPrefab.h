#pragma once
// A template that spawns one level: root with its LevelSetter, the ground (mesh, collision shape,
// hole triggers), the goal (frame, net and the "GoalPost" trigger) and marker points.
#include "engine/core/Prefab.h"
#include "game/content/LevelTemplate.h"
#include "game/content/StadiumLook.h"
#include "game/content/Tuning.h"

namespace game {

// With a stadium look the pitch also gets the stadium round it, in the weather of its lighting.
engine::Prefab MakeLevelPrefab(const LevelTemplate& level, const Tuning& tuning = Tuning{},
                               const StadiumLook* stadium = nullptr);

}  // namespace game
