#pragma once
// Start-up and camera hook of the in-game ad placements. Lives for the whole run (a copy brought
// by a reload removes itself) and starts the placement service once its scene has started.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/player/GenericSingletonClass.h"

namespace game {

class InGameAdsManager : public GenericSingletonClass<InGameAdsManager> {
 public:
  engine::Ref<engine::Camera> _myCam;  // the camera last handed to the placement service

  void Start() override;
  // The gameplay camera calls this each time it becomes active.
  void ChangeCameraForInGameAds(engine::Camera* myCamera);
  // Not called by the game itself; there to be bound to a control.
  void BlockInGameAdsClick(bool check);
};

}  // namespace game
