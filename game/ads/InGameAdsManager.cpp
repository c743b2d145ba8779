/*
 * Passes scene events on to InGameAdPlacementService: Start initialises it, and the camera and
 * click-block calls are forwarded, with the camera also remembered in _myCam.
 */
#include "game/ads/InGameAdsManager.h"

#include "engine/core/Log.h"
#include "game/ads/InGameAdPlacementService.h"

namespace game {

void InGameAdsManager::Start() { InGameAdPlacementService::Initialize(); }

void InGameAdsManager::ChangeCameraForInGameAds(engine::Camera* myCamera) {
  _myCam = myCamera;
  InGameAdPlacementService::SetCamera(myCamera);
}

void InGameAdsManager::BlockInGameAdsClick(bool check) {
  engine::Log::Info(std::string("Block in-game ads click: ") + (check ? "true" : "false"));
  InGameAdPlacementService::SetClicksBlocked(check);
}

}  // namespace game
