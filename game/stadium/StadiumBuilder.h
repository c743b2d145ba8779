#pragma once
// Builds the stadium round a level's pitch: the apron the pitch sits in, advertising boards,
// stepped stands with their crowd, floodlight towers, a skyline on the horizon and the weather
// of the level's lighting preset. All of it is scenery: drawn, never collided with, and it draws
// nothing from the run's random numbers, so play is the same with or without it.
#include "engine/core/Engine.h"
#include "game/content/StadiumLook.h"

namespace game {

class CrowdController;

struct PitchBounds {
  float minX = -10, maxX = 10, minZ = -40, maxZ = 6;  // the ground's extent, metres
};

class StadiumBuilder {
 public:
  // Everything goes under a new "Stadium" object below parent; returns it.
  static engine::GameObject* Build(engine::Transform& parent, const PitchBounds& pitch, const StadiumLook& look,
                                   const StadiumWeather& weather);
};

}  // namespace game
