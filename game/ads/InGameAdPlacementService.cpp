/*
 * Keeps the started flag, the camera and the click block in one State record that belongs to the
 * running engine, which the static methods reach through S().
 */
#include "game/ads/InGameAdPlacementService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

namespace {
struct State {
  bool initialized = false;
  engine::Ref<engine::Camera> camera;
  bool clicksBlocked = false;
};
State& S() { return engine::CurrentSystem<State>(); }  // the running engine's
}  // namespace

void InGameAdPlacementService::Initialize() {
  // The flag makes repeated calls harmless; after Reset the next call starts the service again.
  if (S().initialized) return;
  S().initialized = true;
  engine::Log::Info("In-game ad placements initialised");
}

bool InGameAdPlacementService::IsInitialized() { return S().initialized; }
void InGameAdPlacementService::SetCamera(engine::Camera* camera) { S().camera = camera; }
engine::Camera* InGameAdPlacementService::ViewCamera() { return S().camera.get(); }
void InGameAdPlacementService::SetClicksBlocked(bool blocked) { S().clicksBlocked = blocked; }
bool InGameAdPlacementService::ClicksBlocked() { return S().clicksBlocked; }
// Replacing the whole record also covers fields added to State later.
void InGameAdPlacementService::Reset() { S() = State{}; }

}  // namespace game
