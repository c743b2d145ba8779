#pragma once
// Adverts drawn on surfaces of the 3D scene. The engine offers no such service, so this is the
// game's own stand-in: it draws nothing and only keeps what the game tells it (started, the
// camera placements are seen through, whether taps on placements are blocked), so a real
// placement network can be put behind the same calls later.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class InGameAdPlacementService {
 public:
  InGameAdPlacementService() = delete;

  static void Initialize();  // a second call changes nothing
  static bool IsInitialized();
  static void SetCamera(engine::Camera* camera);
  static engine::Camera* ViewCamera();  // null when none was given or it has been destroyed
  static void SetClicksBlocked(bool blocked);
  static bool ClicksBlocked();
  // A new run: not started, no camera, taps allowed.
  static void Reset();
};

}  // namespace game
