#pragma once
namespace game {

// Whether this device should run with effects and fog off.
class LowEndDevicesCheckScript {
 public:
  static bool isDeviceLowEnd();
};

}  // namespace game
